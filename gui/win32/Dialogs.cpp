/*
 * Runs the options and about dialogs as thin views over models that live elsewhere. The window
 * host arrives with WM_INITDIALOG and is stored in the dialog's own user slot, and later messages
 * reach the model through it. In the options dialog a typical message makes a round trip: the
 * controls are read into the model, the model's handler applies its rules, and the model is shown
 * again, so a change to one control can alter others. The about box is filled once and then only
 * passes on link clicks. Picture buttons get bitmaps made here, which the dialog's end must
 * delete.
 */
#include "gui/win32/Dialogs.h"

#include "app/AppIds.h"
#include "app/CBaseTemplateDlg.h"
#include "app/CProgramOptions.h"
#include "gui/win32/SystemHeaders.h"
#include "gui/win32/Win32WindowHost.h"
#include "pixels/PixelOps.h"
#include "settings/PlayTime.h"

#include <string>
// The headers below need the types of <windows.h>.
#include <commctrl.h>

namespace tess::gui::win32 {

namespace {

// The options dialog's controls.
constexpr int kAlwaysOnTop = 1043;
constexpr int kAlwaysHint = 1044;
constexpr int kMinimiseToTray = 1263;
constexpr int kAlwaysPlayAgain = 1042;
constexpr int kPlaySound = 1047;
constexpr int kSoundFile = 1040;
constexpr int kNewGameWhenStuck = 1012;
constexpr int kRead80Pieces = 1013;
constexpr int kPlayTime = 1041;
constexpr int kSpeedSlider = 1045;
constexpr int kPlayButton = 1036;
constexpr int kBrowseButton = 1037;
constexpr int kSpeedGroup = 1001;
constexpr int kDefaultButton = 1161;

// The about box's texts.
constexpr int kProductLine = 1060;
constexpr int kCopyNotice = 1061;
constexpr int kWebsite = 1062;
constexpr int kContact = 1063;
constexpr int kTrademark = 1064;
constexpr int kVersionLine = 1065;

// Null until WM_INITDIALOG has stored the pointer. Windows sends a dialog some messages before
// that one, WM_SETFONT for example, so code outside the WM_INITDIALOG branches has to check the
// result.
Win32WindowHost* hostOf(HWND dialog) {
    return reinterpret_cast<Win32WindowHost*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// Looked up again for each message instead of being kept, so the procedure follows whatever model
// the controller names at that moment. A missing host, controller or model gives null.
CProgramOptions* optionsOf(HWND dialog) {
    Win32WindowHost* host = hostOf(dialog);
    return host != nullptr && host->dialog() != nullptr ? host->dialog()->activeOptions() : nullptr;
}

// The buffer holds one character more than the reported length, for the terminating zero that
// GetWindowTextA writes. For "a.wav" the length is 5, the buffer 6 and the copied count 5. The
// copied count sets the final size, because the reported length may be larger than the real text.
// A control that does not exist gives an empty string.
std::string textOf(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    const int length = GetWindowTextLengthA(control);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    const int copied = GetWindowTextA(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

void check(HWND dialog, int id, bool on) {
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

bool checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// The model's controls onto the dialog. `updating` keeps the edit field's
// change notification from feeding the text straight back.
bool updating = false;

// Sends no notification that reaches a handler, so a handler's result can be shown without
// starting the next round. The model's enable flags and the speed group's text go only this way;
// readDialog never takes them back.
void showModel(HWND dialog, const CProgramOptions& model) {
    const CProgramOptions::Controls& c = model.controls;
    updating = true;
    check(dialog, kAlwaysOnTop, c.alwaysOnTop);
    check(dialog, kAlwaysHint, c.alwaysHint);
    check(dialog, kMinimiseToTray, c.minimiseToTray);
    check(dialog, kAlwaysPlayAgain, c.alwaysPlayAgain);
    check(dialog, kPlaySound, c.playSoundOnStart);
    check(dialog, kNewGameWhenStuck, c.newGameWhenStuck);
    check(dialog, kRead80Pieces, c.read80Pieces);
    // The text is set only when it differs, since setting it moves the caret to the start and
    // would disturb someone typing. Setting it sends EN_CHANGE before the call returns, while the
    // play time list and the slider still show old values. Without the flag, readDialog would copy
    // those over the model being shown.
    if (textOf(dialog, kSoundFile) != c.soundFile) {
        SetDlgItemTextA(dialog, kSoundFile, c.soundFile.c_str());
    }
    // The selection is an index into the entries in the order WM_INITDIALOG added them, which is
    // the order of kPlayTimes.
    SendDlgItemMessageA(dialog, kPlayTime, CB_SETCURSEL, static_cast<WPARAM>(c.playTime), 0);
    SendDlgItemMessageA(dialog, kSpeedSlider, TBM_SETPOS, TRUE, c.playSpeed);
    for (const int id : {kSoundFile, kPlayButton, kBrowseButton}) {
        EnableWindow(GetDlgItem(dialog, id), c.soundControlsEnabled ? TRUE : FALSE);
    }
    EnableWindow(GetDlgItem(dialog, kPlayTime), c.playTimeEnabled ? TRUE : FALSE);
    SetDlgItemTextA(dialog, kSpeedGroup, c.speedGroupText.c_str());
    updating = false;
}

// The dialog's controls into the model, before a handler runs.
void readDialog(HWND dialog, CProgramOptions& model) {
    // All the inputs are read whichever control sent the message, so a handler sees the dialog as
    // the user sees it. Disabled controls are read too and keep their values.
    CProgramOptions::Controls& c = model.controls;
    c.alwaysOnTop = checked(dialog, kAlwaysOnTop);
    c.alwaysHint = checked(dialog, kAlwaysHint);
    c.minimiseToTray = checked(dialog, kMinimiseToTray);
    c.alwaysPlayAgain = checked(dialog, kAlwaysPlayAgain);
    c.playSoundOnStart = checked(dialog, kPlaySound);
    c.newGameWhenStuck = checked(dialog, kNewGameWhenStuck);
    c.read80Pieces = checked(dialog, kRead80Pieces);
    c.soundFile = textOf(dialog, kSoundFile);
    // With nothing selected the list answers CB_ERR, so the model can receive -1 here.
    c.playTime =
        static_cast<std::int32_t>(SendDlgItemMessageA(dialog, kPlayTime, CB_GETCURSEL, 0, 0));
    c.playSpeed =
        static_cast<std::int32_t>(SendDlgItemMessageA(dialog, kSpeedSlider, TBM_GETPOS, 0, 0));
}

} // namespace

// The caller owns the returned bitmap and has to release it with DeleteObject.
HBITMAP pictureBitmap(int pictureId) {
    const RgbImage picture = loadPicture(pictureId).rgb();
    if (picture.empty()) {
        return nullptr;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture.width;
    // A negative height makes the bitmap top-down, so the first row in memory is the top row, as
    // in the loop below. With a positive height the picture would stand on its head.
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // The pixel memory belongs to the bitmap and goes away with it. No device context is needed,
    // as the colours are given directly and not through a palette.
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr) {
        return nullptr;
    }
    auto* out = static_cast<std::uint32_t*>(bits);
    // At 32 bits a pixel the rows need no padding, so one pointer can run through the whole bitmap
    // without a step at each row's end.
    for (std::int32_t y = 0; y < picture.height; ++y) {
        for (std::int32_t x = 0; x < picture.width; ++x) {
            // Red goes into the third byte, green into the second and blue into the lowest. Red
            // 0x12, green 0x34 and blue 0x56 give 0x00123456, which lies in memory as 56 34 12 00,
            // the order Windows expects.
            const Rgb c = picture.at(x, y);
            *out++ = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
        }
    }
    return bitmap;
}

// TRUE tells the dialog manager that the message was handled, FALSE leaves it to the default
// treatment. WM_INITDIALOG and WM_DESTROY come before the model check because they have work to do
// even when no model is active.
INT_PTR CALLBACK optionsProcedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_INITDIALOG) {
        // This has to come first, as the next line already reads the host back from the slot.
        SetWindowLongPtrA(dialog, DWLP_USER, l);
        hostOf(dialog)->setModal(dialog, ids::kOptionsDialog);
        // The list must be filled before showModel runs, because selecting an index that does not
        // exist yet would leave the list without a selection.
        for (std::size_t i = 0; i < kPlayTimes.size(); ++i) {
            const std::string entry(CProgramOptions::playTimeEntry(static_cast<std::int32_t>(i)));
            SendDlgItemMessageA(dialog, kPlayTime, CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(entry.c_str()));
        }
        // The range is also set before showModel, since the slider forces a position into the
        // range it has at that moment.
        SendDlgItemMessageA(dialog, kSpeedSlider, TBM_SETRANGE, TRUE,
                            MAKELPARAM(CProgramOptions::kSliderMin, CProgramOptions::kSliderMax));
        SendDlgItemMessageA(dialog, kSpeedSlider, TBM_SETTICFREQ, 1, 0);
        // Made for each opening; the buttons do not own them, so the
        // dialog's end deletes them.
        SendDlgItemMessageA(dialog, kPlayButton, BM_SETIMAGE, IMAGE_BITMAP,
                            reinterpret_cast<LPARAM>(pictureBitmap(ids::kPlayIcon)));
        SendDlgItemMessageA(dialog, kBrowseButton, BM_SETIMAGE, IMAGE_BITMAP,
                            reinterpret_cast<LPARAM>(pictureBitmap(ids::kBrowseIcon)));
        if (CProgramOptions* model = optionsOf(dialog)) {
            showModel(dialog, *model);
        }
        return TRUE;
    }
    if (message == WM_DESTROY) {
        for (const int button : {kPlayButton, kBrowseButton}) {
            // Setting a null image returns the one the button held, so the button has let go of
            // the bitmap before it is deleted. The result is null when the picture could not be
            // made.
            const auto picture = reinterpret_cast<HGDIOBJ>(
                SendDlgItemMessageA(dialog, button, BM_SETIMAGE, IMAGE_BITMAP, 0));
            if (picture != nullptr) {
                DeleteObject(picture);
            }
        }
        return FALSE;
    }
    CProgramOptions* model = optionsOf(dialog);
    if (model == nullptr) {
        return FALSE;
    }
    switch (message) {
    case WM_HSCROLL:
        // For a slider the message carries the control's window in its last parameter, which tells
        // it apart from other sources of horizontal scrolling.
        if (reinterpret_cast<HWND>(l) == GetDlgItem(dialog, kSpeedSlider)) {
            readDialog(dialog, *model);
            model->onSliderMoved();
            showModel(dialog, *model);
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND: {
        const int id = LOWORD(w);
        const int code = HIWORD(w);
        // Notifications caused by showModel end here, before any control is read.
        if (updating) {
            return TRUE;
        }
        switch (id) {
        case IDOK:
            readDialog(dialog, *model);
            // A failed save is reported, but the dialog closes with IDOK in both cases.
            if (!model->onOk()) {
                MessageBoxA(dialog,
                            "The settings could not be saved: the settings file cannot be "
                            "written. Your earlier settings are kept.",
                            "Program options", MB_OK | MB_ICONWARNING);
            }
            EndDialog(dialog, IDOK);
            return TRUE;
        // No handler of the model runs on Cancel, and the controls are not read.
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        case kPlaySound:
            readDialog(dialog, *model);
            model->onSoundClicked();
            break;
        case kAlwaysPlayAgain:
            readDialog(dialog, *model);
            model->onPlayAgainClicked();
            break;
        case kPlayTime:
            // The list also reports opening, closing and focus changes. Only a new selection
            // counts, and by then CB_GETCURSEL already answers with the new index.
            if (code != CBN_SELCHANGE) {
                return FALSE;
            }
            readDialog(dialog, *model);
            model->onPlayTimeChanged();
            break;
        case kPlayButton:
            readDialog(dialog, *model);
            model->onPlay();
            break;
        case kBrowseButton:
            readDialog(dialog, *model);
            model->onBrowse();
            break;
        // The controls are not read first here, so the handler starts from what the model holds,
        // and showModel then replaces what the dialog shows.
        case kDefaultButton:
            model->onDefault();
            break;
        case kSoundFile:
            if (code != EN_CHANGE) {
                return FALSE;
            }
            // Each change of the text goes to the model at once and nothing is shown back, so
            // typing is not interrupted.
            readDialog(dialog, *model);
            return TRUE;
        default:
            // Check boxes without a handler of their own end up here. Reading them is enough, as
            // the model needs to apply no further rule at the click.
            if (code == BN_CLICKED) {
                readDialog(dialog, *model);
                break;
            }
            return FALSE;
        }
        showModel(dialog, *model);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK aboutProcedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, l);
        Win32WindowHost* host = hostOf(dialog);
        host->setModal(dialog, ids::kAboutDialog);
        CAboutDlg* about = host->dialog() != nullptr ? host->dialog()->activeAbout() : nullptr;
        if (about != nullptr) {
            // The texts are set once, so later changes to the model would not appear in an open
            // dialog.
            SetWindowTextA(dialog, about->title.c_str());
            SetDlgItemTextA(dialog, kProductLine, about->productLine.c_str());
            SetDlgItemTextA(dialog, kVersionLine, about->versionLine.c_str());
            SetDlgItemTextA(dialog, kCopyNotice, about->copyNotice.c_str());
            SetDlgItemTextA(dialog, kWebsite, about->websiteText.c_str());
            SetDlgItemTextA(dialog, kContact, about->contactText.c_str());
            SetDlgItemTextA(dialog, kTrademark, about->trademarkNotice.c_str());
            const auto rectOf = [dialog](int id) {
                RECT r{};
                GetWindowRect(GetDlgItem(dialog, id), &r);
                // GetWindowRect answers in screen coordinates. The rectangle is converted as two
                // corner points into the dialog's client coordinates, the same ones the click
                // below uses.
                MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
                return Rect{r.left, r.top, r.right, r.bottom};
            };
            about->setLinkRects(rectOf(kWebsite), rectOf(kContact));
        }
        return TRUE;
    }
    if (message == WM_COMMAND) {
        const int id = LOWORD(w);
        // Escape and the title bar's close button also arrive as IDCANCEL.
        if (id == IDOK || id == IDCANCEL) {
            EndDialog(dialog, id);
            return TRUE;
        }
        Win32WindowHost* host = hostOf(dialog);
        CAboutDlg* about =
            host != nullptr && host->dialog() != nullptr ? host->dialog()->activeAbout() : nullptr;
        if (about != nullptr && (id == kWebsite || id == kContact) && HIWORD(w) == STN_CLICKED) {
            RECT r{};
            GetWindowRect(GetDlgItem(dialog, id), &r);
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
            // STN_CLICKED carries no position, so the control's centre is passed on, which lies
            // inside the rectangle given to setLinkRects. A control from (20, 100) to (180, 116)
            // gives (100, 108).
            about->onLButtonDown({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace tess::gui::win32
