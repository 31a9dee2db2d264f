#pragma once

#include "common/Lcg.h"
#include "platform/Platform.h"
#include "platform/WindowsWindowClasses.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Test doubles for the platform seam: a desktop of plain window records with
// a screen picture to capture from, an input device that records what it is
// asked to do, a virtual clock that only moves when something sleeps, a
// window host that records timers, and canned downloads. Everything is public
// so a test can set the scene and read what happened.
namespace tess::platform::fake {

struct FakeWindow {
    WindowHandle handle = kNoWindow;
    WindowHandle parent = kNoWindow;
    std::string className;
    std::string title;
    Rect rect;         // outer rectangle, screen coordinates
    Point clientInset; // client origin relative to rect's top-left
    bool visible = true;
    bool minimised = false;
};

class FakeDesktop final : public Desktop {
  public:
    FakeDesktop();

    // Adds a window in front of every other window of its level.
    FakeWindow& add(FakeWindow window);
    void remove(WindowHandle window);
    FakeWindow* find(WindowHandle window);
    const FakeWindow* find(WindowHandle window) const;
    void bringToFront(WindowHandle window);

    std::vector<WindowHandle> topLevelWindows() const override;
    std::vector<WindowHandle> descendants(WindowHandle window) const override;
    bool exists(WindowHandle window) const override;
    bool isVisible(WindowHandle window) const override;
    bool isMinimised(WindowHandle window) const override;
    std::string title(WindowHandle window) const override;
    std::string className(WindowHandle window) const override;
    Rect outerRect(WindowHandle window) const override;
    Point clientOrigin(WindowHandle window) const override;
    WindowHandle parent(WindowHandle window) const override;
    WindowHandle desktopWindow() const override { return kDesktop; }
    WindowHandle foregroundWindow() const override { return foreground; }
    bool setForegroundWindow(WindowHandle window) override;
    WindowHandle windowAt(Point screen) const override;
    bool moveWindow(WindowHandle window, Rect outer, bool repaint) override;
    bool capture(Rect screenRect, RgbImage& out) override;
    bool capturesExactColours() const override { return exactColours; }
    std::vector<std::string> excludedWindowClasses() const override { return excludedClasses; }
    std::vector<std::string> browserWindowClasses() const override { return browserClasses; }
    std::vector<HostedBrowserFrame> hostedBrowserFrames() const override { return hostedBrowsers; }

    static constexpr WindowHandle kDesktop = 1;

    // The class-name lists it reports: a Windows desktop's unless a test
    // changes them.
    std::vector<std::string> excludedClasses = windowsExcludedWindowClasses();
    std::vector<std::string> browserClasses = windowsBrowserWindowClasses();
    std::vector<HostedBrowserFrame> hostedBrowsers = windowsHostedBrowserFrames();

    RgbImage screen{1920, 1080}; // what capture() copies from
    bool exactColours = true;    // false: a 16-bit desktop
    WindowHandle foreground = kNoWindow;
    std::vector<WindowHandle> zOrder; // every window, front to back
    std::map<WindowHandle, FakeWindow> windows;
    std::int32_t captureCount = 0;

  private:
    WindowHandle nextHandle_ = 100;
};

struct InputEvent {
    enum class Kind { Move, ButtonDown, ButtonUp, KeyDown, KeyUp };
    Kind kind = Kind::Move;
    Point position; // the cursor after the event
    MouseButton button = MouseButton::Left;
    Key key = Key::Control;
    Tick tick = 0; // the clock when it happened

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

class FakeClock;

class FakeInput final : public Input {
  public:
    explicit FakeInput(const FakeClock& clock) : clock_(clock) {}

    std::uint32_t moveCursorAbsolute(Point screen) override;
    std::uint32_t buttonDown(MouseButton button) override;
    std::uint32_t buttonUp(MouseButton button) override;
    std::uint32_t keyDown(Key key) override;
    std::uint32_t keyUp(Key key) override;
    Point cursorPosition() const override { return cursor; }
    bool isKeyDown(Key key) const override;
    bool buttonsSwapped() const override { return swapped; }
    Size screenSize() const override { return screen; }
    std::uint32_t dpi() const override { return dotsPerInch; }

    std::vector<InputEvent> events;
    Point cursor;
    bool swapped = false;
    Size screen{1920, 1080};
    std::uint32_t dotsPerInch = 96;
    std::vector<Key> keysHeld; // what isKeyDown reports as down
    // Moves (counted from 0) after which the pointer goes back where it was,
    // as a late crossing report from another program puts it under wine.
    std::set<std::size_t> movesPulledBack;

  private:
    void record(InputEvent event);
    const FakeClock& clock_;
    std::size_t movesMade_ = 0;
};

class FakeClock final : public Clock {
  public:
    Tick tickCount() const override { return now; }
    void sleep(std::uint32_t milliseconds) override;
    LocalDateTime localNow() const override { return dateTime; }

