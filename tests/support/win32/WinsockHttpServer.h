/*
 * Answers HTTP requests from a test over loopback. The constructor binds and listens before it
 * starts the thread, so url() is valid at once and early clients wait in the backlog. The thread
 * takes one client, reads up to the blank line that ends the head, stores the text, runs the
 * handler and closes the socket. The request list is shared under a mutex and the stop flag is
 * atomic; the destructor joins the thread, so a handler that waits must watch the flag.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>
#include <winsock2.h>

namespace tess::test {

// A small HTTP server on 127.0.0.1 and a port the system picks, serving one
// connection at a time on its own thread (Winsock). How it answers is up to
// the test: the handler gets the request head and the connected socket.
class WinsockHttpServer {
  public:
    using Handler = std::function<void(const std::string& request, SOCKET socket,
                                       const std::atomic<bool>& stopping)>;

    explicit WinsockHttpServer(Handler handler) : handler_(std::move(handler)) {
        WSADATA data{};
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
            throw std::runtime_error("WSAStartup");
        }
        listener_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (listener_ == INVALID_SOCKET) {
            throw std::runtime_error("socket");
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port; getsockname below reads back which one.
        address.sin_port = 0;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 8) != 0) {
            ::closesocket(listener_);
            throw std::runtime_error("bind/listen");
        }
        int length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }

    ~WinsockHttpServer() {
        // The polls in serve last 20 ms, so the flag is soon noticed. The listener is closed only
        // after the join, because the thread uses it until then.
        stopping_ = true;
        thread_.join();
        ::closesocket(listener_);
        WSACleanup();
    }

    WinsockHttpServer(const WinsockHttpServer&) = delete;
    WinsockHttpServer& operator=(const WinsockHttpServer&) = delete;

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    std::vector<std::string> requests() const {
        const std::lock_guard lock(mutex_);
        // A copy, so the caller can read it while the server thread goes on appending.
        return requests_;
    }

    // Sends everything, unless the peer has gone.
    static bool sendAll(SOCKET socket, const std::string& data) {
        std::size_t sent = 0;
        // send may take only part of the data: if 3000 of 5000 bytes go out, the next call starts
        // at offset 3000 with 2000 left.
        while (sent < data.size()) {
            const int n =
                ::send(socket, data.data() + sent, static_cast<int>(data.size() - sent), 0);
            if (n <= 0) {
                return false;
            }
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    static std::string response(const std::string& status, const std::string& body,
                                const std::string& extraHeaders = {}) {
        // Each extra header must bring its own line end, as in "X-A: 1\r\n", because the
        // Connection header follows directly.
        return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\n" + extraHeaders + "Connection: close\r\n\r\n" + body;
    }

  private:
    static bool readable(SOCKET s, int timeoutMs) {
        WSAPOLLFD p{};
        p.fd = s;
        p.events = POLLRDNORM;
        // A closed or broken connection also counts as readable; the recv that follows then
        // returns 0 or less and ends the reading.
        return WSAPoll(&p, 1, timeoutMs) > 0;
    }

    void serve() {
        while (!stopping_) {
            if (!readable(listener_, 20)) {
                continue;
            }
            const SOCKET client = ::accept(listener_, nullptr, nullptr);
            if (client == INVALID_SOCKET) {
                continue;
            }
            std::string request;
            char buffer[4096];
            // The end marker may be split between two reads, so the whole text is searched each
            // time. Body bytes that arrive along with the head stay in the request.
            while (!stopping_ && request.find("\r\n\r\n") == std::string::npos) {
                if (!readable(client, 20)) {
                    continue;
                }
                const int n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    break;
                }
                request.append(buffer, static_cast<std::size_t>(n));
            }
            {
                // Stored before the handler runs, so a client that has its answer finds its
                // request listed. The lock is released first, which lets a handler call requests()
                // itself.
                const std::lock_guard lock(mutex_);
                requests_.push_back(request);
            }
            handler_(request, client, stopping_);
            ::shutdown(client, SD_BOTH);
            ::closesocket(client);
        }
    }

    Handler handler_;
    SOCKET listener_ = INVALID_SOCKET;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

} // namespace tess::test
