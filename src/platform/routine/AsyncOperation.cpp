/*
 * Runs completion callbacks once each: those registered early wait in a list until Complete, later
 * ones run straight away.
 */
#include "platform/routine/AsyncOperation.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void()> callback) {
  if (!callback) return;
  if (done_) {
    callback();
    return;
  }
  callbacks_.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
  if (done_) return;
  done_ = true;
  // Taken out of the member first, so a callback that touches this operation can't disturb the
  // loop; done_ is already set, so a callback it registers runs at once.
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& cb : callbacks) cb();
}

}  // namespace engine
