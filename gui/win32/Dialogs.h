#pragma once

#include "gui/win32/SystemHeaders.h"

namespace tess::gui::win32 {

// The dialog procedures of the modal dialogs from the resource script. Each
// gets the window host as its creation parameter and shows the model the
// controller names while the dialog runs (CBaseTemplateDlg::activeOptions,
// activeAbout); every control reads from and writes to that model, so no
// rule of the dialog lives here.
INT_PTR CALLBACK optionsProcedure(HWND dialog, UINT message, WPARAM w, LPARAM l);
INT_PTR CALLBACK aboutProcedure(HWND dialog, UINT message, WPARAM w, LPARAM l);

// A device-independent bitmap of a picture by id (for picture buttons and
// static pictures); null when there is no such picture.
HBITMAP pictureBitmap(int pictureId);

} // namespace tess::gui::win32
