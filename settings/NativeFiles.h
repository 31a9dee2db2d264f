#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

// The few file operations that the standard library leaves to the platform.
// Each platform's build picks its own implementation file.
namespace tess::profile::native {

// Pushes what was written to `file` through to the disk. False on failure.
bool syncToDisk(std::FILE* file);

// Gives the open `file` the owner and group of `model`, where the platform has
// owners and lets this process hand them out; otherwise nothing happens.
void copyOwner(std::FILE* file, const std::filesystem::path& model);

// The folder `program` keeps its settings in under the user's own
// configuration folder; empty when the environment names none.
std::string userConfigFolder(const std::string& program);

} // namespace tess::profile::native
