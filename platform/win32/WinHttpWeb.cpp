#include "platform/win32/WinHttpWeb.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <windows.h>
// The headers below need the types of <windows.h>.
#include <winhttp.h>

namespace tess::platform::win32 {

namespace {

using Clock = std::chrono::steady_clock;

struct InternetDeleter {
    void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
using Handle = std::unique_ptr<void, InternetDeleter>;

Download failure(std::string why) {
    return {false, {}, std::move(why)};
}

// The request's handle, closed once: by the fetch when it is done, or by a
// cancel from another thread, which is how WinHTTP ends a synchronous wait
// in it at once (the waiting call fails). A closed handle reads as null, so
// the fetch never uses a value the system may have handed out again.
class RequestHandle {
  public:
    RequestHandle() = default;
    ~RequestHandle() { close(); }
    RequestHandle(const RequestHandle&) = delete;
    RequestHandle& operator=(const RequestHandle&) = delete;

    // Takes `handle` over, unless a cancel came first: it is then closed at
    // once.
    void adopt(HINTERNET handle) {
        handle_ = handle;
        if (closed_) {
            close();
        }
    }
    HINTERNET get() const { return handle_.load(); }
    void close() {
        closed_ = true;
        if (HINTERNET handle = handle_.exchange(nullptr)) {
            WinHttpCloseHandle(handle);
        }
    }
    bool closed() const { return closed_; }

  private:
    std::atomic<HINTERNET> handle_{nullptr};
    std::atomic<bool> closed_{false};
};

// One download, shared by the thread that runs it and the caller that waits
// for it.
struct Transfer {
    RequestHandle request;
    std::mutex mutex;
    std::condition_variable changed;
    bool finished = false;
    bool cancelled = false;
    Download result;
};

std::string describeError(DWORD code) {
    switch (code) {
    case ERROR_WINHTTP_TIMEOUT:
        return "the server did not answer in time";
    case ERROR_WINHTTP_CANNOT_CONNECT:
        return "cannot connect to the server";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
        return "the server's name is unknown";
    case ERROR_WINHTTP_REDIRECT_FAILED:
        return "a redirect went somewhere it may not";
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
    case ERROR_WINHTTP_INVALID_URL:
        return "not an http or https address";
    default:
        return "the download failed (error " + std::to_string(code) + ")";
    }
}

std::wstring widen(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) {
        MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    }
    return wide;
}

// Milliseconds left before `deadline`, at least 1 (0 would mean "no
// limit" to WinHTTP).
int remaining(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(left < 1 ? 1 : left);
}

void limitWaits(HINTERNET request, Clock::time_point deadline) {
    DWORD ms = static_cast<DWORD>(remaining(deadline));
    WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_TIMEOUT, &ms, sizeof ms);
    WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &ms, sizeof ms);
    WinHttpSetOption(request, WINHTTP_OPTION_SEND_TIMEOUT, &ms, sizeof ms);
}

