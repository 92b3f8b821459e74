/*
 * Answers HTTP requests on one background thread, which the constructor starts once the socket
 * listens and the destructor stops. That thread accepts a connection, reads one request, records
 * it, calls the handler and writes the reply before it accepts the next. The mutex guards the
 * handler and the recorded requests, which the test's thread may replace or copy meanwhile. A pipe
 * carries the stop signal, and both of the thread's polls watch it, so shutdown does not wait for
 * a client.
 */
#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 (a free port the system picks) for the tests of the
// services that talk HTTP. Each request is recorded and answered by the handler: a status
// and a body, or nothing at all (`silent`), to show what a client does with a server that
// never answers. One connection at a time, "Connection: close" after each answer.
//
//   LoopbackHttpServer server([](const auto& r) { return Reply{200, R"({"ShowTimer":false})"}; });
//   std::string url = server.Url("/config");
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pl::test {

class LoopbackHttpServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string body;
    };
    struct Reply {
        int status = 200;
        std::string body;
        bool silent = false;  // read the request, then say nothing until the server stops
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        const int yes = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 8) != 0) {
            ::close(listen_);
            listen_ = -1;
            return;
        }
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        // Binding to port 0 let the system choose, so the real port is known only after
        // getsockname; Url() needs it.
        port_ = ntohs(addr.sin_port);
        if (::pipe(stop_) != 0) return;
        // Started last, so the thread sees the listening socket and the stop pipe already set.
        thread_ = std::thread([this] { Run(); });
    }

    ~LoopbackHttpServer() {
        // Not joinable when the constructor returned early. The join must come before the closes:
        // until then the thread may still use these descriptors and add to held_.
        if (thread_.joinable()) {
            const char c = 'x';
            [[maybe_unused]] const auto n = ::write(stop_[1], &c, 1);
            thread_.join();
        }
        for (int fd : held_) ::close(fd);
        if (listen_ >= 0) ::close(listen_);
        if (stop_[0] >= 0) ::close(stop_[0]);
        if (stop_[1] >= 0) ::close(stop_[1]);
    }

    bool Running() const { return listen_ >= 0 && port_ != 0; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<Request> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    void SetHandler(Handler handler) {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }

private:
    void Run() {
        for (;;) {
            pollfd fds[2] = {{listen_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) return;
            if (fds[1].revents) return;
            if (!(fds[0].revents & POLLIN)) continue;
            const int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            Serve(fd);
        }
    }

    // Reads one request, up to its headers and its Content-Length body.
    bool ReadRequest(int fd, Request& out) {
        std::string data;
        char buf[4096];
        size_t headerEnd = std::string::npos;
        size_t need = 0;
        for (;;) {
            pollfd fds[2] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            // The 2000 ms limit applies to each wait for data, not to the whole request. A client
            // that stalls longer is dropped unrecorded.
            if (::poll(fds, 2, 2000) <= 0 || fds[1].revents) return false;
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0) return false;
            data.append(buf, size_t(n));
            if (headerEnd == std::string::npos) {
                headerEnd = data.find("\r\n\r\n");
                if (headerEnd == std::string::npos) continue;
                const std::string head = data.substr(0, headerEnd);
                const size_t sp1 = head.find(' '), sp2 = head.find(' ', sp1 + 1);
                out.method = head.substr(0, sp1);
                // For "POST /config HTTP/1.1", sp1 is 4 and sp2 is 12, so the path is the 7
                // characters from 5.
                out.path = head.substr(sp1 + 1, sp2 - sp1 - 1);
                std::string lower = head;
                for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
                if (const size_t at = lower.find("content-length:"); at != std::string::npos) {
                    // Lowercasing keeps offsets, so a position found in `lower` holds in `head`;
                    // 15 is the length of "content-length:". Without that header, need stays 0 and
                    // the body is empty.
                    need = std::stoul(head.substr(at + 15));
                }
            }
            // The 4 is the blank line's "\r\n\r\n". With headerEnd 60 and need 5, the request is
            // complete at 69 bytes; until then the loop reads on without parsing the headers
            // again.
            if (data.size() >= headerEnd + 4 + need) {
                out.body = data.substr(headerEnd + 4, need);
                return true;
            }
        }
    }

    void Serve(int fd) {
        Request request;
        if (!ReadRequest(fd, request)) {
            ::close(fd);
            return;
        }
        Reply reply;
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
            // Runs under the mutex, so a handler must not call Requests() or SetHandler(): they
            // would wait on the same lock. Recording comes before the answer, so a client holding
            // its reply can already find its request listed.
            reply = handler_(request);
        }
        if (reply.silent) {
            held_.push_back(fd);  // closed when the server stops
            return;
        }
        const std::string text = "HTTP/1.1 " + std::to_string(reply.status) +
                                 " X\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                                 std::to_string(reply.body.size()) + "\r\n\r\n" + reply.body;
        size_t sent = 0;
        while (sent < text.size()) {
            // send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a client's
            // hang-up into an error here instead of a SIGPIPE that would end the test process.
            const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += size_t(n);
        }
        ::close(fd);
    }

    Handler handler_;
    int listen_ = -1;
    int stop_[2] = {-1, -1};
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::vector<int> held_;
};

}  // namespace pl::test
