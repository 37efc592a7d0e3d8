#include "support/RunProgram.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace cw::test {

ProgramOutput RunProgram(const std::string& program, const std::string& args) {
  const std::string command = std::string(CHARMWALK_BIN_DIR) + "/" + program + " " + args + " 2>&1";
  ProgramOutput out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer{};
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.text.append(buffer.data(), n);
  const int status = pclose(pipe);
  out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

}  // namespace cw::test
