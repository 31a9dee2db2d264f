/*
 * Shows the program options and keeps them in step with a CProgramOptions model, which decides how
 * one option affects another. The constructor lays out the controls, binds their events and fills
 * them from the model. A change that may affect other controls goes through apply(): the controls
 * are read into the model, one model handler runs, and the model is shown again. OK reads the
 * controls a last time, calls the model's onOk() and ends the dialog.
 */
#include "gui/wx/OptionsDialog.h"

#include "app/AppIds.h"
#include "app/CProgramOptions.h"
#include "gui/wx/Pictures.h"
#include "pixels/PixelOps.h"
#include "settings/PlayTime.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace tess::gui {

namespace {

// The dialog's layout is given in dialog units (a quarter of the dialog
// font's average character width, an eighth of its height). GTK's usual
// 10-point face has about 8 x 16 pixel base units.
wxPoint at(int x, int y) {
    // Both factors are 2 for those base units, 8 / 4 across and 16 / 8 down: dialog unit (13, 16)
    // is pixel (26, 32).
    return {x * 2, y * 2};
}
wxSize sized(int w, int h) {
    return {w * 2, h * 2};
}

// The ids tie each handler below to its control; several check boxes and buttons send the same
// event type and differ only in the id.
constexpr int kIdOnTop = 1043;
constexpr int kIdHint = 1044;
constexpr int kIdTray = 1263;
constexpr int kIdPlayAgain = 1042;
constexpr int kIdPlayTime = 1041;
constexpr int kIdSound = 1047;
constexpr int kIdSoundFile = 1040;
constexpr int kIdPlay = 1036;
constexpr int kIdBrowse = 1037;
constexpr int kIdSpeedGroup = 1001;
constexpr int kIdSlider = 1045;
constexpr int kIdStuck = 1012;
constexpr int kIdRead80 = 1013;
constexpr int kIdDefault = 1161;

wxBitmap iconPicture(std::int32_t id) {
    const RgbImage picture = loadPicture(id).rgb();
    if (picture.empty()) {
        // A blank picture of icon size, so that the button still gets a valid bitmap when the icon
        // has no pixels.
        return wxBitmap(16, 16);
    }
    wxImage image = toWxImage(picture);
    // Pure white is the icons' transparent colour.
    image.SetMaskColour(255, 255, 255);
    return wxBitmap(image);
}

} // namespace

OptionsDialog::OptionsDialog(wxWindow* parent, CProgramOptions& model)
    : wxDialog(parent, wxID_ANY, "Program options", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      model_(model) {
    // The dialog owns every child made here with new and deletes it, so the members are plain
    // pointers.
    new wxStaticBox(this, wxID_ANY, "General", at(7, 7), sized(83, 43));
    alwaysOnTop_ = new wxCheckBox(this, kIdOnTop, "Always on top", at(13, 16), sized(66, 10));
    alwaysHint_ = new wxCheckBox(this, kIdHint, "Always hint", at(13, 27), sized(66, 10));
    minimiseToTray_ = new wxCheckBox(this, kIdTray, "Minimize to tray", at(13, 38), sized(71, 10));

    new wxStaticBox(this, wxID_ANY, "Auto play", at(93, 7), sized(112, 43));
    alwaysPlayAgain_ =
        new wxCheckBox(this, kIdPlayAgain, "Always play again", at(99, 18), sized(79, 10));
    new wxStaticText(this, wxID_ANY, "Play Time", at(100, 33), sized(33, 10));
    wxArrayString times;
    // Added in table order, so the choice's selection is an index into kPlayTimes; that index is
    // what the model's playTime holds.
    for (const auto& entry : kPlayTimes) {
        times.Add(wxString::FromUTF8(std::string(entry.text)));
    }
    playTime_ = new wxChoice(this, kIdPlayTime, at(139, 30), sized(57, 14), times);

    new wxStaticBox(this, wxID_ANY, "Sound", at(7, 52), sized(198, 39));
    playSound_ = new wxCheckBox(this, kIdSound, "Play sound on startup", at(18, 61), sized(88, 10));
    soundFile_ = new wxTextCtrl(this, kIdSoundFile, wxEmptyString, at(17, 74), sized(138, 13));
    play_ =
        new wxBitmapButton(this, kIdPlay, iconPicture(ids::kPlayIcon), at(160, 73), sized(17, 15));
    browse_ = new wxBitmapButton(this, kIdBrowse, iconPicture(ids::kBrowseIcon), at(180, 73),
                                 sized(17, 15));

    speedGroup_ = new wxStaticBox(this, kIdSpeedGroup, "Play Speed", at(7, 95), sized(198, 31));
    new wxStaticText(this, wxID_ANY, "fast", at(18, 108), sized(18, 8));
    // The starting value 2 only lasts until showModel() sets the model's speed at the end of the
    // constructor.
    speed_ =
        new wxSlider(this, kIdSlider, 2, CProgramOptions::kSliderMin, CProgramOptions::kSliderMax,
                     at(37, 103), sized(140, 16), wxSL_HORIZONTAL | wxSL_AUTOTICKS);
    speed_->SetTickFreq(1);
    new wxStaticText(this, wxID_ANY, "slow", at(178, 108), sized(18, 8));

    new wxStaticBox(this, wxID_ANY, "Game play options", at(7, 130), sized(198, 30));
    newGameWhenStuck_ =
        new wxCheckBox(this, kIdStuck, "Start new game when stuck", at(13, 143), sized(110, 10));
    read80Pieces_ = new wxCheckBox(this, kIdRead80, "Read 80 pieces", at(126, 143), sized(78, 10));

    auto* ok = new wxButton(this, wxID_OK, "OK", at(23, 166), sized(50, 14));
    new wxButton(this, kIdDefault, "Default", at(83, 166), sized(50, 14));
    // Has no handler here: the toolkit's default ends the dialog, and the model's onOk() is not
    // called.
    new wxButton(this, wxID_CANCEL, "Cancel", at(143, 166), sized(50, 14));
    ok->SetDefault();
    SetClientSize(sized(214, 187));

    // Each handler is named at the call, not captured: GCC's sanitizer builds
    // take a captured member pointer for uninitialised.
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { apply(&CProgramOptions::onSoundClicked); },
        kIdSound);
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { apply(&CProgramOptions::onPlayAgainClicked); },
        kIdPlayAgain);
    Bind(
        wxEVT_CHOICE, [this](wxCommandEvent&) { apply(&CProgramOptions::onPlayTimeChanged); },
        kIdPlayTime);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { apply(&CProgramOptions::onPlay); }, kIdPlay);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { apply(&CProgramOptions::onBrowse); }, kIdBrowse);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { apply(&CProgramOptions::onDefault); }, kIdDefault);
    // Needs no id, since the dialog has a single slider.
    Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { apply(&CProgramOptions::onSliderMoved); });
    // onOk() does not skip the event, so the toolkit's own OK handling stays out and onOk() must
    // end the dialog itself.
    Bind(wxEVT_BUTTON, &OptionsDialog::onOk, this, wxID_OK);

    // Comes after all controls exist, because it writes to each of them.
    showModel();
    CentreOnParent();
}

