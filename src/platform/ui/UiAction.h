// UiAction: a list of callbacks an interface control calls, such as a button's click. Listeners
// added while it runs wait for the next call; one removed while it runs is skipped.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class UiAction {
 public:
  using Listener = std::function<void()>;
  // Returns a token for RemoveListener.
  int AddListener(Listener listener) {
    listeners_.push_back({++nextToken_, std::move(listener)});
    return nextToken_;
  }
  void RemoveListener(int token) { std::erase_if(listeners_, [token](const Entry& e) { return e.token == token; }); }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  void Invoke() {
    const std::vector<Entry> current = listeners_;
    for (const Entry& e : current) {
      const bool stillThere = std::any_of(listeners_.begin(), listeners_.end(), [&](const Entry& x) { return x.token == e.token; });
      if (stillThere && e.listener) e.listener();
    }
  }

 private:
  struct Entry {
    int token;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  int nextToken_ = 0;
};

}  // namespace engine
