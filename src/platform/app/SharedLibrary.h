// SharedLibrary: a system library opened on first use rather than linked, and its functions looked
// up by name. It stays open for the process, as a linked library would.
#pragma once

#include <string>

namespace engine {

class SharedLibrary {
 public:
  // Opens `file` (a soname such as "libcurl.so.4"); `label` names the library in errors. False,
  // with why set, when it cannot be loaded.
  bool Open(const char* file, const char* label, std::string& why);

  // Sets `out` to the function `name`; false when the library has none. The first miss is the
  // one kept in why, so a long run of binds reports where it first went wrong.
  template <class F>
  bool Bind(const char* name, F& out, std::string& why) const {
    out = reinterpret_cast<F>(Find(name));
    if (!out && why.empty()) why = label_ + " has no " + name;
    return out != nullptr;
  }

 private:
  void* Find(const char* name) const;

  void* handle_ = nullptr;
  std::string label_;
};

}  // namespace engine
