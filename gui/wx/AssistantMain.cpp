// tessarine: the assistant on a Linux desktop. It has no command line: the
// settings file holds everything a user can change.

#include "app/AppIds.h"
#include "app/CBaseTemplateDlg.h"
#include "common/ControllerFlags.h"
#include "gui/wx/EndSignals.h"
#include "gui/wx/MainFrame.h"
#include "gui/wx/NativeWindow.h"
#include "gui/wx/TestHooks.h"
#include "gui/wx/WxWindowHost.h"
#include "input/MouseInput.h"
#include "pixels/PixelOps.h"
#include "platform/Platform.h"
#include "platform/curl/CurlWeb.h"
#include "platform/x11/X11Platform.h"
#include "settings/SettingsLocation.h"
#include "solver/Engine.h"

#include <iostream>
#include <memory>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>

namespace tess::gui {

namespace {

// The main window's client area is the skin's size.
Size skinSize() {
    const RgbImage skin = loadPicture(ids::kSkin).rgb();
    return skin.empty() ? Size{227, 328} : Size{skin.width, skin.height};
}

class AssistantApp final : public wxApp {
  public:
    // Before the toolkit starts (the application object comes first).
    AssistantApp() { preferX11Windows(); }

    bool OnInit() override {
        platform::x11::SystemProcess::keepFreedMemoryForReuse();
        std::string error;
        x11_ = platform::x11::X11Platform::open(nullptr, &error);
        if (!x11_) {
            std::cerr << "tessarine: " << error << '\n';
            wxMessageBox("Tessarine cannot reach the X display:\n" + wxString::FromUTF8(error),
                         "Tessarine", wxOK | wxICON_ERROR);
            return false;
        }
        // Which way the screen is read differs between desktops; say which.
        std::cerr << "tessarine: capturing the screen from " << x11_->desktop().captureSource()
                  << (x11_->desktop().mayHideWindows()
                          ? "; a Wayland session: only its X11 programs can be seen"
                          : "")
                  << '\n';
        host_ = std::make_unique<WxWindowHost>(x11_->desktop());
        platform_ = std::make_unique<platform::Platform>(platform::Platform{
            x11_->desktop(), x11_->input(), x11_->clock(), *host_, x11_->process(), web_});
        platform::install(platform_.get());
        chooseSettingsFileAtStartup();

        frame_ = new MainFrame(*host_, skinSize());
        host_->attach(frame_);
        frame_->Show(true);
        application_ = std::make_unique<CBaseTemplateApp>();
        dialog_ = &application_->initInstance();
        frame_->attachDialog(dialog_);
        frame_->invalidateAll();
        hook_ = std::make_unique<TestHook>(*frame_);
        hook_->startIfWanted();
        endSignals_ = std::make_unique<EndSignals>([this](int) { endOnRequest(); });
        return true;
    }

    int OnExit() override {
        endSignals_.reset();
        // Whatever way the program ends, no button or key it pressed stays
        // down.
        releaseHeldInput();
        dialog_ = nullptr;
        hook_.reset();
        if (frame_ != nullptr) {
            frame_->attachDialog(nullptr);
        }
        // The controller goes while the platform is still in place; a solver
        // worker still running finishes before anything it uses is gone.
        application_.reset();
        Engine::waitForWorker();
        if (host_) {
            host_->attach(nullptr);
        }
        platform::install(nullptr);
        return wxApp::OnExit();
    }

  private:
    // A request to end from outside (a signal): the mouse is let go at once,
    // auto-play stops, an open dialog is cancelled, and the program ends as
    // its Exit command ends it.
    void endOnRequest() {
        releaseHeldInput();
        if (dialog_ == nullptr || host_->closed()) {
            return;
        }
        if (controllerFlags().autoPlayActive) {
            dialog_->onAutoPlay();
        }
        for (wxWindow* w : wxTopLevelWindows) {
            auto* modal = dynamic_cast<wxDialog*>(w);
            if (modal != nullptr && modal->IsModal()) {
                modal->EndModal(wxID_CANCEL);
            }
        }
        // Once the dialog's own loop has returned.
        CallAfter([this] {
            if (dialog_ != nullptr && !host_->closed()) {
                dialog_->onCommand(ids::kCmdExit);
            }
        });
    }

    std::unique_ptr<platform::x11::X11Platform> x11_;
    platform::CurlWeb web_;
    std::unique_ptr<WxWindowHost> host_;
    std::unique_ptr<platform::Platform> platform_;
    std::unique_ptr<CBaseTemplateApp> application_;
    std::unique_ptr<TestHook> hook_;
    std::unique_ptr<EndSignals> endSignals_;
    CBaseTemplateDlg* dialog_ = nullptr;
    MainFrame* frame_ = nullptr;
};

} // namespace

} // namespace tess::gui

wxIMPLEMENT_APP(tess::gui::AssistantApp);
