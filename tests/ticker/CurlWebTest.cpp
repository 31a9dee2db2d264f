/*
 * Checks the curl downloader against real sockets. A test starts a LoopbackHttpServer whose
 * handler scripts the reply, or holds it back, then fetches from that server's URL and looks at
 * the Download: ok, body and error text, plus the request heads the server logged. A failed fetch
 * has to leave the body empty. Handlers that wait watch the stopping flag, because the server's
 * destructor joins its thread. Two tests put CurlWeb into an otherwise fake platform and drive a
 * StatusBarTicker through it.
 */
#include "platform/curl/CurlWeb.h"

#include "LoopbackHttpServer.h"
#include "platform/fake/FakePlatform.h"
#include "ticker/StatusBarTicker.h"
#include "ticker/TickerSetup.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace tess::platform {
namespace {

using test::LoopbackHttpServer;
using namespace std::chrono_literals;

// Every test talks to its own server on 127.0.0.1, never through a proxy.
CurlWebOptions loopback() {
    CurlWebOptions options;
    options.proxyFromEnvironment = false;
    return options;
}

// Sends a complete reply with its Content-Length. The result of sendAll is ignored, because a
// client may hang up before it has taken the whole body.
void answer(int socket, const std::string& status, const std::string& body) {
    LoopbackHttpServer::sendAll(socket, LoopbackHttpServer::response(status, body));
}

TEST(CurlWeb, FetchesAWholeFileAndAsksForAFreshCopy) {
    std::string body = "7/1/2019 9:00\r\n7/31/2019 9:00\r\n5\r\nALL\r\nhello";
    // A string built from one literal would end at the first NUL, so the NUL and the rest are
    // added apart. The comparison then shows that the body is kept by length, with its CRLF breaks
    // unchanged.
    body.push_back('\0');
    body.append("after the NUL");
    // The handler refers to body, so body has to be declared before the server: the server is
    // destroyed first and joins its thread while body still exists.
    LoopbackHttpServer server(
        [&](const std::string&, int socket, const auto&) { answer(socket, "200 OK", body); });
    const Download got = CurlWeb(loopback()).fetch(server.url("/tickertext/ticker.txt"));
    ASSERT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.body, body);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("GET /tickertext/ticker.txt HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(requests[0].find("\r\nCache-Control: no-cache\r\n"), std::string::npos);
    EXPECT_NE(requests[0].find("\r\nPragma: no-cache\r\n"), std::string::npos);
}

TEST(CurlWeb, AnErrorStatusIsAFailureWithoutBody) {
    // 304 is not an error status, yet it brings no new file, so it counts as a failure like the
    // other two.
    for (const char* status : {"404 Not Found", "500 Internal Server Error", "304 Not Modified"}) {
        LoopbackHttpServer server([&](const std::string&, int socket, const auto&) {
            answer(socket, status, "<html>error page</html>");
        });
        const Download got = CurlWeb(loopback()).fetch(server.url("/tickertext/ticker.txt"));
        EXPECT_FALSE(got.ok) << status;
        EXPECT_TRUE(got.body.empty()) << status;
        // The first three characters are the code, so "404 Not Found" needs an error text with 404
        // in it.
        EXPECT_NE(got.error.find(std::string(status).substr(0, 3)), std::string::npos) << got.error;
    }
}

TEST(CurlWeb, AServerThatNeverAnswersRunsIntoTheTimeout) {
    LoopbackHttpServer server([](const std::string&, int, const std::atomic<bool>& stopping) {
        while (!stopping) {
            std::this_thread::sleep_for(10ms);
        }
    });
    CurlWebOptions options = loopback();
    options.totalTimeout = 800ms;
    const auto began = std::chrono::steady_clock::now();
    const Download got = CurlWeb(options).fetch(server.url("/ticker.txt"));
    const auto took = std::chrono::steady_clock::now() - began;
    EXPECT_FALSE(got.ok);
    EXPECT_TRUE(got.body.empty());
    EXPECT_NE(got.error.find("timed out"), std::string::npos) << got.error;
    // Without the limit this would wait for ever; the bound is loose on purpose.
    EXPECT_LT(took, 10s);
}

// A server that takes the connection and the request, then says nothing.
void sayNothing(const std::string&, int, const std::atomic<bool>& stopping) {
    while (!stopping) {
        std::this_thread::sleep_for(10ms);
    }
}

// Polls for up to 1000 rounds of 5 ms, about five seconds, and gives up silently, so callers check
// the count themselves. The server logs a request after it has accepted the connection, so by then
// the fetch has got past connecting.
void waitForARequest(const LoopbackHttpServer& server) {
    for (int i = 0; i < 1000 && server.requests().empty(); ++i) {
        std::this_thread::sleep_for(5ms);
    }
}

TEST(CurlWeb, ACancelEndsAFetchAtOnceWhereverItWaits) {
    LoopbackHttpServer server(sayNothing);
    CurlWebOptions options = loopback();
    options.totalTimeout = 60s;
    CurlWeb web(options);
    {
        // Both are shared with the thread by reference, so they are declared before it, and got is
        // read only after join().
        FetchCancel cancel;
        Download got;
        std::thread fetching([&] { got = web.fetch(server.url("/ticker.txt"), cancel); });
        waitForARequest(server);
        // EXPECT rather than ASSERT: an ASSERT would leave the function while the thread is still
        // joinable, and destroying a joinable std::thread ends the program.
        EXPECT_EQ(server.requests().size(), 1u);
        const auto began = std::chrono::steady_clock::now();
        cancel.cancel();
        fetching.join();
        const auto took = std::chrono::steady_clock::now() - began;
        EXPECT_FALSE(got.ok);
        EXPECT_EQ(got.error, "cancelled");
        // Far below the minute the server could hold it; loose on purpose.
        EXPECT_LT(took, 5s);
    }
    // Cancelled before it starts: nothing is asked.
    FetchCancel cancelled;
    cancelled.cancel();
    const Download got = web.fetch(server.url("/ticker.txt"), cancelled);
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(server.requests().size(), 1u);
}

// The program's end stops the ticker: a download from a server that never
// answers must not hold it up for the download's whole time limit.
TEST(CurlWeb, StoppingTheTickerCancelsItsDownload) {
    LoopbackHttpServer server(sayNothing);
    fake::FakePlatform fake;
    CurlWebOptions options = loopback();
    options.totalTimeout = 60s;
    CurlWeb web(options);
    Platform platform{fake.desktop, fake.input, fake.clock, fake.host, fake.process, web};
    // The ticker gets no platform argument and uses the installed one. So the install comes before
    // start(), and the ticker, declared later, is destroyed before the install ends.
    ScopedInstall install(platform);
    StatusBarTicker ticker;
    ticker.init(1, kTickerControlId, server.url("/tickertext/ticker.txt"), tickerKeywords(),
                kTickerTextColour, kTickerBackgroundColour);
    ASSERT_TRUE(ticker.start());
    // The stop must come while the fetch is waiting; an earlier one would not show that a running
    // download is cut off.
    waitForARequest(server);
    ASSERT_EQ(server.requests().size(), 1u);
    const auto began = std::chrono::steady_clock::now();
    ticker.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - began, 5s);
}

