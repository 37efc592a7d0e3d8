// FieldCodec<V>: how a field of type V is read from and written to scene and template files.
//   bool, integers, floats, strings                       plain JSON values
//   enums                                                 numbers; by member name too when the
//                                                         enum declares EnumNames (EnumNames.h)
//   Vector2/3/4                                           [x, y, z]
//   Quaternion                                            Euler degrees [x, y, z]
//   std::vector<V>                                        arrays
//   ObjectRef<GameObject or a component>                  {"ref": "Top/Child"} (path from a top object
//                                                         of the file), {"id": N} (a live object),
//                                                         {"indices": [0, 2, 1]} (a top object, then
//                                                         children by index: what copies write, as
//                                                         sibling names need not be unique), or null
//   std::shared_ptr<an Asset type>                        {"asset": "Resource/Path"} or null
//   a struct S with static void Describe(FieldList<S>&)   an object of its named fields
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/MathUtil.h"
#include "platform/object/GameObject.h"
#include "platform/object/ObjectRef.h"
#include "platform/resources/Resources.h"
#include "platform/serialize/EnumNames.h"
#include "platform/serialize/ReadContext.h"

namespace engine {

class GameObject;
class Component;

// The named fields of one Owner type, held as type-erased functions so that fields of different
// types sit in one vector. The list holds no Owner: each function is given the instance to work
// on, so one list serves them all.
template <class Owner>
class FieldList {
 public:
  struct Field {
    std::string name;
    std::function<bool(Owner&, const Json&, ReadContext&)> read;
    std::function<Json(const Owner&, WriteContext&)> write;
  };

  template <class V>
  FieldList& Add(std::string name, V Owner::*member);
  // An integer field that holds a count or a size: a value outside [min, max] is refused where it
  // is read, naming the ceiling, since the game would spend memory or time on it without end.
  template <class V>
  FieldList& Add(std::string name, V Owner::*member, long long min, long long max);

  // Names are not checked for duplicates. With two fields of one name, Find returns the earlier
  // one for reading, while WriteFields lets the later one overwrite its value.
  FieldList& AddRaw(Field field) {
    fields_.push_back(std::move(field));
    return *this;
  }

  // A linear search by exact, case-sensitive name. The pointer leads into the vector, so adding a
  // field or calling Clear can leave it dangling.
  const Field* Find(std::string_view name) const {
    for (const Field& f : fields_)
      if (f.name == name) return &f;
    return nullptr;
  }
  const std::vector<Field>& fields() const { return fields_; }
  void Clear() { fields_.clear(); }

