/*
 * Holds the single flags object; reset overwrites it in place, so held references stay valid.
 */
#include "common/ControllerFlags.h"

namespace tess {

namespace {
ControllerFlags gControllerFlags;
}

ControllerFlags& controllerFlags() {
    return gControllerFlags;
}

void resetControllerFlags() {
    gControllerFlags = ControllerFlags{};
}

} // namespace tess
