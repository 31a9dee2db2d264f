#pragma once

#include <functional>
#include <mutex>
#include <string>

namespace tess::platform {

struct Download {
    bool ok = false;
    std::string body;  // the whole response body when ok
    std::string error; // why not, when not ok
};

// Lets one thread end another's fetch at once (the program is closing and
// must not wait for a server that says nothing). Once cancelled it stays so:
// a fetch given it fails at once, whether it was running or starts later.
class FetchCancel {
  public:
    // Safe from any thread.
    void cancel();
    bool cancelled() const;

    // For backends: while a Hook lives, cancel() also calls its `interrupt`
    // (on the cancelling thread) to wake a fetch that waits in the system;
    // made after the cancel, it calls it at once. Its end waits for an
    // interrupt under way, so what the interrupt touches may go after it.
    class Hook {
      public:
        Hook(FetchCancel& owner, std::function<void()> interrupt);
        ~Hook();
        Hook(const Hook&) = delete;
        Hook& operator=(const Hook&) = delete;

      private:
        FetchCancel& owner_;
    };

  private:
    mutable std::mutex mutex_;
    bool cancelled_ = false;
    std::function<void()> interrupt_;
};

// Fetches a small file. Implementations bypass every cache, are bounded in
// time and size, and fail as one step: either the whole body or an error.
class Web {
  public:
    virtual ~Web() = default;
    // `cancel` may end the fetch from another thread; it then fails at once.
    virtual Download fetch(const std::string& url, FetchCancel& cancel) = 0;
    Download fetch(const std::string& url) {
        FetchCancel never;
        return fetch(url, never);
    }
};

} // namespace tess::platform
