/*
 * Keeps the one shared settings object; a reset assigns in place, so references stay valid.
 */
#include "settings/AppSettings.h"

namespace tess {

namespace {
AppSettings gAppSettings;
}

AppSettings& appSettings() {
    return gAppSettings;
}

void resetAppSettings() {
    gAppSettings = AppSettings{};
}

} // namespace tess
