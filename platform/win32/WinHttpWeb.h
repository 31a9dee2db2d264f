#pragma once

#include "platform/Web.h"

#include <chrono>
#include <cstddef>
#include <string>

namespace tess::platform::win32 {

struct WinHttpWebOptions {
    std::chrono::milliseconds connectTimeout{5000};
    // The whole transfer, connection included: a server that accepts and
    // then says nothing, or trickles, cannot hold the caller longer than
    // this (each wait is cut to what is left of it).
    std::chrono::milliseconds totalTimeout{15000};
    // Larger bodies fail; a hostile server cannot fill the memory.
    std::size_t maxBytes = 1024 * 1024;
    unsigned maxRedirects = 5;
    // Use the system's proxy settings.
    bool systemProxy = true;
};

// The web backend on WinHTTP, under the same rules as the libcurl one on
// Linux: http and https only (redirects included, never from https down to
// http), nothing cached (WinHTTP keeps no cache; the request asks every
// proxy for a fresh copy), the body kept in memory, and the whole body or an
// error, never part of one.
class WinHttpWeb final : public Web {
  public:
    explicit WinHttpWeb(WinHttpWebOptions options = {}) : options_(options) {}

    using Web::fetch;
    Download fetch(const std::string& url, FetchCancel& cancel) override;

    const WinHttpWebOptions& options() const { return options_; }

  private:
    WinHttpWebOptions options_;
};

} // namespace tess::platform::win32
