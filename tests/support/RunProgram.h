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

// A shell command line, run as it is.
ProgramOutput RunShell(const std::string& command);

// Whether windowed runs can be tested here (Xvfb's xvfb-run is installed).
bool HaveXvfb();

// As RunProgram, in a window on a private Xvfb display of its own. The display and GL drivers
// keep allocations for the life of the process that are not ours, so a sanitized run checks
// memory errors there but not leaks (the headless tests check those).
ProgramOutput RunOnXvfb(const std::string& program, const std::string& args);

}  // namespace cw::test