// Copies only what the user can set. The enabled flags and the speed group's text go the other
// way, from the model to the controls, and are left untouched.
void OptionsDialog::readIntoModel() {
    CProgramOptions::Controls& c = model_.controls;
    c.alwaysOnTop = alwaysOnTop_->GetValue();
    c.alwaysHint = alwaysHint_->GetValue();
    c.minimiseToTray = minimiseToTray_->GetValue();
    c.alwaysPlayAgain = alwaysPlayAgain_->GetValue();
    // The toolkit and the model each have their own value for "nothing selected"; showModel()
    // translates it back.
    c.playTime = playTime_->GetSelection() == wxNOT_FOUND ? CProgramOptions::kNoSelection
                                                          : playTime_->GetSelection();
    c.playSoundOnStart = playSound_->GetValue();
    c.soundFile = soundFile_->GetValue().utf8_string();
    c.playSpeed = speed_->GetValue();
    c.newGameWhenStuck = newGameWhenStuck_->GetValue();
    c.read80Pieces = read80Pieces_->GetValue();
}

void OptionsDialog::showModel() {
    const CProgramOptions::Controls& c = model_.controls;
    alwaysOnTop_->SetValue(c.alwaysOnTop);
    alwaysHint_->SetValue(c.alwaysHint);
    minimiseToTray_->SetValue(c.minimiseToTray);
    alwaysPlayAgain_->SetValue(c.alwaysPlayAgain);
    playTime_->SetSelection(c.playTime == CProgramOptions::kNoSelection ? wxNOT_FOUND : c.playTime);
    playTime_->Enable(c.playTimeEnabled);
    playSound_->SetValue(c.playSoundOnStart);
    // ChangeValue() sends no text event, unlike SetValue(), so filling the field does not look
    // like typing.
    soundFile_->ChangeValue(wxString::FromUTF8(c.soundFile));
    // The file field and its two buttons follow one flag; the sound check box stays usable, as it
    // is what switches them.
    soundFile_->Enable(c.soundControlsEnabled);
    play_->Enable(c.soundControlsEnabled);
    browse_->Enable(c.soundControlsEnabled);
    speed_->SetValue(c.playSpeed);
    speedGroup_->SetLabel(wxString::FromUTF8(c.speedGroupText));
    newGameWhenStuck_->SetValue(c.newGameWhenStuck);
    read80Pieces_->SetValue(c.read80Pieces);
}

void OptionsDialog::onOk(wxCommandEvent&) {
    readIntoModel();
    // A file that cannot be written is not reported: the caller's reload
    // then simply keeps the settings in force.
    model_.onOk();
    EndModal(wxID_OK);
}

// The read must come first, since showModel() overwrites every control. If the user ticks "Always
// hint" and then moves the slider, the tick is known only to the check box; without the read, the
// old value would be shown again and the tick lost.
void OptionsDialog::apply(void (CProgramOptions::*handler)()) {
    readIntoModel();
    (model_.*handler)();
    showModel();
}

} // namespace tess::gui
