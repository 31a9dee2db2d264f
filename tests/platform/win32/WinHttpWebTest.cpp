/*
 * These tests run the WinHTTP download client against a small HTTP server started inside each test
 * on the loopback address. The server's handler decides what goes over the wire, and the test then
 * checks the returned Download: its ok flag, body and error text. Between them they cover a
 * byte-exact success, error statuses, a timeout, a cancel from another thread, the size cap,
 * refused schemes and a redirect. Handlers that hold a connection open poll a stopping flag so
 * that they can end.
 */
#include "platform/win32/WinHttpWeb.h"

#include "win32/WinsockHttpServer.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace tess::platform::win32 {
namespace {

using test::WinsockHttpServer;
using namespace std::chrono_literals;

// Every test talks to its own server on 127.0.0.1, never through a proxy.
WinHttpWebOptions loopback() {
    WinHttpWebOptions options;
    options.systemProxy = false;
    return options;
}

void answer(SOCKET socket, const std::string& status, const std::string& body) {
    WinsockHttpServer::sendAll(socket, WinsockHttpServer::response(status, body));
}

TEST(WinHttpWeb, FetchesAWholeFileAndAsksForAFreshCopy) {
    std::string body = "7/1/2019 9:00\r\n7/31/2019 9:00\r\n5\r\nALL\r\nhello";
    // The NUL goes in by push_back because a string built from a literal stops at its first NUL. A
    // client that treated the body as a C string would lose the text after it.
    body.push_back('\0');
    body.append("after the NUL");
    WinsockHttpServer server(
        [&](const std::string&, SOCKET socket, const auto&) { answer(socket, "200 OK", body); });
    const Download got = WinHttpWeb(loopback()).fetch(server.url("/tickertext/ticker.txt"));
    ASSERT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.body, body);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test on
    // the request line.
    EXPECT_EQ(requests[0].rfind("GET /tickertext/ticker.txt HTTP/1.1\r\n", 0), 0u) << requests[0];
    EXPECT_NE(requests[0].find("\r\nCache-Control: no-cache\r\n"), std::string::npos);
    EXPECT_NE(requests[0].find("\r\nPragma: no-cache\r\n"), std::string::npos);
}

TEST(WinHttpWeb, AnErrorStatusIsAFailureWithoutBody) {
    for (const char* status : {"404 Not Found", "500 Internal Server Error"}) {
        WinsockHttpServer server([&](const std::string&, SOCKET socket, const auto&) {
            answer(socket, status, "<html>error page</html>");
        });
        const Download got = WinHttpWeb(loopback()).fetch(server.url("/tickertext/ticker.txt"));
        EXPECT_FALSE(got.ok) << status;
        EXPECT_TRUE(got.body.empty()) << status;
        // The error text has to carry the numeric code, "404" or "500", which is the first three
        // characters of the status.
        EXPECT_NE(got.error.find(std::string(status).substr(0, 3)), std::string::npos) << got.error;
    }
}

TEST(WinHttpWeb, AServerThatNeverAnswersRunsIntoTheTimeout) {
    WinsockHttpServer server([](const std::string&, SOCKET, const std::atomic<bool>& stopping) {
        while (!stopping) {
            std::this_thread::sleep_for(10ms);
        }
    });
    WinHttpWebOptions options = loopback();
    options.totalTimeout = 800ms;
    const auto began = std::chrono::steady_clock::now();
    const Download got = WinHttpWeb(options).fetch(server.url("/ticker.txt"));
    const auto took = std::chrono::steady_clock::now() - began;
    EXPECT_FALSE(got.ok);
    EXPECT_TRUE(got.body.empty());
    // Without the limit this would wait for ever; the bound is loose on purpose.
    EXPECT_LT(took, 10s);
}

