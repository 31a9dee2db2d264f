#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <windows.h>

namespace tess::test {

// A top-level window of the test's own, filled with one colour, that
// records the mouse presses it receives (client coordinates). Messages are
// handled whenever the test pumps them.
class TestWindow {
  public:
    TestWindow(const std::string& title, RECT outer, COLORREF colour);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    // A child control of its own class, at `rect` in client coordinates.
    HWND addChild(const std::string& title, RECT rect, COLORREF colour);
    const std::vector<POINT>& presses() const { return presses_; }

    // Dispatches pending messages for about `milliseconds`.
    static void pump(unsigned milliseconds);
    static const char* className() { return "TessTestWindow"; }

  private:
    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l);

    HWND hwnd_ = nullptr;
    HBRUSH brush_ = nullptr;
    std::vector<HBRUSH> childBrushes_;
    std::vector<POINT> presses_;
};

} // namespace tess::test
