/*
 * Hands callers of nativePathRules() the shared POSIX rule set by reference.
 */
#include "settings/Paths.h"

namespace tess {

const PathRules& nativePathRules() {
    return kPosixPathRules;
}

} // namespace tess
