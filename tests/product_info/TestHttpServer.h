#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the tests: one thread, one
// connection at a time, answers from a handler. It stops when the object goes
// away, and on its own after a bounded lifetime, so a failing test cannot
// leave it running.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_http {

struct Answer {
    Answer() = default;
    Answer(int s, std::string type, std::string b, int delay = 0, std::string headers = {})
        : status(s), contentType(std::move(type)), body(std::move(b)), delayMs(delay),
          extraHeaders(std::move(headers)) {}

    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    // Waits this long before answering (a slow service).
    int delayMs = 0;
    // Further header lines, each ending with CR LF ("Location: ...\r\n").
    std::string extraHeaders;
};

class Server {
public:
    // `target` is the request's path and query exactly as sent.
    using Handler = std::function<Answer(const std::string& target)>;

    explicit Server(Handler handler, std::chrono::seconds lifetime = std::chrono::seconds(120));
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;
    int Port() const { return port_; }
    // Targets of the requests answered so far, in order.
    std::vector<std::string> Targets() const;

private:
    void Run(std::chrono::steady_clock::time_point deadline);
    void Serve(int client);

    Handler handler_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::string> targets_;
    std::thread thread_;
};

}  // namespace test_http
