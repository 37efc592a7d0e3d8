// AnimationCallback: one reaction to an animation event, with an identity the registry can compare.
// C++ functions have no equality of their own, so a callback says who it acts for and which
// operation it is:
//   - Of<&T::Method>(target, "Method"): a member function of an engine object;
//   - Bind(target, "name", lambda): a lambda acting for an engine object; the lambda expression's
//     type stands for the operation, so the same expression bound twice is the same callback;
//   - AnimationCallback("name", lambda): a free function; equal only to its own copies.
// Two bound callbacks are equal for the same target, operation and name. A bound callback whose
// target has been destroyed does nothing when called, so a registration can outlive its character.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/animation/AnimationEvent.h"
#include "platform/object/Object.h"
#include "platform/object/ObjectRef.h"

namespace cw {

class AnimationCallback {
 public:
  using Function = std::function<void(const engine::AnimationEvent&)>;

  // Empty: a missing callback.
  AnimationCallback() = default;
  // A free function (or one taking no arguments).
  template <class F>
  AnimationCallback(std::string operationName, F&& fn)
      : function_(Adapt(std::forward<F>(fn))), operationName_(std::move(operationName)), serial_(NextSerial()) {
    if (!function_) serial_ = 0;
  }

  // target->*Method(event) or target->*Method().
  template <auto Method, class T>
  static AnimationCallback Of(T* target, std::string operationName) {
    static_assert(std::is_base_of_v<engine::Object, T>, "the target must be an engine object");
    AnimationCallback c;
    if (!target) return c;
    c.target_ = target;
    c.operation_ = &kOperationTag<std::integral_constant<decltype(Method), Method>>;
    c.operationName_ = std::move(operationName);
    c.function_ = [target](const engine::AnimationEvent& event) {
      if constexpr (std::is_invocable_v<decltype(Method), T*, const engine::AnimationEvent&>) {
        (target->*Method)(event);
      } else {
        (target->*Method)();
      }
    };
    return c;
  }

  // fn(event) or fn(), called only while target lives.
  template <class T, class F>
  static AnimationCallback Bind(T* target, std::string operationName, F&& fn) {
    static_assert(std::is_base_of_v<engine::Object, T>, "the target must be an engine object");
    AnimationCallback c;
    if (!target) return c;
    c.function_ = Adapt(std::forward<F>(fn));
    if (!c.function_) return c;
    c.target_ = target;
    c.operation_ = &kOperationTag<std::decay_t<F>>;
    c.operationName_ = std::move(operationName);
    return c;
  }

  explicit operator bool() const { return static_cast<bool>(function_); }
  // Calls the function unless its target is gone.
  void operator()(const engine::AnimationEvent& event) const;

  // Same target object and same operation (free functions: the same original).
  bool operator==(const AnimationCallback& other) const;

  const std::string& operationName() const { return operationName_; }
  // The object it acts for: null for a free function, and once that object is gone.
  engine::Object* target() const { return target_.Get(); }

 private:
  template <class Tag>
  static constexpr char kOperationTag = 0;
  template <class D>
  struct IsFunction : std::false_type {};
  template <class R, class... A>
  struct IsFunction<std::function<R(A...)>> : std::true_type {};

  template <class F>
  static Function Adapt(F&& fn) {
    using D = std::decay_t<F>;
    if constexpr (std::is_pointer_v<D> || IsFunction<D>::value) {
      if (!fn) return {};  // an empty std::function or a null pointer: a missing callback
    }
    if constexpr (std::is_invocable_v<D&, const engine::AnimationEvent&>) {
      return Function(std::forward<F>(fn));
    } else {
      static_assert(std::is_invocable_v<D&>, "a callback takes the event record or nothing");
      return [f = D(std::forward<F>(fn))](const engine::AnimationEvent&) mutable { f(); };
    }
  }
  static long NextSerial();

  Function function_;
  engine::ObjectRef<engine::Object> target_;
  const void* operation_ = nullptr;  // bound callbacks
  std::string operationName_;
  long serial_ = 0;                  // free callbacks
};

}  // namespace cw