Download fetchOnce(const std::string& url, const WinHttpWebOptions& options, Transfer& transfer) {
    const Clock::time_point deadline = Clock::now() + options.totalTimeout;
    const std::wstring wideUrl = widen(url);
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    wchar_t host[256] = {};
    wchar_t path[2048] = {};
    parts.lpszHostName = host;
    parts.dwHostNameLength = 256;
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = 2048;
    wchar_t extra[2048] = {};
    parts.lpszExtraInfo = extra;
    parts.dwExtraInfoLength = 2048;
    if (wideUrl.empty() || !WinHttpCrackUrl(wideUrl.c_str(), 0, 0, &parts) ||
        (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)) {
        return failure("not an http or https address: " + url);
    }
    const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;

    Handle session(WinHttpOpen(L"Tessarine",
                               options.systemProxy ? WINHTTP_ACCESS_TYPE_DEFAULT_PROXY
                                                   : WINHTTP_ACCESS_TYPE_NO_PROXY,
                               WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) {
        return failure("cannot start a download");
    }
    const int connectMs = static_cast<int>(options.connectTimeout.count());
    const int totalMs = static_cast<int>(options.totalTimeout.count());
    WinHttpSetTimeouts(session.get(), connectMs, connectMs, totalMs, totalMs);
    DWORD redirects = options.maxRedirects;
    WinHttpSetOption(session.get(), WINHTTP_OPTION_MAX_HTTP_AUTOMATIC_REDIRECTS, &redirects,
                     sizeof redirects);
    DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP;
    WinHttpSetOption(session.get(), WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy);

    Handle connection(WinHttpConnect(session.get(), host, parts.nPort, 0));
    if (!connection) {
        return failure(describeError(GetLastError()));
    }
    const std::wstring target = std::wstring(path) + extra;
    RequestHandle& request = transfer.request;
    request.adopt(WinHttpOpenRequest(connection.get(), L"GET", target.c_str(), nullptr,
                                     WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                     WINHTTP_FLAG_REFRESH | (secure ? WINHTTP_FLAG_SECURE : 0u)));
    if (request.get() == nullptr) {
        return request.closed() ? failure("cancelled") : failure(describeError(GetLastError()));
    }
    auto failed = [&request](DWORD code) {
        return request.closed() ? failure("cancelled") : failure(describeError(code));
    };
    limitWaits(request.get(), deadline);
    const wchar_t* headers = L"Cache-Control: no-cache\r\nPragma: no-cache\r\n";
    if (!WinHttpSendRequest(request.get(), headers, static_cast<DWORD>(-1L),
                            WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !WinHttpReceiveResponse(request.get(), nullptr)) {
        return failed(GetLastError());
    }

    DWORD status = 0;
    DWORD statusSize = sizeof status;
    if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &statusSize,
                             WINHTTP_NO_HEADER_INDEX)) {
        return request.closed() ? failure("cancelled")
                                : failure("the server's answer cannot be read");
    }
    if (status < 200 || status > 299) {
        return failure("the server answered " + std::to_string(status));
    }
    // A declared length above the cap fails before anything is read.
    DWORD declared = 0;
    DWORD declaredSize = sizeof declared;
    if (WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_CONTENT_LENGTH | WINHTTP_QUERY_FLAG_NUMBER,
                            WINHTTP_HEADER_NAME_BY_INDEX, &declared, &declaredSize,
                            WINHTTP_NO_HEADER_INDEX) &&
        declared > options.maxBytes) {
        return failure("the file is larger than " + std::to_string(options.maxBytes) + " bytes");
    }

    std::string body;
    char buffer[16384];
    for (;;) {
        if (Clock::now() >= deadline) {
            return failure("the server did not answer in time");
        }
        limitWaits(request.get(), deadline);
        DWORD got = 0;
        if (!WinHttpReadData(request.get(), buffer, sizeof buffer, &got)) {
            return failed(GetLastError());
        }
        if (got == 0) {
            break;
        }
        if (body.size() + got > options.maxBytes) {
            return failure("the file is larger than " + std::to_string(options.maxBytes) +
                           " bytes");
        }
        body.append(buffer, got);
    }
    return {true, std::move(body), {}};
}

} // namespace

// The download runs on a thread of its own that holds nothing but the
// Transfer. A cancel closes the request's handle, which on Windows ends a
// wait in it at once; wine's WinHTTP keeps waiting until the time limit, so
// the caller does not wait for the thread: it goes on at once, and the
// thread ends by itself later (or with the process).
Download WinHttpWeb::fetch(const std::string& url, FetchCancel& cancel) {
    if (cancel.cancelled()) {
        return failure("cancelled");
    }
    auto transfer = std::make_shared<Transfer>();
    std::thread worker;
    try {
        worker = std::thread([transfer, url, options = options_] {
            Download result = fetchOnce(url, options, *transfer);
            const std::lock_guard lock(transfer->mutex);
            transfer->result = std::move(result);
            transfer->finished = true;
            transfer->changed.notify_all();
        });
    } catch (const std::system_error&) {
        return fetchOnce(url, options_, *transfer);
    }
    {
        const FetchCancel::Hook hook(cancel, [&transfer] {
            transfer->request.close();
            const std::lock_guard lock(transfer->mutex);
            transfer->cancelled = true;
            transfer->changed.notify_all();
        });
        std::unique_lock lock(transfer->mutex);
        transfer->changed.wait(lock, [&] { return transfer->finished || transfer->cancelled; });
        if (transfer->finished) {
            lock.unlock();
            worker.join();
            return std::move(transfer->result);
        }
    }
    worker.detach();
    return failure("cancelled");
}

} // namespace tess::platform::win32
