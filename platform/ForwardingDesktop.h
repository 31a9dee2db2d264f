#pragma once

#include "platform/Desktop.h"

#include <utility>

namespace tess::platform {

// A desktop that hands every call to another one: the base for a desktop
// that changes one answer of a real one (how captures come back, say) for a
// test or a measurement.
class ForwardingDesktop : public Desktop {
  public:
    explicit ForwardingDesktop(Desktop& real) : real_(real) {}

    std::vector<WindowHandle> topLevelWindows() const override { return real_.topLevelWindows(); }
    std::vector<WindowHandle> descendants(WindowHandle w) const override {
        return real_.descendants(w);
    }
    bool exists(WindowHandle w) const override { return real_.exists(w); }
    bool isVisible(WindowHandle w) const override { return real_.isVisible(w); }
    bool isMinimised(WindowHandle w) const override { return real_.isMinimised(w); }
    std::string title(WindowHandle w) const override { return real_.title(w); }
    std::string className(WindowHandle w) const override { return real_.className(w); }
    Rect outerRect(WindowHandle w) const override { return real_.outerRect(w); }
    Point clientOrigin(WindowHandle w) const override { return real_.clientOrigin(w); }
    WindowHandle parent(WindowHandle w) const override { return real_.parent(w); }
    WindowHandle desktopWindow() const override { return real_.desktopWindow(); }
    WindowHandle foregroundWindow() const override { return real_.foregroundWindow(); }
    bool setForegroundWindow(WindowHandle w) override { return real_.setForegroundWindow(w); }
    WindowHandle windowAt(Point p) const override { return real_.windowAt(p); }
    bool moveWindow(WindowHandle w, Rect outer, bool repaint) override {
        return real_.moveWindow(w, outer, repaint);
    }
    bool capture(Rect r, RgbImage& out) override { return real_.capture(r, out); }
    bool capturesExactColours() const override { return real_.capturesExactColours(); }
    void beginPass() override { real_.beginPass(); }
    void endPass() override { real_.endPass(); }
    bool mayHideWindows() const override { return real_.mayHideWindows(); }
    std::vector<std::string> excludedWindowClasses() const override {
        return real_.excludedWindowClasses();
    }
    std::vector<std::string> browserWindowClasses() const override {
        return real_.browserWindowClasses();
    }
    std::vector<HostedBrowserFrame> hostedBrowserFrames() const override {
        return real_.hostedBrowserFrames();
    }

  protected:
    Desktop& real() { return real_; }

  private:
    Desktop& real_;
};

// A real desktop whose captures, while `replay` is set, hand back the
// picture of the rectangle captured last instead of capturing again: what a
// reading costs without its capture. The buffers are swapped, not copied.
class LastCaptureDesktop final : public ForwardingDesktop {
  public:
    using ForwardingDesktop::ForwardingDesktop;

    bool capture(Rect r, RgbImage& out) override {
        if (replay && r == last_ && !kept_.empty()) {
            std::swap(out, kept_);
            if (kept_.empty()) {
                kept_ = out;
            }
            return true;
        }
        if (!real().capture(r, out)) {
            return false;
        }
        last_ = r;
        kept_ = out;
        return true;
    }

    bool replay = false;

  private:
    Rect last_;
    RgbImage kept_;
};

} // namespace tess::platform
