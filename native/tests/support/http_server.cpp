/*
 * Serves canned replies over loopback HTTP from one background thread, so that tests can drive a
 * client through good, cut, silent or trickling downloads. The thread accepts a connection, reads
 * the request head, looks up the reply by path and sends it, then closes the connection before
 * taking the next. Routes and the request log are shared with the test's thread under one mutex. A
 * pipe carries the stop signal: closing its write end wakes the waits that go through
 * wait_readable().
 */
#include "support/http_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace vd::test {
namespace {

void send_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL turns a send to a closed connection into an error; otherwise SIGPIPE would
        // end the whole test process.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;  // the client went away; nothing to do about it
        data += n;
        size -= static_cast<size_t>(n);
    }
}

}  // namespace

HttpServer::HttpServer() {
    listener_.reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!listener_)
        throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname() reads back below for url().
    address.sin_port = 0;
    if (::bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_.get(), 8) != 0) {
        throw std::runtime_error("bind/listen failed");
    }
    socklen_t length = sizeof address;
    ::getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    stop_read_.reset(fds[0]);
    stop_write_.reset(fds[1]);
    // Started last, because serve() uses the listener and the stop pipe at once.
    thread_ = std::thread([this] { serve(); });
}

HttpServer::~HttpServer() {
    stop_write_.reset();  // the read end now reports end of file: stop
    // Joined before the members go away, since the thread still uses them until serve() returns.
    thread_.join();
}

void HttpServer::route(const std::string& path, HttpReply reply) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(reply);
}

std::string HttpServer::url() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> HttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool HttpServer::wait_readable(int fd, int ms) const {
    // Nothing is written to the stop pipe, so an event on it means its write end was closed, and
    // that wins over data on fd. A hang-up on fd also counts as readable; the recv() that follows
    // reports it.
    pollfd fds[2] = {{fd, POLLIN, 0}, {stop_read_.get(), POLLIN, 0}};
    for (;;) {
        const int n = ::poll(fds, 2, ms);
        if (n < 0 && errno == EINTR)
            continue;
        return n > 0 && fds[1].revents == 0 && fds[0].revents != 0;
    }
}

bool HttpServer::stopping() const {
    pollfd stop = {stop_read_.get(), POLLIN, 0};
    return ::poll(&stop, 1, 0) > 0;
}

void HttpServer::serve() {
    // Bounded: a test that forgets its server still ends within a minute of its last request.
    while (wait_readable(listener_.get(), 60000)) {
        UniqueFd client(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (client)
            answer(client.get());
    }
}

void HttpServer::answer(int client) {
    std::string request;
    char buffer[4096];
    // Reads up to the blank line that ends the headers, or to 64 KB. For "GET /latest.json
    // HTTP/1.1" the spaces are at 3 and 16, so the path is the 12 characters from 4.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        if (!wait_readable(client, 5000))
            return;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        request.append(buffer, static_cast<size_t>(n));
    }
    const size_t first_space = request.find(' ');
    const size_t second_space = request.find(' ', first_space + 1);
    const std::string path = request.substr(first_space + 1, second_space - first_space - 1);

    HttpReply reply;
    {
        // Held just for the log and a copy of the reply, so a long stall below does not block
        // route() or requests() in the test.
        std::lock_guard lock(mutex_);
        requests_.push_back(path);
        auto found = routes_.find(path);
        if (found != routes_.end()) {
            reply = found->second;
        } else {
            reply.status = 404;
            reply.reason = "Not Found";
            reply.body = "no such file\n";
        }
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason + "\r\n";
    // A cut or stalled reply announces the full body size even when send_length is false, so the
    // client can tell that bytes are missing.
    if (reply.send_length || reply.cut_after || reply.stall_after)
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    send_all(client, head.data(), head.size());

    // The smaller limit wins. A body of 200015 bytes with cut_after 1000 sends 1000 bytes, and the
    // close in serve() does the cutting.
    size_t sent_limit = reply.body.size();
    if (reply.cut_after)
        sent_limit = std::min(sent_limit, *reply.cut_after);
    if (reply.stall_after)
        sent_limit = std::min(sent_limit, *reply.stall_after);
    // Several pieces, so the client sees more than one chunk of body.
    for (size_t offset = 0; offset < sent_limit; offset += 4096)
        send_all(client, reply.body.data() + offset, std::min<size_t>(4096, sent_limit - offset));
    if (reply.stall_after && reply.trickle_ms) {
        // The wait inside the loop also sets the pace: a timeout returns false and the next byte
        // goes out. A stop returns false too, so stopping() is asked before each round.
        for (size_t offset = sent_limit; offset < reply.body.size() && !stopping(); ++offset) {
            // The client leaving (readable at its end) ends the trickle.
            if (wait_readable(client, *reply.trickle_ms) &&
                ::recv(client, buffer, sizeof buffer, 0) <= 0)
                break;
            if (::send(client, reply.body.data() + offset, 1, MSG_NOSIGNAL) <= 0)
                break;
        }
        return;
    }
    if (reply.stall_after) {
        // Hold the connection open without sending, until the client gives up or we stop.
        while (wait_readable(client, 30000)) {
            if (::recv(client, buffer, sizeof buffer, 0) <= 0)
                break;
        }
    }
}

}  // namespace vd::test
