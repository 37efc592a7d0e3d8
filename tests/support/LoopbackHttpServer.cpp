/*
 * Runs an HTTP server on loopback sockets, with one accepting thread and one further thread per
 * connection. The accepting thread polls the listening socket together with a pipe, and a byte in
 * that pipe ends it. Each connection thread reads one request, records it, asks the handler for a
 * reply and sends it. One mutex guards the handler, the records, the connection threads and the
 * stop flag; one condition variable announces both new records and the stop. The destructor ends
 * the accepting thread first, so that no connection can be added while it joins the others.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace cw::test {
namespace {

// Limit on head and body together, because both collect in one buffer: 16 << 20 is 16,777,216
// bytes.
constexpr std::size_t kMaxRequestBytes = 16u << 20;

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 411: return "Length Required";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

// A single send may take only part of the data, so the loop goes on from what was accepted.
// MSG_NOSIGNAL turns a connection closed by the client into an error return; without it SIGPIPE
// would end the whole test process. An error drops the rest silently.
void SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

}  // namespace

std::string HttpRecord::Header(const std::string& name) const {
  for (const auto& [n, v] : headers) {
    if (SameName(n, name)) return v;
  }
  return {};
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) throw std::runtime_error("loopback server: no socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, which getsockname reads back into addr below. Test
  // programs running side by side therefore don't collide.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || ::pipe2(wakeFd_, O_CLOEXEC) != 0) {
    ::close(listenFd_);
    throw std::runtime_error("loopback server: cannot listen");
  }
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  {
    // The flag changes under the lock so that a connection thread sitting out a reply delay can't
    // check it, miss the notification and sleep on to the end of the delay.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  const char byte = 1;
  [[maybe_unused]] auto n = ::write(wakeFd_[1], &byte, 1);
  acceptor_.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(mutex_);
    // The threads are moved out and joined without the lock, because Serve takes the same mutex
    // and a join under it would deadlock.
    connections.swap(connections_);
  }
  for (auto& t : connections) t.join();
  ::close(listenFd_);
  ::close(wakeFd_[0]);
  ::close(wakeFd_[1]);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::SetHandler(Handler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

std::vector<HttpRecord> LoopbackHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return records_;
}

bool LoopbackHttpServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // The count covers all requests since construction, not since this call; when enough have
  // already arrived, it returns at once.
  return changed_.wait_for(lock, timeout, [&] { return records_.size() >= count; });
}

void LoopbackHttpServer::AcceptLoop() {
  for (;;) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFd_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    connections_.emplace_back([this, fd] {
      Serve(fd);
      ::close(fd);
    });
  }
}

void LoopbackHttpServer::Serve(int fd) {
  // Reads the request head, then the body its Content-Length announces.
  std::string data;
  size_t headEnd = std::string::npos;
  const auto readMore = [&]() {
    pollfd p{fd, POLLIN, 0};
    // The five seconds apply to each wait for more bytes, not to the whole request. False means
    // time-out, closed connection, error or a request over the limit, and Serve then gives up
    // without recording anything.
    if (::poll(&p, 1, 5000) <= 0) return false;
    char buf[8192];
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    data.append(buf, static_cast<size_t>(n));
    return data.size() <= kMaxRequestBytes;
  };
  // Searches the whole buffer again after each read, so a blank line split between two reads is
  // still found.
  while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
    if (!readMore()) return;
    // Not HTTP (a TLS handshake, say): hang up at once.
    if (!std::isupper(static_cast<unsigned char>(data[0]))) return;
  }
  HttpRecord record;
  const std::string head = data.substr(0, headEnd);
  size_t lineEnd = head.find("\r\n");
  const std::string requestLine = head.substr(0, lineEnd);
  const auto sp1 = requestLine.find(' ');
  const auto sp2 = requestLine.find(' ', sp1 + 1);
  if (sp1 == std::string::npos || sp2 == std::string::npos) return;
  record.method = requestLine.substr(0, sp1);
  // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters from
  // position 4: "/a?b=1".
  record.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
  // A head without header lines has no line end, since the blank line was cut off with it; the
  // position then starts at the end and the loop below is skipped.
  size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
  while (pos < head.size()) {
    size_t end = head.find("\r\n", pos);
    if (end == std::string::npos) end = head.size();
    const std::string line = head.substr(pos, end - pos);
    const auto colon = line.find(':');
    if (colon != std::string::npos) record.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    pos = end + 2;
  }
  size_t length = 0;
  const std::string lengthText = record.Header("Content-Length");
  if (!lengthText.empty()) length = std::stoul(lengthText);
  else if (!record.Header("Transfer-Encoding").empty()) {
    SendAll(fd, "HTTP/1.1 411 Length Required\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    return;
  }
  // The reads for the head may already have brought part or all of the body, so only the bytes
  // after the 4 of the blank line count towards the length.
  while (data.size() - (headEnd + 4) < length) {
    if (!readMore()) return;
  }
  record.body = data.substr(headEnd + 4, length);

  Handler handler;
  {
    std::lock_guard lock(mutex_);
    // Recording comes before the handler and the reply, so a client that has its answer can rely
    // on the request being listed. The handler is copied to run without the lock: it may call
    // requests() or SetHandler, and a slow one holds up no other connection.
    records_.push_back(record);
    handler = handler_;
  }
  changed_.notify_all();
  HttpReply reply = handler ? handler(record) : HttpReply{404, "", "text/plain"};
  if (reply.delay.count() > 0) {
    std::unique_lock lock(mutex_);
    // Waits on the condition variable instead of sleeping, so that the destructor can cut a long
    // delay short; the reply is then dropped.
    if (changed_.wait_for(lock, reply.delay, [&] { return stopping_; })) return;
  }
  if (reply.hangUp) return;
  std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
  if (!reply.contentType.empty()) out += "Content-Type: " + reply.contentType + "\r\n";
  for (const auto& [n, v] : reply.headers) out += n + ": " + v + "\r\n";
  out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
  out += reply.body;
  SendAll(fd, out);
}

}  // namespace cw::test
