/*
 * Wraps dlopen and dlsym, handing the loader's own error text back when opening fails.
 */
#include "platform/app/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

bool SharedLibrary::Open(const char* file, const char* label, std::string& why) {
  label_ = label;
  // RTLD_NOW makes unresolved symbols fail here instead of at a later call.
  handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* text = dlerror();
    why = text ? text : std::string(file) + " cannot be loaded";
    return false;
  }
  return true;
}

void* SharedLibrary::Find(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

}  // namespace engine
