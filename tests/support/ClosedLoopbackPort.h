// ClosedLoopbackPort: a port on 127.0.0.1 where a connection is refused, for as long as this
// lives. The socket is bound but never listens, so no other server of the suite can take the
// port in the meantime (a port that was merely free a moment ago can be).
#pragma once

#include <string>

namespace cw::test {

class ClosedLoopbackPort {
 public:
  ClosedLoopbackPort();
  ~ClosedLoopbackPort();
  ClosedLoopbackPort(const ClosedLoopbackPort&) = delete;
  ClosedLoopbackPort& operator=(const ClosedLoopbackPort&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by `path`.
  std::string Url(const std::string& path = "/") const;

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace cw::test
