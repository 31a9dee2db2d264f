/*
 * Gives tests a real HTTP peer over TCP. The constructor binds and listens before it starts the
 * thread, so url() works at once and early clients wait in the listen queue. serve() then takes a
 * client, reads up to the blank line that ends the head, logs it under the mutex and calls the
 * handler, which can answer with sendAll() and response(). stopping_ ends the loops in serve() and
 * is passed to the handler, which must watch it if it waits.
 */
#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tess::test {

// A small HTTP server on 127.0.0.1 and a port the system picks, serving one
// connection at a time on its own thread. How it answers is up to the test:
// the handler gets the request head and the connected socket.
class LoopbackHttpServer {
  public:
    using Handler = std::function<void(const std::string& request, int socket,
                                       const std::atomic<bool>& stopping)>;

    explicit LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listener_ < 0) {
            throw std::runtime_error("socket");
        }
        const int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        // If the constructor throws, the destructor does not run, so the socket is closed by hand
        // here.
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 8) != 0) {
            ::close(listener_);
            throw std::runtime_error("bind/listen");
        }
        // Port 0 let the system choose, so the real number is read back for url().
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }

    ~LoopbackHttpServer() {
        // Order matters: the flag lets serve() finish, the join waits for that, and only then is
        // the listener closed, since the thread polls it until its end.
        stopping_ = true;
        thread_.join();
        ::close(listener_);
    }

    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    std::vector<std::string> requests() const {
        const std::lock_guard lock(mutex_);
        return requests_;
    }

    // Sends everything, unless the peer has gone or the server is stopping.
    static bool sendAll(int socket, const std::string& data) {
        std::size_t sent = 0;
        while (sent < data.size()) {
            // MSG_NOSIGNAL turns a send to a closed peer into an error; the SIGPIPE it would raise
            // otherwise ends the process by default.
            const ssize_t n = ::send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    static std::string response(const std::string& status, const std::string& body) {
        return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

  private:
    static bool readable(int fd, int timeoutMs) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, timeoutMs) > 0;
    }

    void serve() {
        while (!stopping_) {
            // The short wait bounds how long a stop goes unnoticed here to about 20 ms.
            if (!readable(listener_, 20)) {
                continue;
            }
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) {
                continue;
            }
            std::string request;
            char buffer[4096];
            while (!stopping_ && request.find("\r\n\r\n") == std::string::npos) {
                if (!readable(client, 20)) {
                    continue;
                }
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                // A peer that closes early leaves a partial head, which is still logged and handed
                // over.
                if (n <= 0) {
                    break;
                }
                request.append(buffer, static_cast<std::size_t>(n));
            }
            {
                // Released before the handler runs, so requests() can be called while a handler is
                // holding its client.
                const std::lock_guard lock(mutex_);
                requests_.push_back(request);
            }
            handler_(request, client, stopping_);
            ::close(client);
        }
    }

    Handler handler_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

} // namespace tess::test