TEST(CurlWeb, AnEndlessBodyStopsAtTheSizeCap) {
    LoopbackHttpServer server(
        [](const std::string&, int socket, const std::atomic<bool>& stopping) {
            // No Content-Length is sent, so the client cannot refuse the body from its head and
            // has to count the bytes as they arrive.
            LoopbackHttpServer::sendAll(socket, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            const std::string chunk(64 * 1024, 'x');
            for (int i = 0; i < 4096 && !stopping; ++i) { // 256 MiB at most
                if (!LoopbackHttpServer::sendAll(socket, chunk)) {
                    return;
                }
            }
        });
    const CurlWebOptions options = loopback();
    // The test relies on the default cap of 1 MiB, which is 16 chunks of 64 KiB; the 17th goes
    // over it. The error text checked below carries the same number, 1048576.
    ASSERT_EQ(options.maxBytes, 1024u * 1024u);
    const Download got = CurlWeb(options).fetch(server.url("/ticker.txt"));
    EXPECT_FALSE(got.ok);
    EXPECT_TRUE(got.body.empty());
    EXPECT_NE(got.error.find("larger than 1048576 bytes"), std::string::npos) << got.error;
}

TEST(CurlWeb, TheCapHoldsForDeclaredAndUndeclaredLengths) {
    struct Case {
        std::size_t size;
        bool declared;
        bool ok;
    };
    // The cap is inclusive: with maxBytes at 1000, a body of 1000 bytes passes and one of 1001
    // fails, whether or not its length was announced.
    for (const Case c : {Case{1000, true, true}, Case{1001, true, false}, Case{1000, false, true},
                         Case{1001, false, false}}) {
        const std::string body(c.size, 'a');
        LoopbackHttpServer server([&](const std::string&, int socket, const auto&) {
            if (c.declared) {
                answer(socket, "200 OK", body);
            } else {
                LoopbackHttpServer::sendAll(socket,
                                            "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body);
            }
        });
        CurlWebOptions options = loopback();
        options.maxBytes = 1000;
        const Download got = CurlWeb(options).fetch(server.url("/t"));
        EXPECT_EQ(got.ok, c.ok) << c.size << (c.declared ? " declared" : " undeclared");
        EXPECT_EQ(got.body.size(), c.ok ? c.size : 0u);
    }
}

TEST(CurlWeb, OnlyHttpAndHttpsAreFetched) {
    CurlWeb web(loopback());
    // libcurl can speak file, ftp and dict when built with them, so the limit to HTTP has to come
    // from the downloader.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/ticker.txt",
                            "dict://127.0.0.1/x", "127.0.0.1:1/no-scheme", ""}) {
        const Download got = web.fetch(url);
        EXPECT_FALSE(got.ok) << url;
        EXPECT_TRUE(got.body.empty()) << url;
    }

    // Nor by way of a redirect.
    LoopbackHttpServer server([](const std::string&, int socket, const auto&) {
        // libcurl keeps the protocols allowed for redirects apart from those for the first
        // address, so the loop above does not cover this case.
        LoopbackHttpServer::sendAll(socket, "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\n"
                                            "Content-Length: 0\r\nConnection: close\r\n\r\n");
    });
    const Download got = web.fetch(server.url("/t"));
    EXPECT_FALSE(got.ok);
    EXPECT_TRUE(got.body.empty());
}

