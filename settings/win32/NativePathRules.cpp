/*
 * Hands callers of nativePathRules() the shared Windows rule set by reference.
 */
#include "settings/Paths.h"

namespace tess {

const PathRules& nativePathRules() {
    return kWindowsPathRules;
}

} // namespace tess
