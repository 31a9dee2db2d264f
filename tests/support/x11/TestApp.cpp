/*
 * Acts as a separate X client whose windows a test can create and change. It owns one display
 * connection, and connected() must hold before the window calls, which use it unchecked.
 * createWindow sets properties and background before mapping, then polls managed until the window
 * is framed and has stopped moving. The other methods that change windows end with XSync, so the
 * server has processed their requests before the test looks through another connection.
 */
#include "TestApp.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace tess::test {

TestApp::TestApp(const std::string& displayName) : dpy_(XOpenDisplay(displayName.c_str())) {}

TestApp::~TestApp() {
    if (dpy_ != nullptr) {
        XCloseDisplay(dpy_);
    }
}

// Packs the channels as 0xRRGGBB: {128, 128, 128} becomes 0x808080.
unsigned long TestApp::pixel(Rgb c) const {
    // The test servers run at depth 24, red in the high byte.
    return (static_cast<unsigned long>(c.r) << 16) | (static_cast<unsigned long>(c.g) << 8) | c.b;
}

bool TestApp::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so it is checked at least once even with a
    // limit of zero.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// True once the window is viewable and carries _NET_FRAME_EXTENTS, the four border widths that a
// window manager sets on a window it frames. Without that property count is 0.
bool TestApp::managed(Window window) {
    XSync(dpy_, False);
    XWindowAttributes attrs{};
    if (!XGetWindowAttributes(dpy_, window, &attrs) || attrs.map_state != IsViewable) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom extents = XInternAtom(dpy_, "_NET_FRAME_EXTENTS", False);
    XGetWindowProperty(dpy_, window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                       &after, &data);
    if (data != nullptr) {
        XFree(data);
    }
    return count == 4;
}

Window TestApp::createWindow(const WindowSpec& spec) {
    const int screen = XDefaultScreen(dpy_);
    XSetWindowAttributes attrs{};
    attrs.background_pixel = pixel({128, 128, 128});
    attrs.event_mask = spec.eventMask;
    const Window w = XCreateWindow(
        dpy_, root(), spec.position.x, spec.position.y, static_cast<unsigned>(spec.size.width),
        static_cast<unsigned>(spec.size.height), 0, XDefaultDepth(dpy_, screen), InputOutput,
        XDefaultVisual(dpy_, screen), CWBackPixel | CWEventMask, &attrs);

    // XClassHint wants non-const pointers, hence the local copies; they need to last only until
    // XSetClassHint returns.
    std::string instance = spec.instance;
    std::string cls = spec.className;
    XClassHint hint{instance.data(), cls.data()};
    XSetClassHint(dpy_, w, &hint);
    if (!spec.wmName.empty()) {
        XChangeProperty(dpy_, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(spec.wmName.data()),
                        static_cast<int>(spec.wmName.size()));
    }
    if (!spec.netWmName.empty()) {
        XChangeProperty(dpy_, w, XInternAtom(dpy_, "_NET_WM_NAME", False),
                        XInternAtom(dpy_, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(spec.netWmName.data()),
                        static_cast<int>(spec.netWmName.size()));
    }
    // The user placed it: the window manager keeps the position.
    XSizeHints size{};
    size.flags = USPosition | USSize;
    size.x = spec.position.x;
    size.y = spec.position.y;
    size.width = spec.size.width;
    size.height = spec.size.height;
    XSetWMNormalHints(dpy_, w, &size);

    if (spec.pattern) {
        // The picture becomes the window's background pixmap, so the server repaints it after each
        // exposure and no Expose events need handling here.
        const Pixmap pixmap = XCreatePixmap(dpy_, w, static_cast<unsigned>(spec.size.width),
                                            static_cast<unsigned>(spec.size.height),
                                            static_cast<unsigned>(XDefaultDepth(dpy_, screen)));
        XImage* image = XCreateImage(dpy_, XDefaultVisual(dpy_, screen),
                                     static_cast<unsigned>(XDefaultDepth(dpy_, screen)), ZPixmap, 0,
                                     nullptr, static_cast<unsigned>(spec.size.width),
                                     static_cast<unsigned>(spec.size.height), 32, 0);
        // XDestroyImage frees this buffer along with the image, so it must come from the C
        // allocator. XCreateImage has worked out bytes_per_line: at 32 bits per pixel, a width of
        // 320 gives 1280.
        image->data =
            static_cast<char*>(std::calloc(static_cast<std::size_t>(image->bytes_per_line) *
                                               static_cast<std::size_t>(spec.size.height),
                                           1));
        for (std::int32_t y = 0; y < spec.size.height; ++y) {
            for (std::int32_t x = 0; x < spec.size.width; ++x) {
                XPutPixel(image, x, y, pixel(spec.pattern(x, y)));
            }
        }
        const GC gc = XCreateGC(dpy_, pixmap, 0, nullptr);
        XPutImage(dpy_, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(spec.size.width),
                  static_cast<unsigned>(spec.size.height));
        XFreeGC(dpy_, gc);
        XDestroyImage(image);
        // The server keeps the pixmap alive as long as the window uses it, so our own reference
        // can be dropped right after.
        XSetWindowBackgroundPixmap(dpy_, w, pixmap);
        XFreePixmap(dpy_, pixmap);
    }
    XMapWindow(dpy_, w);
    // openbox frames a window first and places it afterwards: wait until it
    // is framed and has kept still for a while.
    int still = 0;
    Point last{-1, -1};
    const auto settled = [&] {
        if (!managed(w)) {
            return false;
        }
        int x = 0;
        int y = 0;
        Window child = None;
        // Framing reparents the window, and its own x and y then count from the frame, so the
        // position is taken relative to the root.
        XTranslateCoordinates(dpy_, w, root(), 0, 0, &x, &y, &child);
        // Counts polls in a row that find the same place. Twenty matches, with 5 ms of sleep
        // before each, mean about 100 ms of rest; a move starts again at 0.
        still = (Point{x, y} == last) ? still + 1 : 0;
        last = {x, y};
        return still >= 20;
    };
    if (!waitUntil(settled)) {
        // A window that did not settle in time is removed, so that None leaves nothing on the
        // display.
        XDestroyWindow(dpy_, w);
        XSync(dpy_, False);
        return None;
    }
    return w;
}

// The window manager frames children of the root, not windows inside other windows, so XSync is
// enough here and there is no wait for settling.
Window TestApp::createChild(Window parent, Point position, Size size, Rgb colour) {
    const Window w =
        XCreateSimpleWindow(dpy_, parent, position.x, position.y, static_cast<unsigned>(size.width),
                            static_cast<unsigned>(size.height), 0, 0, pixel(colour));
    XMapWindow(dpy_, w);
    XSync(dpy_, False);
    return w;
}

void TestApp::destroy(Window window) {
    XDestroyWindow(dpy_, window);
    XSync(dpy_, False);
}

void TestApp::iconify(Window window) {
    // This only sends a request to the window manager. After XSync the server has it, but the
    // window may still be visible; a test that needs it hidden has to poll.
    XIconifyWindow(dpy_, window, XDefaultScreen(dpy_));
    XSync(dpy_, False);
}

void TestApp::paintRoot(Rgb colour) {
    XSetWindowBackground(dpy_, root(), pixel(colour));
    // A new background shows only where the window is repainted, so clearing it paints the colour
    // now.
    XClearWindow(dpy_, root());
    XSync(dpy_, False);
}

} // namespace tess::test
