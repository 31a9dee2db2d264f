#pragma once

#include "platform/Web.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace tess::platform::sim {

// Canned downloads by address; any other address fails. The news ticker
// fetches from a thread of its own, so everything here is locked.
class SimWeb final : public Web {
  public:
    using Web::fetch;
    // Answers at once: there is nothing to cancel.
    Download fetch(const std::string& url, FetchCancel& cancel) override;

    void setResponse(const std::string& url, Download response);
    // Every address asked for, in order.
    std::vector<std::string> requests() const;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, Download> responses_;
    std::vector<std::string> requests_;
};

} // namespace tess::platform::sim
