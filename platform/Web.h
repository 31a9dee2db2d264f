#pragma once

#include <string>

namespace tess::platform {

struct Download {
    bool ok = false;
    std::string body;  // the whole response body when ok
    std::string error; // why not, when not ok
};

// Fetches a small file. Implementations bypass every cache, are bounded in
// time and size, and fail as one step: either the whole body or an error.
class Web {
  public:
    virtual ~Web() = default;
    virtual Download fetch(const std::string& url) = 0;
};

} // namespace tess::platform
