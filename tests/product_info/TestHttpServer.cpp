/*
 * Runs a loopback HTTP server on a background thread. The constructor opens the listening socket
 * and starts the thread, which accepts one connection at a time, records the request target, asks
 * the handler for an answer and writes it back. The mutex guards the target list, which callers
 * read from other threads, and also serves the condition variable that cuts delayed answers short
 * on shutdown.
 */
#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace test_http {

namespace {

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

void SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE could end the whole test process.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

}  // namespace

Server::Server(Handler handler, std::chrono::seconds lifetime) : handler_(std::move(handler)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listen_ < 0) throw std::runtime_error("socket");
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below.
    addr.sin_port = 0;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 16) != 0) {
        ::close(listen_);
        throw std::runtime_error("bind/listen");
    }
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, because Run uses the listening socket at once.
    thread_ = std::thread([this, deadline = std::chrono::steady_clock::now() + lifetime] { Run(deadline); });
}

// The thread is joined before the socket is closed, so Run never polls a closed descriptor.
Server::~Server() {
    stop_ = true;
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    ::close(listen_);
}

std::string Server::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> Server::Targets() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return targets_;
}

void Server::Run(std::chrono::steady_clock::time_point deadline) {
    while (!stop_ && std::chrono::steady_clock::now() < deadline) {
        pollfd p{listen_, POLLIN, 0};
        // The 50 ms timeout bounds how long an idle loop takes to notice stop_ or the deadline.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int client = ::accept(listen_, nullptr, nullptr);
        if (client < 0) continue;
        Serve(client);
        ::close(client);
    }
}

void Server::Serve(int client) {
    std::string request;
    char buf[4096];
    // Reads until the blank line that ends the headers, since one recv may deliver only part of
    // them.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) return;
        const ssize_t n = ::recv(client, buf, sizeof buf, 0);
        if (n <= 0) return;
        request.append(buf, static_cast<size_t>(n));
    }
    const size_t sp1 = request.find(' ');
    const size_t sp2 = request.find(' ', sp1 + 1);
    if (sp1 == std::string::npos || sp2 == std::string::npos) return;
    // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, giving 6 characters from 4: "/a?b=1".
    const std::string target = request.substr(sp1 + 1, sp2 - sp1 - 1);
    {
        // The lock ends before the handler runs, so a handler can call Targets() without deadlock
        // and already finds this request listed.
        std::lock_guard<std::mutex> lock(mutex_);
        targets_.push_back(target);
    }
    const Answer a = handler_(target);
    if (a.delayMs > 0) {
        // Waits in short slices, giving up when the client has gone away.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(a.delayMs);
        while (std::chrono::steady_clock::now() < until) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                if (wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stop_.load(); })) return;
            }
            pollfd p{client, POLLIN | POLLRDHUP, 0};
            if (::poll(&p, 1, 0) > 0) {
                char c;
                // MSG_PEEK leaves pending bytes unread; a result of 0 means the client closed the
                // connection.
                if ((p.revents & (POLLRDHUP | POLLHUP)) || ::recv(client, &c, 1, MSG_PEEK) <= 0) return;
            }
        }
    }
    std::string head = "HTTP/1.1 " + std::to_string(a.status) + " " + Reason(a.status) + "\r\n";
    head += "Content-Type: " + a.contentType + "\r\n";
    head += "Content-Length: " + std::to_string(a.body.size()) + "\r\n";
    // Inserted as is, so every extra line needs its own CR LF or it would merge with the
    // Connection header.
    head += a.extraHeaders;
    head += "Connection: close\r\n\r\n";
    SendAll(client, head + a.body);
}

}  // namespace test_http
