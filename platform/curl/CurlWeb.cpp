#include "platform/curl/CurlWeb.h"

#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <optional>

namespace tess::platform {

namespace {

struct Sink {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t bytes = size * count;
    if (sink->body.size() + bytes > sink->maxBytes) {
        sink->tooLarge = true;
        return 0; // anything but `bytes` aborts the transfer
    }
    sink->body.append(data, bytes);
    return bytes;
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct MultiDeleter {
    void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

Download failure(std::string why) {
    return {false, {}, std::move(why)};
}

// The easy handle's transfer, driven by a multi handle so that a cancel from
// another thread can wake its wait at once (curl_multi_wakeup); an easy
// perform would only notice at its next progress call, up to a second later.
// Empty when cancelled.
std::optional<CURLcode> perform(CURL* easy, FetchCancel& cancel) {
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), easy) != CURLM_OK) {
        return CURLE_FAILED_INIT;
    }
    std::optional<CURLcode> result;
    {
        const FetchCancel::Hook hook(cancel, [m = multi.get()] { curl_multi_wakeup(m); });
        int running = 1;
        while (!cancel.cancelled()) {
            if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
            if (running == 0) {
                int left = 0;
                result = CURLE_FAILED_INIT;
                while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
                    if (message->msg == CURLMSG_DONE) {
                        result = message->data.result;
                    }
                }
                break;
            }
            // The transfer's own time limits still hold: curl shortens the
            // wait to the next of them.
            curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
        }
    }
    curl_multi_remove_handle(multi.get(), easy);
    return result;
}

} // namespace

CurlWeb::CurlWeb(CurlWebOptions options) : options_(options) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

Download CurlWeb::fetch(const std::string& url, FetchCancel& cancel) {
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) {
        return failure("cannot start a download");
    }
    CURL* h = easy.get();

    // Ask every cache on the way (proxies included) for a fresh copy.
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    std::unique_ptr<curl_slist, ListDeleter> headerList(headers);

    Sink sink;
    sink.maxBytes = options_.maxBytes;
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, options_.maxRedirects);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(h, CURLOPT_USERAGENT, "Tessarine");
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(options_.connectTimeout.count()));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.totalTimeout.count()));
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBytes));
    // Timeouts by signal do not mix with threads; the ticker fetches on its own.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    if (!options_.proxyFromEnvironment) {
        curl_easy_setopt(h, CURLOPT_PROXY, "");
    }

    const std::optional<CURLcode> performed = perform(h, cancel);
    if (!performed) {
        return failure("cancelled");
    }
    const CURLcode result = *performed;
    if (sink.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        return failure("the file is larger than " + std::to_string(options_.maxBytes) + " bytes");
    }
    if (result != CURLE_OK) {
        return failure(errorText[0] != '\0' ? errorText : curl_easy_strerror(result));
    }
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) {
        return failure("the server answered " + std::to_string(status));
    }
    return {true, std::move(sink.body), {}};
}

} // namespace tess::platform
