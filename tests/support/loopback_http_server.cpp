/*
 * Serves GET requests from a table of answers on a background thread. The constructor binds the
 * port, starts the thread and returns once the server is running, so a test can connect at once.
 * Set and Count may be called while requests are served, because they share one mutex with the
 * handler. A path without an answer gets 404 and is still counted.
 */
#include "support/loopback_http_server.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace TestSupport {

LoopbackHttpServer::LoopbackHttpServer() : m_server(std::make_unique<httplib::Server>()) {
    m_server->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        Answer answer{404, "", {}};
        {
            std::lock_guard lock(m_mutex);
            ++m_counts[req.path];
            if (auto it = m_answers.find(req.path); it != m_answers.end()) answer = it->second;
        }
        // The answer was copied under the lock and the delay runs outside it, so a slow path does
        // not hold up Set, Count or other requests.
        if (answer.delay.count() > 0) std::this_thread::sleep_for(answer.delay);
        res.status = answer.status;
        res.set_content(answer.body, "text/plain");
    });
    // One request per connection and short reads: stopping never waits on an idle
    // keep-alive connection.
    m_server->set_keep_alive_max_count(1);
    m_server->set_read_timeout(0, 200'000);
    // The port is stored before the thread starts, so BaseUrl can read it without the lock.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // stop makes the listening call return; without it the join would wait forever.
    m_server->stop();
    if (m_thread.joinable()) m_thread.join();
}

std::string LoopbackHttpServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void LoopbackHttpServer::Set(const std::string& path, Answer answer) {
    std::lock_guard lock(m_mutex);
    m_answers[path] = std::move(answer);
}

int LoopbackHttpServer::Count(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    // find keeps the lookup from adding an entry for an unknown path.
    auto it = m_counts.find(path);
    return it == m_counts.end() ? 0 : it->second;
}

std::string RefusedBaseUrl() {
    // Bind a port, learn its number and close it again: nothing listens there after.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which getsockname then reports.
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    const int port = ntohs(addr.sin_port);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(port);
}

}  // namespace TestSupport