 private:
  std::vector<Field> fields_;
};

// Declared without a body, so a field whose type matches none of the specialisations below fails
// to compile. Enable is the slot where they put their enable_if condition.
template <class V, class Enable = void>
struct FieldCodec;

// Reads every key of an object into owner through its field list; unknown keys are errors.
template <class Owner>
bool ReadFields(const FieldList<Owner>& list, Owner& owner, const Json& j, ReadContext& ctx, const std::string& typeName) {
  if (!j.is_object()) return ctx.Fail("an object of the fields of " + typeName, &j);
  // Driven by the file's keys, not by the list: a field the object omits keeps the value it
  // already had. Reading stops at the first error, and fields set before it stay set.
  for (auto it = j.begin(); it != j.end(); ++it) {
    // Opened before the lookup, so that an unknown key and a bad value both fail within this key's
    // scope.
    JsonPathScope scope(ctx, it.key());
    const auto* field = list.Find(it.key());
    if (!field) return ctx.Fail("a field of " + typeName + " (no field named \"" + it.key() + "\")");
    if (!field->read(owner, it.value(), ctx)) return false;
  }
  return true;
}

// Writes every field in the list, including those that still hold their defaults, under the names
// that ReadFields looks up.
template <class Owner>
Json WriteFields(const FieldList<Owner>& list, const Owner& owner, WriteContext& ctx) {
  Json out = Json::object();
  for (const auto& f : list.fields()) out[f.name] = f.write(owner, ctx);
  return out;
}

template <class Owner>
template <class V>
FieldList<Owner>& FieldList<Owner>::Add(std::string name, V Owner::*member) {
  // The functions capture only the pointer to member. The body stands after the class because it
  // needs FieldCodec, which is declared below FieldList.
  fields_.push_back(Field{
      std::move(name),
      [member](Owner& o, const Json& j, ReadContext& ctx) { return FieldCodec<V>::Read(o.*member, j, ctx); },
      [member](const Owner& o, WriteContext& ctx) { return FieldCodec<V>::Write(o.*member, ctx); }});
  return *this;
}

// An integer read as FieldCodec<V> reads it, then held to [min, max].
template <class V>
bool ReadInRange(V& v, const Json& j, ReadContext& ctx, long long min, long long max) {
  // Read into a temporary so that a refused value leaves the field untouched. With a range of 0 to
  // 100, 250 passes the codec for an int, fails the check below, and v keeps its old value.
  V read{};
  if (!FieldCodec<V>::Read(read, j, ctx)) return false;
  if (static_cast<long long>(read) < min || static_cast<long long>(read) > max)
    return ctx.Fail("an integer from " + std::to_string(min) + " to " + std::to_string(max) + " (the most the game takes)", &j);
  v = read;
  return true;
}

template <class Owner>
template <class V>
FieldList<Owner>& FieldList<Owner>::Add(std::string name, V Owner::*member, long long min, long long max) {
  static_assert(std::is_integral_v<V>, "a ceiling is for integer fields");
  fields_.push_back(Field{
      std::move(name),
      [member, min, max](Owner& o, const Json& j, ReadContext& ctx) { return ReadInRange(o.*member, j, ctx, min, max); },
      [member](const Owner& o, WriteContext& ctx) { return FieldCodec<V>::Write(o.*member, ctx); }});
  return *this;
}

template <>
struct FieldCodec<bool> {
  static bool Read(bool& v, const Json& j, ReadContext& ctx) {
    if (!j.is_boolean()) return ctx.Fail("true or false", &j);
    v = j.get<bool>();
    return true;
  }
  static Json Write(const bool& v, WriteContext&) { return v; }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
  static bool Read(V& v, const Json& j, ReadContext& ctx) {
    // Accepts signed and unsigned JSON integers but not floats: 3 passes, 3.0 is refused.
    if (!j.is_number_integer()) return ctx.Fail("an integer", &j);
    // A value the field cannot hold would wrap around silently: refuse it instead.
    using Limits = std::numeric_limits<V>;
    bool fits;
    // The parser stores non-negative integers as unsigned, so they are compared as unsigned 64-bit
    // values. For a uint8_t field, 300 <= 255 is false and the value is refused, where a plain
    // cast would have stored 44.
    if (j.is_number_unsigned()) {
      fits = j.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max());
    } else {
      const std::int64_t n = j.get<std::int64_t>();
      // A negative number needs a signed field and must not lie below its minimum: -1 is refused
      // for unsigned types, and -129 for int8_t. The non-negative branch serves JSON built in
      // code, which can hold such a number as signed.
      fits = n < 0 ? Limits::is_signed && n >= static_cast<std::int64_t>(Limits::min())
                   : static_cast<std::uint64_t>(n) <= static_cast<std::uint64_t>(Limits::max());
    }
    if (!fits)
      return ctx.Fail("an integer from " + std::to_string(Limits::min()) + " to " + std::to_string(Limits::max()), &j);
    v = j.get<V>();
    return true;
  }
  static Json Write(const V& v, WriteContext&) { return v; }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V> && !HasEnumNames<V>>> {
  static bool Read(V& v, const Json& j, ReadContext& ctx) {
    if (!j.is_number_integer()) return ctx.Fail("an integer (enumeration value)", &j);
    // The number is not compared with the enumerators, as there is no member list to check it
    // against.
    v = static_cast<V>(j.get<long long>());
    return true;
  }
  static Json Write(const V& v, WriteContext&) { return static_cast<long long>(v); }
};

// An enumeration with declared members: a member's name or its number; anything else is refused.
// Written back by name, so a copy reads as the designer wrote it.
template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V> && HasEnumNames<V>>> {
  using Names = EnumNames<V>;
  // Lists the accepted members for the error text. Members Red = 0 and Green = 1 of Colour give "a
  // member of Colour by name or number (Red 0, Green 1)".
  static std::string Expected() {
    std::string members;
    for (const auto& m : Names::members)
      members += (members.empty() ? "" : ", ") + std::string(m.name) + " " + std::to_string(static_cast<long long>(m.value));
    return "a member of " + std::string(Names::type) + " by name or number (" + members + ")";
  }
  static bool Read(V& v, const Json& j, ReadContext& ctx) {
    for (const auto& m : Names::members) {
      const bool byName = j.is_string() && j.get_ref<const std::string&>() == m.name;
      // Signed and unsigned numbers are matched separately. Read as long long,
      // 18446744073709551615 would become -1 and match a member of value -1; here an unsigned
      // number is compared only with members that are not negative.
      const bool byNumber = j.is_number_integer() && !j.is_number_unsigned() && j.get<long long>() == static_cast<long long>(m.value);
      const bool byBigNumber = j.is_number_unsigned() && static_cast<long long>(m.value) >= 0 &&
                               j.get<unsigned long long>() == static_cast<unsigned long long>(m.value);
      if (byName || byNumber || byBigNumber) {
        v = m.value;
        return true;
      }
    }
    return ctx.Fail(Expected(), &j);
  }
  // When two members share a value, the one declared first gives the name; reading either name
  // yields the same value.
  static Json Write(const V& v, WriteContext&) {
    for (const auto& m : Names::members)
      if (m.value == v) return std::string(m.name);
    return static_cast<long long>(v);  // set by code outside the members; reading it back refuses it
  }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_floating_point_v<V>>> {
  static bool Read(V& v, const Json& j, ReadContext& ctx) {
    // Integers are accepted as well, so a designer can write 2 for 2.0. Reading into a float
    // rounds to the nearest value it can hold.
    if (!j.is_number()) return ctx.Fail("a number", &j);
    v = j.get<V>();
    return true;
  }
  static Json Write(const V& v, WriteContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static bool Read(std::string& v, const Json& j, ReadContext& ctx) {
    if (!j.is_string()) return ctx.Fail("a string", &j);
    v = j.get<std::string>();
    return true;
  }
  static Json Write(const std::string& v, WriteContext&) { return v; }
};

// Fills N floats starting at out. Callers pass the address of x, so the vector's components must
// be consecutive floats in the order of the array.
template <int N>
bool ReadFloats(float* out, const Json& j, ReadContext& ctx) {
  if (!j.is_array() || j.size() != N) return ctx.Fail("an array of " + std::to_string(N) + " numbers", &j);
  for (int i = 0; i < N; ++i) {
    // Checked element by element while storing: [1, 2, "a"] with N = 3 stores 1 and 2 before it
    // fails, so the target may be partly changed.
    if (!j[i].is_number()) return ctx.Fail("an array of " + std::to_string(N) + " numbers", &j);
    out[i] = j[i].get<float>();
  }
  return true;
}

template <>
struct FieldCodec<Vector2> {
  static bool Read(Vector2& v, const Json& j, ReadContext& ctx) { return ReadFloats<2>(&v.x, j, ctx); }
  static Json Write(const Vector2& v, WriteContext&) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vector2Int> {
  static bool Read(Vector2Int& v, const Json& j, ReadContext& ctx) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer())
      return ctx.Fail("an array of 2 whole numbers", &j);
    const auto x = j[0].get<long long>(), y = j[1].get<long long>();
    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return ctx.Fail("an array of 2 whole numbers in the 32-bit range", &j);
    v = Vector2Int(static_cast<int>(x), static_cast<int>(y));
    return true;
  }
  static Json Write(const Vector2Int& v, WriteContext&) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vector3> {
  static bool Read(Vector3& v, const Json& j, ReadContext& ctx) { return ReadFloats<3>(&v.x, j, ctx); }
  static Json Write(const Vector3& v, WriteContext&) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Vector4> {
  static bool Read(Vector4& v, const Json& j, ReadContext& ctx) { return ReadFloats<4>(&v.x, j, ctx); }
  static Json Write(const Vector4& v, WriteContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};
template <>
struct FieldCodec<Quaternion> {
  static bool Read(Quaternion& v, const Json& j, ReadContext& ctx) {
    // Read into a temporary first, so a malformed array leaves the rotation as it was.
    Vector3 e;
    if (!ReadFloats<3>(&e.x, j, ctx)) return false;
    v = math::Euler(e);
    return true;
  }
  static Json Write(const Quaternion& v, WriteContext&) {
    // Different Euler triples can describe one rotation, so the angles written may differ from
    // those the designer typed.
    Vector3 e = math::ToEuler(v);
    return Json::array({e.x, e.y, e.z});
  }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static bool Read(std::vector<V>& v, const Json& j, ReadContext& ctx) {
    if (!j.is_array()) return ctx.Fail("an array", &j);
    // Clearing first makes resize create every element afresh. Otherwise a record that omits a key
    // would keep that field from the element previously at its index.
    v.clear();
    // Sized once, before any element is read: an ObjectRef element leaves a fixup holding its
    // address, and growing the vector item by item could move it.
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      JsonPathScope scope(ctx, std::to_string(i));
      if (!FieldCodec<V>::Read(v[i], j[i], ctx)) return false;
    }
    return true;
  }
  static Json Write(const std::vector<V>& v, WriteContext& ctx) {
    Json out = Json::array();
    for (const V& item : v) out.push_back(FieldCodec<V>::Write(item, ctx));
    return out;
  }
};

// Object references are resolved after the whole file is built.
GameObject* ObjectOfRef(Object* target);
// Writes null when there is no target, and a component is written as its GameObject. A target
// inside the tree being copied becomes child indices, counting only the children the copy
// includes: the root's second child gives [0, 1], or [0, 0] if the first child is left out. Any
// other target is written by instance id.
Json WriteObjectRef(Object* target, WriteContext& ctx);
// True means only that the reference is well formed. The lookup is queued in ctx.fixups, so a
// missing object is reported when those run. assign is called then, with an object that is not
// null; for a JSON null it is not called at all.
bool ReadObjectRef(const Json& j, ReadContext& ctx, std::function<bool(GameObject*, ReadContext&)> assign);

template <class T>
struct FieldCodec<ObjectRef<T>> {
  static bool Read(ObjectRef<T>& v, const Json& j, ReadContext& ctx) {
    // Emptied first, because a null reference returns without calling the function below.
    v = ObjectRef<T>();
    // Captures the field by reference and runs later, as a fixup: the owner must neither move nor
    // be destroyed before the fixups have run.
    return ReadObjectRef(j, ctx, [&v](GameObject* go, ReadContext& c) {
      if constexpr (std::is_same_v<T, GameObject>) {
        v = ObjectRef<T>(go);
      } else {
        // The file names only the object, not the component, so the component is found by the
        // field's own type T.
        T* component = go->template GetComponent<T>();
        if (!component) return c.Fail("an object that carries the referenced component");
        v = ObjectRef<T>(component);
      }
      return true;
    });
  }
  static Json Write(const ObjectRef<T>& v, WriteContext& ctx) { return WriteObjectRef(v.Get(), ctx); }
};

template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static bool Read(std::shared_ptr<T>& v, const Json& j, ReadContext& ctx) {
    // Dropped before anything is checked, so null and every failure alike leave the field empty.
    v.reset();
    if (j.is_null()) return true;
    if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string())
      return ctx.Fail("{\"asset\": \"Resource/Path\"} or null", &j);
    const std::string path = j["asset"].get<std::string>();
    // Loaded at once, unlike object references, since an asset does not depend on the rest of the
    // file being built.
    v = Resources::Load<T>(path);
    if (!v) return ctx.Fail("an asset at resource path \"" + path + "\"");
    return true;
  }
  static Json Write(const std::shared_ptr<T>& v, WriteContext&) {
    if (!v) return nullptr;
    return Json{{"asset", v->resourcePath()}};
  }
};

template <class S>
struct FieldCodec<S, std::enable_if_t<std::is_class_v<S> && requires(FieldList<S>& l) { S::Describe(l); }>> {
  static const FieldList<S>& List() {
    // Describe runs once for each S, on first use, and its list is kept for the rest of the
    // program. Every later read and write of that type shares it.
    static const FieldList<S> list = [] {
      FieldList<S> l;
      S::Describe(l);
      return l;
    }();
    return list;
  }
  static bool Read(S& v, const Json& j, ReadContext& ctx) { return ReadFields(List(), v, j, ctx, "a record"); }
  static Json Write(const S& v, WriteContext& ctx) { return WriteFields(List(), v, ctx); }
};

}  // namespace engine
