// RunProgram: runs one of the build's programs as a user would, with stdout and stderr together.
#pragma once

#include <string>

namespace cw::test {

struct ProgramOutput {
  int code = -1;     // the exit code; -1 when it did not exit normally
  std::string text;  // stdout and stderr together
};

// `program` is a file name in the build folder ("charmwalk"); args are passed to the shell as is.
ProgramOutput RunProgram(const std::string& program, const std::string& args);

}  // namespace cw::test
