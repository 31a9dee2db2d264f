/*
 * Runs the two modal dialogs from the resource script, picked by template id, and blocks until the
 * dialog ends.
 */
#include "app/AppIds.h"
#include "gui/win32/Dialogs.h"
#include "gui/win32/Win32WindowHost.h"
#include "gui/win32/WindowHostInternals.h"

namespace tess::gui::win32 {

using namespace detail;

std::int32_t Win32WindowHost::runModalDialog(std::int32_t templateId) {
    DLGPROC procedure = nullptr;
    if (templateId == ids::kOptionsDialog) {
        procedure = &optionsProcedure;
    } else if (templateId == ids::kAboutDialog) {
        procedure = &aboutProcedure;
    } else {
        return ids::kCmdCancel;
    }
    // The host travels as the WM_INITDIALOG parameter.
    const INT_PTR result = DialogBoxParamA(instance(), resourceName(templateId), main_, procedure,
                                           reinterpret_cast<LPARAM>(this));
    modal_ = nullptr;
    // A failed call gives 0 or -1, which counts as Cancel, as an unknown template does.
    return result > 0 ? static_cast<std::int32_t>(result) : ids::kCmdCancel;
}

} // namespace tess::gui::win32