// The program's end cancels the ticker's download: closing the request's
// handle ends a wait on a server that never answers, far within its limit.
TEST(WinHttpWeb, ACancelEndsAFetchAtOnce) {
    // The handler holds the connection without sending a byte, so the fetch is left waiting for a
    // response.
    WinsockHttpServer server([](const std::string&, SOCKET, const std::atomic<bool>& stopping) {
        while (!stopping) {
            std::this_thread::sleep_for(10ms);
        }
    });
    WinHttpWebOptions options = loopback();
    // Far above the 5 s bound below, so a cancel that had no effect would show up as a failure
    // instead of passing through the timeout.
    options.totalTimeout = 60s;
    WinHttpWeb web(options);
    FetchCancel cancel;
    Download got;
    std::thread fetching([&] { got = web.fetch(server.url("/ticker.txt"), cancel); });
    // Waits, for about 5 s at the least before giving up, until the server has recorded the
    // request, so that the cancel meets a fetch already under way.
    for (int i = 0; i < 1000 && server.requests().empty(); ++i) {
        std::this_thread::sleep_for(5ms);
    }
    // Not an ASSERT: returning here would destroy a thread that is still joinable, which
    // terminates the process.
    EXPECT_EQ(server.requests().size(), 1u);
    const auto began = std::chrono::steady_clock::now();
    cancel.cancel();
    // The other thread writes got, so it may be read only after this join.
    fetching.join();
    const auto took = std::chrono::steady_clock::now() - began;
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(got.error, "cancelled");
    EXPECT_LT(took, 5s);
}

TEST(WinHttpWeb, TheSizeCapHoldsForDeclaredAndUndeclaredLengths) {
    WinHttpWebOptions options = loopback();
    options.maxBytes = 1000;
    {
        WinsockHttpServer server([](const std::string&, SOCKET socket, const auto&) {
            answer(socket, "200 OK", std::string(5000, 'x'));
        });
        const Download got = WinHttpWeb(options).fetch(server.url("/big"));
        EXPECT_FALSE(got.ok);
        EXPECT_TRUE(got.body.empty());
        EXPECT_NE(got.error.find("larger"), std::string::npos) << got.error;
    }
    {
        WinsockHttpServer server(
            [](const std::string&, SOCKET socket, const std::atomic<bool>& stopping) {
                // No Content-Length is sent, so the body would end only when the connection
                // closes. The client has to count what arrives: with 512-byte chunks the second
                // one brings it to 1024, past the cap of 1000.
                WinsockHttpServer::sendAll(socket, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
                const std::string chunk(512, 'y');
                // Ends when a send fails, as it does once the client has dropped the connection,
                // or when the server is stopping.
                while (!stopping && WinsockHttpServer::sendAll(socket, chunk)) {
                }
            });
        const Download got = WinHttpWeb(options).fetch(server.url("/endless"));
        EXPECT_FALSE(got.ok);
        EXPECT_TRUE(got.body.empty());
        EXPECT_NE(got.error.find("larger"), std::string::npos) << got.error;
    }
}

TEST(WinHttpWeb, OnlyHttpAndHttpsAreFetched) {
    for (const char* url :
         {"ftp://127.0.0.1/ticker.txt", "file:///C:/windows/win.ini", "C:\\windows\\win.ini", ""}) {
        const Download got = WinHttpWeb(loopback()).fetch(url);
        EXPECT_FALSE(got.ok) << url;
        EXPECT_TRUE(got.body.empty()) << url;
    }
}

TEST(WinHttpWeb, FollowsAnHttpRedirect) {
    WinsockHttpServer server([&](const std::string& request, SOCKET socket, const auto&) {
        // The space after the path makes it match exactly /old; the follow-up request for /new
        // takes the other branch.
        if (request.rfind("GET /old ", 0) == 0) {
            WinsockHttpServer::sendAll(
                socket, WinsockHttpServer::response("302 Found", "", "Location: /new\r\n"));
        } else {
            answer(socket, "200 OK", "moved here");
        }
    });
    const Download got = WinHttpWeb(loopback()).fetch(server.url("/old"));
    ASSERT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.body, "moved here");
}

} // namespace
} // namespace tess::platform::win32
