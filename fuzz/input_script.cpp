// The headless input script (--script FILE), read from a file as the program reads it.
#include "FuzzSupport.h"
#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = cw::fuzz::WriteInput("input.txt", cw::fuzz::Text(data, size));
  std::string error;
  (void)cw::InputScript::Load(file, error);
  return 0;
}
