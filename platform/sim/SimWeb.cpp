/*
 * Looks each address up in a map filled by setResponse, where a later response for the same
 * address replaces the earlier one.
 */
#include "platform/sim/SimWeb.h"

namespace tess::platform::sim {

Download SimWeb::fetch(const std::string& url, FetchCancel& /*cancel*/) {
    const std::lock_guard lock(mutex_);
    // Logged before the lookup, so failed addresses appear in requests() too.
    requests_.push_back(url);
    auto it = responses_.find(url);
    if (it == responses_.end()) {
        return {false, {}, "no response for " + url};
    }
    return it->second;
}

void SimWeb::setResponse(const std::string& url, Download response) {
    const std::lock_guard lock(mutex_);
    responses_[url] = std::move(response);
}

std::vector<std::string> SimWeb::requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

} // namespace tess::platform::sim
