/*
 * Makes a folder refuse new files and subfolders, then puts its old access list back. The
 * constructor runs close(), which saves the folder's security descriptor in saved_, adds a deny
 * entry to the access list and sets closed_ last. reopen() restores the list from saved_, and does
 * nothing unless closed_ is set.
 */
#include "tests/settings/ClosedFolder.h"

#include <gtest/gtest.h>
#include <windows.h>
// The headers below need the types of <windows.h>.
#include <aclapi.h>

namespace tess::test {

namespace fs = std::filesystem;

ClosedFolder::ClosedFolder(fs::path folder) : folder_(std::move(folder)) {
    close();
}

// Apart from the constructor, so that a failed step can end it.
void ClosedFolder::close() {
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(GetNamedSecurityInfoW(folder_.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                    nullptr, nullptr, &list, nullptr, &descriptor),
              static_cast<DWORD>(ERROR_SUCCESS));
    const auto* bytes = static_cast<const unsigned char*>(descriptor);
    // Copied because reopen() needs these bytes after descriptor is freed below.
    saved_.assign(bytes, bytes + GetSecurityDescriptorLength(descriptor));

    // Everyone, administrators included, is denied adding files and folders.
    DWORD sidSize = SECURITY_MAX_SID_SIZE;
    std::vector<unsigned char> everyone(sidSize);
    ASSERT_TRUE(CreateWellKnownSid(WinWorldSid, nullptr, everyone.data(), &sidSize));
    EXPLICIT_ACCESSW deny{};
    deny.grfAccessPermissions = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY;
    deny.grfAccessMode = DENY_ACCESS;
    // The entry applies to this folder alone, not to what is inside it.
    deny.grfInheritance = NO_INHERITANCE;
    deny.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    deny.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    deny.Trustee.ptstrName = reinterpret_cast<LPWSTR>(everyone.data());
    PACL closed = nullptr;
    ASSERT_EQ(SetEntriesInAclW(1, &deny, list, &closed), static_cast<DWORD>(ERROR_SUCCESS));
    const DWORD set =
        SetNamedSecurityInfoW(const_cast<LPWSTR>(folder_.c_str()), SE_FILE_OBJECT,
                              DACL_SECURITY_INFORMATION, nullptr, nullptr, closed, nullptr);
    LocalFree(closed);
    // list points into descriptor, so this must come after SetEntriesInAclW has read list.
    LocalFree(descriptor);
    // Checked after both frees, because a failed ASSERT returns at once, leaving closed_ false.
    ASSERT_EQ(set, static_cast<DWORD>(ERROR_SUCCESS));
    closed_ = true;
}

void ClosedFolder::reopen() {
    if (!closed_) {
        return;
    }
    closed_ = false;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL list = nullptr;
    if (GetSecurityDescriptorDacl(saved_.data(), &present, &list, &defaulted)) {
        // A folder saved without a DACL gets a null one, which grants everyone full access.
        SetNamedSecurityInfoW(const_cast<LPWSTR>(folder_.c_str()), SE_FILE_OBJECT,
                              DACL_SECURITY_INFORMATION, nullptr, nullptr, present ? list : nullptr,
                              nullptr);
    }
}

} // namespace tess::test
