// tessarine: the assistant on a Linux desktop. It has no command line: the
// settings file holds everything a user can change.

#include "app/AppIds.h"
#include "app/CBaseTemplateDlg.h"
#include "gui/wx/MainFrame.h"
#include "gui/wx/NativeWindow.h"
#include "gui/wx/TestHooks.h"
#include "gui/wx/WxWindowHost.h"
#include "pixels/PixelOps.h"
#include "platform/Platform.h"
#include "platform/curl/CurlWeb.h"
#include "platform/x11/X11Platform.h"
#include "settings/SettingsLocation.h"
#include "solver/Engine.h"

#include <iostream>
#include <memory>
#include <wx/app.h>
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
        frame_->attachDialog(&application_->initInstance());
        frame_->invalidateAll();
        hook_ = std::make_unique<TestHook>(*frame_);
        hook_->startIfWanted();
        return true;
    }

    int OnExit() override {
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
    std::unique_ptr<platform::x11::X11Platform> x11_;
    platform::CurlWeb web_;
    std::unique_ptr<WxWindowHost> host_;
    std::unique_ptr<platform::Platform> platform_;
    std::unique_ptr<CBaseTemplateApp> application_;
    std::unique_ptr<TestHook> hook_;
    MainFrame* frame_ = nullptr;
};

} // namespace

} // namespace tess::gui

wxIMPLEMENT_APP(tess::gui::AssistantApp);
