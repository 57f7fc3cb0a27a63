#pragma once
// A real HTTP server on 127.0.0.1 (a free port) for tests of network code. Each
// path answers with the status, body and delay set for it; the server counts the
// requests per path. Started by the constructor, stopped by the destructor.

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace TestSupport {

class LoopbackHttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        std::chrono::milliseconds delay{0};
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;
    void Set(const std::string& path, Answer answer);
    int Count(const std::string& path) const;

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::map<std::string, Answer> m_answers;
    std::map<std::string, int> m_counts;
};

// A base address on 127.0.0.1 where nothing listens (connections are refused).
std::string RefusedBaseUrl();

}  // namespace TestSupport
