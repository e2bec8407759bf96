#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/unique_fd.hpp"

namespace vd::test {

// What the server answers for one path.
struct HttpReply {
    int status = 200;
    std::string reason = "OK";
    std::string body;
    bool send_length = true;            // false: no Content-Length, the end is the close
    std::optional<size_t> cut_after;    // close the connection after this many body bytes
    std::optional<size_t> stall_after;  // send this many body bytes, then hold the connection
    // With stall_after: instead of going silent, one more byte every this many milliseconds
    // (a trickle), until the body is sent or the client leaves.
    std::optional<int> trickle_ms;
};

// A loopback HTTP/1.1 server on 127.0.0.1 and a free port, serving one connection at a time from
// its own thread until it is destroyed. Unknown paths answer 404. Every wait is bounded.
class HttpServer {
  public:
    HttpServer();
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    void route(const std::string& path, HttpReply reply);
    // "http://127.0.0.1:<port>".
    std::string url() const;
    // The request paths received so far, in order.
    std::vector<std::string> requests() const;

  private:
    void serve();
    void answer(int client);
    // Waits until `fd` is readable or the server stops; false when stopping or after `ms`.
    bool wait_readable(int fd, int ms) const;
    bool stopping() const;

    UniqueFd listener_;
    UniqueFd stop_read_;
    UniqueFd stop_write_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, HttpReply> routes_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

}  // namespace vd::test
