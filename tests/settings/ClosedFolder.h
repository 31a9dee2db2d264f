#pragma once

#include <filesystem>
#include <vector>

namespace tess::test {

// While it lives, `folder` takes no new file, closed the way this platform
// closes a folder: on POSIX systems by taking away its write permission, on
// Windows by an entry in its access list that denies adding files (a
// folder's read-only attribute means nothing of the kind there). Files that
// are in it stay writable. Opening it again restores what it had.
class ClosedFolder {
  public:
    explicit ClosedFolder(std::filesystem::path folder);
    ~ClosedFolder() { reopen(); }
    ClosedFolder(const ClosedFolder&) = delete;
    ClosedFolder& operator=(const ClosedFolder&) = delete;

    void reopen();

  private:
    void close();

    std::filesystem::path folder_;
    std::vector<unsigned char> saved_; // the platform's record of the old rights
    bool closed_ = false;
};

} // namespace tess::test
