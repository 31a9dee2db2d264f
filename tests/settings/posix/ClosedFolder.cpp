#include "tests/settings/ClosedFolder.h"

#include <gtest/gtest.h>

namespace tess::test {

namespace fs = std::filesystem;

ClosedFolder::ClosedFolder(fs::path folder) : folder_(std::move(folder)) {
    close();
}

// Apart from the constructor, so that a failed step can end it.
void ClosedFolder::close() {
    std::error_code ec;
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec, ec);
    ASSERT_FALSE(ec) << ec.message();
    closed_ = true;
}

void ClosedFolder::reopen() {
    if (closed_) {
        std::error_code ec;
        fs::permissions(folder_, fs::perms::owner_all, ec);
        closed_ = false;
    }
}

} // namespace tess::test
