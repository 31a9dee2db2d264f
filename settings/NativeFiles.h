#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// The few file operations that the standard library leaves to the platform.
// Each platform's build picks its own implementation file.
namespace tess::profile::native {

// Opens `path` for reading bytes, letting others replace or remove the file
// meanwhile where the platform would otherwise refuse them.
std::FILE* openToRead(const std::filesystem::path& path);

// Opens `path` for writing from its start ("wb"), by its full name even where
// the name has characters outside the system's 8-bit code page.
std::FILE* openToRewrite(const std::filesystem::path& path);

// Creates `path` for writing, only if no file of that name exists yet;
// null otherwise, with errno EEXIST when the name was taken.
std::FILE* createNew(const std::filesystem::path& path);

// Whether `folder` takes a new file from this program, by the platform's own
// rules, with one difference: a folder the user closed to new files stays
// closed to an administrator too. True when it cannot be told (the attempt
// to create the file then tells).
bool folderTakesNewFiles(const std::filesystem::path& folder);

// Pushes what was written to `file` through to the disk. False on failure.
bool syncToDisk(std::FILE* file);

// Gives the open `file` the owner and group of `model`, where the platform has
// owners and lets this process hand them out; otherwise nothing happens.
void copyOwner(std::FILE* file, const std::filesystem::path& model);

// Puts `fresh` in the place of `target` as one step, replacing it. Another
// program (or thread) that has `target` open for a moment may hold the
// replacement up where the platform refuses to replace an open file; that is
// waited out for a bounded time. False when the replacement did not happen.
bool replaceFile(const std::filesystem::path& fresh, const std::filesystem::path& target);

// How many names (hard links) the file at `path` has; 0 when it cannot be
// told.
std::uintmax_t linkCount(const std::filesystem::path& path);

// The folder this program keeps its settings in among the user's own
// (~/.config/tessarine, %APPDATA%\Tessarine); empty when the environment
// names none.
std::string userSettingsFolder();

} // namespace tess::profile::native
