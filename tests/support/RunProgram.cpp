/*
 * Runs command lines through popen and gathers their output and exit code; the other functions
 * only build a command line and hand it to RunShell.
 */
#include "support/RunProgram.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace cw::test {

ProgramOutput RunShell(const std::string& command) {
  ProgramOutput out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer{};
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.text.append(buffer.data(), n);
  // Output is read to its end before pclose waits for the exit, so a program that fills the pipe
  // can't block forever.
  const int status = pclose(pipe);
  out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

ProgramOutput RunProgram(const std::string& program, const std::string& args) {
  return RunShell(std::string(CHARMWALK_BIN_DIR) + "/" + program + " " + args);
}

bool HaveXvfb() { return RunShell("command -v xvfb-run").code == 0; }

ProgramOutput RunOnXvfb(const std::string& program, const std::string& args) {
#if defined(__SANITIZE_ADDRESS__)
  // As a prefix to the command, the setting reaches xvfb-run and, by inheritance, the program.
  const std::string env = "ASAN_OPTIONS=detect_leaks=0 ";
#else
  const std::string env;
#endif
  return RunShell(env + "xvfb-run -a -s '-screen 0 1280x1024x24' " + std::string(CHARMWALK_BIN_DIR) + "/" + program +
                  " " + args);
}

}  // namespace cw::test
