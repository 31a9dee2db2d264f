#pragma once

#include "platform/Web.h"

#include <chrono>
#include <cstddef>
#include <string>

namespace tess::platform {

struct CurlWebOptions {
    std::chrono::milliseconds connectTimeout{5000};
    // The whole transfer, connection included: a server that accepts and then
    // says nothing, or trickles, cannot hold the caller longer than this.
    std::chrono::milliseconds totalTimeout{15000};
    // Larger bodies fail; a hostile server cannot fill the memory.
    std::size_t maxBytes = 1024 * 1024;
    long maxRedirects = 5;
    // Use the proxy named by the environment (http_proxy and friends).
    bool proxyFromEnvironment = true;
};

// The web backend on libcurl: http and https only (redirects included),
// nothing cached on either side, the body kept in memory (no file is written),
// and the whole body or an error, never part of one. A cancel ends a fetch at
// once, wherever it waits.
class CurlWeb final : public Web {
  public:
    explicit CurlWeb(CurlWebOptions options = {});

    using Web::fetch;
    Download fetch(const std::string& url, FetchCancel& cancel) override;

    const CurlWebOptions& options() const { return options_; }

  private:
    CurlWebOptions options_;
};

} // namespace tess::platform