    Tick now = 0;
    std::vector<std::uint32_t> sleeps; // every sleep, in order
    LocalDateTime dateTime;
    // Runs after every sleep; lets a test act "while" the code waits.
    std::function<void()> onSleep;
};

class FakeWindowHost final : public WindowHost {
  public:
    void setTimerHandler(TimerHandler handler) override { timerHandler = std::move(handler); }
    void armTimer(TimerId id, std::uint32_t milliseconds) override { timers[id] = milliseconds; }
    void killTimer(TimerId id) override { timers.erase(id); }
    void pumpMessages() override;
    void requestRepaint() override { ++repaintRequests; }
    bool openUrl(const std::string& url) override;
    bool playSound(const std::string& path) override;

    // The main window as plain values: nothing is drawn or moved anywhere.
    WindowHandle mainWindow() const override { return window; }
    Size clientSize() const override { return client; }
    Rect windowRect() const override { return outer; }
    void setWindowRect(Rect r) override { outer = r; }
    void setAlwaysOnTop(bool onTop) override { alwaysOnTop = onTop; }
    void showWindow(ShowMode mode) override { shows.push_back(mode); }
    bool isMinimised() const override {
        return !shows.empty() && shows.back() == ShowMode::Minimise;
    }
    bool isShown() const override { return shows.empty() || shows.back() != ShowMode::Hide; }
    void bringToForeground() override { ++foregroundRequests; }
    bool hasActiveWindow() const override { return active; }
    void closeMainWindow() override { closed = true; }
    WindowHandle controlWindow(ControlId) const override { return kNoWindow; }
    Rect controlRect(ControlId id) const override;
    void placeControl(ControlId id, Rect rect) override { controls[id].rect = rect; }
    void showControl(ControlId id, bool shown) override { controls[id].shown = shown; }
    void enableControl(ControlId id, bool enabled) override { controls[id].enabled = enabled; }
    bool isControlEnabled(ControlId id) const override;
    void setControlText(ControlId id, const std::string& text) override {
        controls[id].text = text;
    }
    std::string controlText(ControlId id) const override;
    void setCapture(ControlId id) override { capture = id; }
    void releaseCapture() override { capture = 0; }
    ControlId captureHolder() const override { return capture; }
    void setCursor(CursorShape shape) override { cursor = shape; }
    bool addTrayIcon(const TrayIcon& icon) override;
    bool removeTrayIcon(std::uint32_t id) override;
    std::int32_t trackPopupMenu(std::int32_t, Point) override { return menuAnswer; }
    std::int32_t runModalDialog(std::int32_t) override { return dialogAnswer; }
    bool raiseModalDialog(std::int32_t) override { return false; }
    std::string chooseFileToOpen(const std::string&, const std::string&) override {
        return fileChoice;
    }
    WindowHandle createPlainWindow(const std::string&, const std::string&, Size) override {
        return kNoWindow;
    }
    void destroyPlainWindow(WindowHandle) override {}
    Size screenDpi() const override { return dpi; }

    struct Control {
        Rect rect;
        bool shown = true;
        bool enabled = true;
        std::string text;
    };

    WindowHandle window = kNoWindow;
    Size client{227, 328};
    Rect outer;
    bool alwaysOnTop = false;
    std::vector<ShowMode> shows;
    std::int32_t foregroundRequests = 0;
    bool active = true;
    bool closed = false;
    std::map<ControlId, Control> controls;
    ControlId capture = 0;
    CursorShape cursor = CursorShape::Arrow;
    std::optional<TrayIcon> tray;
    std::int32_t menuAnswer = 0;
    std::int32_t dialogAnswer = 2;
    std::string fileChoice;
    Size dpi{96, 96};
    TimerHandler timerHandler;
    std::map<TimerId, std::uint32_t> timers; // armed timers and their delays
    std::int32_t pumpCount = 0;
    std::int32_t repaintRequests = 0;
    std::function<void()> onPump;
    std::vector<std::string> openedUrls;
    std::vector<std::string> playedSounds;
};

class FakeProcess final : public Process {
  public:
    std::string executablePath() const override { return executable; }
    std::int32_t random() override { return rng.next(); }
    void seedRandom(std::uint32_t seed) override { rng.seed(seed); }

    std::string executable = "/opt/tessarine/tessarine";
    Lcg rng;
};

class FakeWeb final : public Web {
  public:
    using Web::fetch;
    // Answers at once: there is nothing to cancel.
    Download fetch(const std::string& url, FetchCancel& cancel) override;

    std::map<std::string, Download> responses; // by address; others fail
    std::vector<std::string> requests;
};

// All six fakes, wired together and installable as one platform.
struct FakePlatform {
    FakePlatform();

    FakeDesktop desktop;
    FakeClock clock;
    FakeInput input{clock};
    FakeWindowHost host;
    FakeProcess process;
    FakeWeb web;
    Platform platform{desktop, input, clock, host, process, web};
};

} // namespace tess::platform::fake