TEST(CurlWeb, FollowsAnHttpRedirect) {
    LoopbackHttpServer server([](const std::string& request, int socket, const auto&) {
        // The space after the path makes this match /old alone. The Location is relative, so the
        // client has to resolve it against the first address and connect again, as the old
        // connection closes.
        if (request.rfind("GET /old ", 0) == 0) {
            LoopbackHttpServer::sendAll(socket, "HTTP/1.1 301 Moved\r\nLocation: /new\r\n"
                                                "Content-Length: 0\r\nConnection: close\r\n\r\n");
        } else {
            answer(socket, "200 OK", "moved here");
        }
    });
    const Download got = CurlWeb(loopback()).fetch(server.url("/old"));
    ASSERT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.body, "moved here");
}

TEST(CurlWeb, NobodyListeningFailsAtOnce) {
    std::string url;
    {
        // This server exists only to obtain a port number that nothing listens on afterwards; its
        // handler is not expected to run.
        LoopbackHttpServer server([](const std::string&, int, const auto&) {});
        url = server.url("/t");
    } // the port is closed again
    const Download got = CurlWeb(loopback()).fetch(url);
    EXPECT_FALSE(got.ok);
    EXPECT_FALSE(got.error.empty());
}

// The ticker on the real download: what the server says decides how far the
// run gets (without a strip it stops right after a good file is parsed).
TEST(CurlWeb, TheTickerFetchesThroughIt) {
    struct Case {
        const char* status;
        const char* body;
        std::string_view error;
    };
    // An empty body sent with 200 counts as a file without items, while one sent with 404 counts
    // as a failed download.
    for (const Case c :
         {Case{"200 OK", "7/1/2019 9:00\n7/2/2019 9:00\n5\nALL\nhi\n", tickerError::kNoControl},
          Case{"200 OK", "", tickerError::kEmpty},
          Case{"404 Not Found", "", tickerError::kDownload}}) {
        LoopbackHttpServer server(
            [&](const std::string&, int socket, const auto&) { answer(socket, c.status, c.body); });
        fake::FakePlatform fake;
        CurlWeb web(loopback());
        Platform platform{fake.desktop, fake.input, fake.clock, fake.host, fake.process, web};
        ScopedInstall install(platform);
        StatusBarTicker ticker;
        ticker.init(1, kTickerControlId, server.url("/tickertext/ticker.txt"), tickerKeywords(),
                    kTickerTextColour, kTickerBackgroundColour);
        ticker.start();
        ticker.join();
        EXPECT_EQ(ticker.lastError(), c.error) << c.status << " " << c.body;
    }
}

} // namespace
} // namespace tess::platform
