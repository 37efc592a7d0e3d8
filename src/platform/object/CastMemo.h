// CastMemo: what a dynamic_cast to one target type gave for each dynamic type seen, as the
// target's offset within the whole object. A failed dynamic_cast compares type names all along
// the hierarchy, and the interface walks and GetComponent ask the same few questions of the same
// few types every frame. ObjectCast<T> is dynamic_cast<T*> through it: the same answers, the
// real cast made once per dynamic type (the layout of a complete object of one type is fixed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class CastMemo {
 public:
  static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;  // not of the target type

  // The remembered offset for a dynamic type; false when it was never asked.
  bool Find(const std::type_info* type, std::ptrdiff_t& offset) const {
    if (slots_.empty()) return false;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Hash(type) & mask;; i = (i + 1) & mask) {
      if (slots_[i].type == type) {
        offset = slots_[i].offset;
        return true;
      }
      if (!slots_[i].type) return false;
    }
  }

  void Remember(const std::type_info* type, std::ptrdiff_t offset) {
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    Place(type, offset);
    ++used_;
  }

 private:
  struct Slot {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
  };
  static std::size_t Hash(const std::type_info* type) {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) >> 3) * 0x9E3779B97F4A7C15ull >> 32);
  }
  void Place(const std::type_info* type, std::ptrdiff_t offset) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Hash(type) & mask;
    while (slots_[i].type) i = (i + 1) & mask;
    slots_[i] = {type, offset};
  }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 32 : old.size() * 2, Slot{});
    for (const Slot& s : old)
      if (s.type) Place(s.type, s.offset);
  }
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

// dynamic_cast<T*>(object), remembered per dynamic type (each thread keeps its own memo).
template <class T, class From>
T* ObjectCast(From* object) {
  static_assert(std::is_polymorphic_v<From> && std::is_polymorphic_v<T>, "ObjectCast needs polymorphic types");
  using Target = std::remove_cv_t<T>;
  if (!object) return nullptr;
  thread_local CastMemo memo;
  const std::type_info* type = &typeid(*object);
  auto* whole = static_cast<char*>(const_cast<void*>(dynamic_cast<const void*>(object)));
  std::ptrdiff_t offset = 0;
  if (!memo.Find(type, offset)) {
    T* cast = dynamic_cast<T*>(object);
    offset = cast ? reinterpret_cast<char*>(const_cast<Target*>(cast)) - whole : CastMemo::kNone;
    memo.Remember(type, offset);
    return cast;
  }
  return offset == CastMemo::kNone ? nullptr : reinterpret_cast<T*>(whole + offset);
}

}  // namespace engine
