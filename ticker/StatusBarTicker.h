#pragma once

#include "common/Colour.h"
#include "common/WindowHandle.h"
#include "platform/Web.h"
#include "ticker/TickerItem.h"
#include "ticker/TickerStrip.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tess {

// Why the ticker stopped, in the order in which they can happen.
namespace tickerError {
inline constexpr std::string_view kDownload = "Failed to download ticker file";
inline constexpr std::string_view kEmpty = "Ticker file is empty";
inline constexpr std::string_view kNoControl = "Wrong resource ID or window handle";
inline constexpr std::string_view kNoControlRect = "Failed to get size of the status bar";
inline constexpr std::string_view kNoWindow = "Failed to create ticker window";
// Neither of these ends more than the ticker.
inline constexpr std::string_view kNoThread = "Failed to start ticker thread";
inline constexpr std::string_view kInternal = "Ticker stopped by an internal error";
} // namespace tickerError

// The news ticker: on a thread of its own it fetches the ticker file, picks
// the announcements that are current, and scrolls them across a strip over
// the main window's status area until none is current any more.
class StatusBarTicker {
  public:
    // Milliseconds between two paints, and between two recompositions.
    static constexpr std::uint32_t kPaintPeriodMs = 150;
    static constexpr std::uint32_t kComposePeriodMs = 1000;

    StatusBarTicker() = default;
    // Stops the thread and waits for it, so that it never runs on into a
    // ticker or a platform that is gone.
    virtual ~StatusBarTicker();

    StatusBarTicker(const StatusBarTicker&) = delete;
    StatusBarTicker& operator=(const StatusBarTicker&) = delete;

    void init(WindowHandle parentWindow, std::int32_t controlId, std::string url,
              std::vector<std::string> keywords, Rgb textColour, Rgb backgroundColour);
    // Where the announcements show; without a strip the run ends at once.
    // Set before start; the strip must outlive the thread (see stop).
    void setStrip(TickerStrip* strip) { strip_ = strip; }

    // Runs `run` on the ticker's own thread; a second call does nothing.
    // False when no thread could be started: the ticker is then off, with
    // its reason in lastError, and the program goes on.
    bool start();

    // How start makes its thread; replaceable so that tests can refuse one.
    using ThreadStarter = std::function<std::thread(std::function<void()>)>;
    void setThreadStarter(ThreadStarter starter) { startThread_ = std::move(starter); }
    // The thread's body: fetch, parse, show, scroll, until no item is current.
    void run();
    // Asks the thread to end (the strip is removed) and waits for it. A fetch
    // in progress is cancelled: a server that never answers cannot hold up
    // the program's end.
    void stop();
    // Waits until the thread has ended by itself.
    void join();

    // Fills `items` from the ticker file's content, in file order. False when
    // a date-time line could not be read; the items before it stay.
    static bool parseTickerFile(std::string_view content, std::vector<TickerItem>& items);
    // The text the strip shows now: the current items, joined by " ... ".
    std::string composeText(const std::vector<TickerItem>& items, std::int32_t elapsed) const;

    // Empty, or why the ticker stopped. Safe to read from any thread.
    std::string lastError() const;

    WindowHandle parentWindow() const { return parentWindow_; }
    std::int32_t controlId() const { return controlId_; }
    const std::string& url() const { return url_; }
    const std::vector<std::string>& keywords() const { return keywords_; }
    Rgb textColour() const { return textColour_; }
    Rgb backgroundColour() const { return backgroundColour_; }

  private:
    void fail(std::string_view reason);
    void showItems(const std::vector<TickerItem>& items, TickerStrip& strip);

    WindowHandle parentWindow_ = kNoWindow;
    std::int32_t controlId_ = 0;
    std::string url_;
    std::vector<std::string> keywords_;
    Rgb textColour_;
    Rgb backgroundColour_;

    mutable std::mutex errorMutex_;
    std::string lastError_;

    TickerStrip* strip_ = nullptr;
    ThreadStarter startThread_ = [](std::function<void()> body) {
        return std::thread(std::move(body));
    };
    std::atomic<bool> stopRequested_{false};
    // Made afresh by each start, before its thread runs.
    std::unique_ptr<platform::FetchCancel> fetchCancel_ = std::make_unique<platform::FetchCancel>();
    std::thread thread_;
};

} // namespace tess
