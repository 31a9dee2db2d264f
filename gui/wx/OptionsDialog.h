#pragma once

#include <wx/dialog.h>

class wxCheckBox;
class wxChoice;
class wxSlider;
class wxStaticBox;
class wxTextCtrl;
class wxBitmapButton;

namespace tess {
class CProgramOptions;
}

namespace tess::gui {

// "Program options" with native controls. Every user action is handed to
// the model's handler of the same name, and the controls are then set again
// from what the model shows; the dialog itself decides nothing.
class OptionsDialog final : public wxDialog {
  public:
    OptionsDialog(wxWindow* parent, CProgramOptions& model);

  private:
    // The controls' state into the model, and back.
    void readIntoModel();
    void showModel();
    // A user action: the controls into the model, its handler, and back.
    void apply(void (CProgramOptions::*handler)());
    void onOk(wxCommandEvent& event);

    CProgramOptions& model_;
    wxCheckBox* alwaysOnTop_ = nullptr;
    wxCheckBox* alwaysHint_ = nullptr;
    wxCheckBox* minimiseToTray_ = nullptr;
    wxCheckBox* alwaysPlayAgain_ = nullptr;
    wxChoice* playTime_ = nullptr;
    wxCheckBox* playSound_ = nullptr;
    wxTextCtrl* soundFile_ = nullptr;
    wxBitmapButton* play_ = nullptr;
    wxBitmapButton* browse_ = nullptr;
    wxStaticBox* speedGroup_ = nullptr;
    wxSlider* speed_ = nullptr;
    wxCheckBox* newGameWhenStuck_ = nullptr;
    wxCheckBox* read80Pieces_ = nullptr;
};

} // namespace tess::gui
