// LifeToken: a member that stands for its owner's life, for owners that are not engine Objects
// (those have ObjectRef). Watch() hands out a weak handle that expires when the owner, and so
// the token, is destroyed. A copied owner is a different owner: its token is a new one.
#pragma once

#include <memory>

namespace engine {

class LifeToken {
 public:
  using Watcher = std::weak_ptr<const void>;

  LifeToken() : alive_(std::make_shared<char>()) {}
  LifeToken(const LifeToken&) : LifeToken() {}
  LifeToken& operator=(const LifeToken&) { return *this; }

  // Expired once this token is gone.
  Watcher Watch() const { return alive_; }

 private:
  std::shared_ptr<const char> alive_;
};

}  // namespace engine
