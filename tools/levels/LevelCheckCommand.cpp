/*
 * Settles which levels to check, shares them among forked worker processes and prints one report
 * from what they send back. Arguments become targets first, and tracks and scene files are added
 * to the package before the first fork, so that each worker finds them there. A worker sends one
 * JSON line per level down its own pipe, in the order of its list; the parent drains the pipes,
 * then collects exit states, then matches lines to targets by position. The exit code is 0 when
 * all is well, 1 for a faulty track or a failed check, and 2 when the arguments, the package or
 * the start of a worker fail.
 */
#include "LevelCheckCommand.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "InputFile.h"
#include "LevelCheck.h"
#include "LevelCheckPackage.h"
#include "LevelCheckResult.h"
#include "LevelCheckTable.h"
#include "Themes.h"
#include "TrackBuild.h"
#include "TrackBuilder.h"
#include "TrackReader.h"
#include "app/App.h"
#include "platform/log/Log.h"

namespace cw::levels {

namespace {

namespace fs = std::filesystem;

// A level to check. The index is its place in the package's build list, which is what a worker
// plays; scene and source only label the result.
struct Target {
  int index = 0;
  std::string scene;
  std::string source;  // the file it came from, if any
};

// The limit of eight digits keeps the value at 99999999 or below, so a std::stoi after this test
// can neither throw nor overflow an int.
bool AllDigits(const std::string& s) {
  return !s.empty() && s.size() < 9 && s.find_first_not_of("0123456789") == std::string::npos;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  // The size test comes first: with a tail longer than s the unsigned subtraction would wrap
  // around.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool ReadText(const fs::path& path, std::string& out, std::string& error,
              std::uintmax_t maxBytes = InputFile::kMaxTextBytes) {
  return InputFile::Read(path, out, error, maxBytes);
}

// The themes and base scene a track is built on: the package's unless the command line says.
struct TrackInputs {
  fs::path themes, base;
};

// Builds a track into the package as `build` would; its faults are printed, and the result is
// the scene's build index, or -1 (faults printed, or error set when a file cannot be used).
int AddTrack(const fs::path& path, const TrackInputs& given, LevelCheckPackage& package, bool& faults, std::string& error) {
  const fs::path& themesFile = given.themes;
  const fs::path& baseFile = given.base;
  std::string text;
  Themes themes;
  // A file that cannot be read returns with error set and faults untouched, which stops the whole
  // command. Faults inside a themes or track file are printed here and set faults instead, so the
  // caller can go on to the next argument.
  if (!ReadText(themesFile, text, error)) return -1;
  if (!themes.Read(text, themesFile.string())) {
    for (const std::string& e : themes.Errors()) std::cerr << e << "\n";
    faults = true;
    return -1;
  }
  const std::optional<TrackBuilder::Json> base = InputFile::ReadScene(baseFile, error);
  if (!base) return -1;
  if (!ReadText(path, text, error)) return -1;
  TrackReader reader;
  if (!reader.Read(text, path.string(), &themes)) {
    for (const std::string& e : reader.Errors()) std::cerr << e << "\n";
    faults = true;
    return -1;
  }
  // track and theme point into reader and themes, which must both outlive the calls below. The
  // lookup counts on the reader, which was handed these themes, having accepted only a track whose
  // theme is among them.
  const Track& track = reader.Result();
  const Themes::Theme& theme = *themes.Find(track.theme);
  for (const auto& [name, material] : TrackBuilder::Materials(theme))
    if (!package.AddResource(name + ".mat", material.dump() + "\n", error)) return -1;
  return package.Add(track.scene, TrackBuilder::Scene(track, theme, *base).dump(1) + "\n", error);
}

// Resolves the arguments into the levels to check, adding scene files and tracks to the package.
// faults: a track had faults (printed); the others are still resolved.
bool Targets(const std::vector<std::string>& names, const TrackInputs& trackInputs, LevelCheckPackage& package,
             std::vector<Target>& out, bool& faults, std::string& error) {
  // Taken before anything is added, so numbers and names can only mean levels the package was
  // opened with. With a count of 11, the numbers 1 to 10 are accepted and 11 is refused, even
  // after a track has been added.
  const int count = static_cast<int>(package.scenes().size());
  if (names.empty()) {
    // Index 0 is not offered as a level: this loop, the number range and the name search below
    // start at 1.
    for (int i = 1; i < count; ++i) out.push_back({i, package.scenes()[i], ""});
    if (out.empty()) error = "the build list has no level scenes";
    return !out.empty();
  }
  for (const std::string& name : names) {
    if (EndsWith(name, ".track")) {
      // Fresh for each track, so that a fault in an earlier one does not make a later good one
      // look faulty.
      bool faulty = false;
      const int index = AddTrack(name, trackInputs, package, faulty, error);
      if (faulty) {
        faults = true;
        continue;
      }
      if (index < 0) return false;
      out.push_back({index, package.scenes()[static_cast<size_t>(index)], name});
    } else if (EndsWith(name, ".json")) {
      std::string text;
      if (!ReadText(name, text, error, InputFile::kMaxSceneBytes)) return false;
      const std::string scene = fs::path(name).stem().string();
      const int index = package.Add(scene, text, error);
      if (index < 0) {
        // ReadText already puts the path in its errors, so only a refusal by the package gets it
        // here.
        error = name + ": " + error;
        return false;
      }
      out.push_back({index, scene, name});
    } else if (AllDigits(name)) {
      const int index = std::stoi(name);
      if (index < 1 || index >= count) {
        error = "build index " + name + ": the build list has level scenes 1 to " + std::to_string(count - 1);
        return false;
      }
      out.push_back({index, package.scenes()[index], ""});
    } else {
      int index = -1;
      // The loop does not stop at a match: if a name occurs twice, the later index is taken.
      for (int i = 1; i < count; ++i)
        if (package.scenes()[i] == name) index = i;
      if (index < 0) {
        error = "\"" + name + "\": no such level in the build list";
        return false;
      }
      out.push_back({index, name, ""});
    }
  }
  return true;
}

// One worker: checks its levels one after another, one JSON line each down the pipe.
[[noreturn]] void Worker(const std::vector<Target>& mine, const fs::path& package, int out, bool verbose) {
  // The game prints its own result lines on stdout; the report is the parent's.
  const int devNull = open("/dev/null", O_WRONLY);
  if (devNull >= 0) dup2(devNull, STDOUT_FILENO);
  engine::Log::SetConsoleEnabled(verbose);
  const LevelCheck check(package);
  for (const Target& t : mine) {
    LevelCheckResult r = check.Check(t.index, t.scene);
    r.source = t.source;
    // A message may quote bytes of a broken file that are not UTF-8.
    const std::string line = r.ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // A write may take only part of the line: if 5000 of 8000 bytes go through, the next pass
    // sends the remaining 3000. The line break added above is the only one in the record, since
    // JSON escapes those inside strings, and the parent splits on it.
    for (size_t done = 0; done < line.size();) {
      const ssize_t n = write(out, line.data() + done, line.size() - done);
      if (n <= 0) std::exit(3);
      done += static_cast<size_t>(n);
    }
  }
  close(out);
  // Leaves the process here instead of returning into the parent's code. std::exit does not unwind
  // the stack, so the package object copied from the parent is not destroyed in the child.
  std::exit(0);
}

// A worker as the parent sees it. The buffer holds raw pipe bytes, which may end in the middle of
// a line until the pipe is closed; line k of it belongs to targets[k].
struct Job {
  pid_t pid = -1;
  int fd = -1;
  std::string buffer;
  std::vector<size_t> targets;  // indices into the target list
};

}  // namespace

int LevelCheckCommand::Run(const std::vector<std::string>& args) {
  fs::path packageDir = App::DefaultPackageDir(nullptr);
  TrackInputs trackInputs;
  int jobs = 2;
  bool verbose = false;
  std::vector<std::string> names;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Checked once for the options that take a value, so that each ++i below stays inside args.
    if ((a == "--package" || a == "--jobs" || a == "--themes" || a == "--base") && i + 1 >= args.size()) {
      std::cerr << "charmwalk-levels check: " << a << " needs a value\n";
      return 2;
    }
    if (a == "--package") {
      packageDir = args[++i];
    } else if (a == "--themes") {
      trackInputs.themes = args[++i];
    } else if (a == "--base") {
      trackInputs.base = args[++i];
    } else if (a == "--jobs") {
      const std::string& n = args[++i];
      // AllDigits must come first, as it keeps std::stoi from throwing; 0 and 65 are both refused.
      if (!AllDigits(n) || std::stoi(n) < 1 || std::stoi(n) > 64) {
        std::cerr << "charmwalk-levels check: --jobs " << n << ": expected a number from 1 to 64\n";
        return 2;
      }
      jobs = std::stoi(n);
    } else if (a == "--verbose") {
      verbose = true;
    } else if (a.rfind("--", 0) == 0) {
      std::cerr << "charmwalk-levels check: unknown option " << a << "\nusage: charmwalk-levels " << kUsage << "\n";
      return 2;
    } else {
      names.push_back(a);
    }
  }
  // Filled in after the loop, so --package counts wherever it stands on the command line.
  if (trackInputs.themes.empty()) trackInputs.themes = TrackBuild::ThemesIn(packageDir);
  if (trackInputs.base.empty()) trackInputs.base = TrackBuild::BaseIn(packageDir);
  const auto started = std::chrono::steady_clock::now();
  LevelCheckPackage package;
  std::string error;
  std::vector<Target> targets;
  bool faults = false;
  if (!package.Open(packageDir, error) || !Targets(names, trackInputs, package, targets, faults, error)) {
    std::cerr << "charmwalk-levels check: " << error << "\n";
    return 2;
  }
  // A track with faults cannot be played: nothing is checked until it is mended.
  if (faults) return 1;

  // Level i goes to worker i mod N: the list's neighbours, often alike in length, are spread.
  jobs = std::min<int>(jobs, static_cast<int>(targets.size()));
  // There is at least one target here, since an empty selection has already returned, so the
  // modulo below never divides by zero. With 5 targets and 2 jobs, worker 0 gets 0, 2 and 4, and
  // worker 1 gets 1 and 3.
  std::vector<Job> workers(static_cast<size_t>(jobs));
  for (size_t i = 0; i < targets.size(); ++i) workers[i % workers.size()].targets.push_back(i);
  // fork copies unflushed output along with the rest of the process, and a child could then print
  // it a second time.
  std::cout.flush();
  std::cerr.flush();
  for (Job& job : workers) {
    int fds[2];
    if (pipe(fds) != 0) {
      std::cerr << "charmwalk-levels check: cannot make a pipe\n";
      return 2;
    }
    std::vector<Target> mine;
    for (size_t t : job.targets) mine.push_back(targets[t]);
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      // Only workers started earlier have an fd by now; the child inherited their read ends and
      // has no use for them.
      for (const Job& other : workers)
        if (other.fd >= 0) close(other.fd);
      Worker(mine, package.dir(), fds[1], verbose);
    }
    // The parent must give up its write end, or read would never report the end of this pipe.
    // Doing it before the next fork also keeps later workers from inheriting it.
    close(fds[1]);
    if (pid < 0) {
      close(fds[0]);
      std::cerr << "charmwalk-levels check: cannot start a worker process\n";
      return 2;
    }
    job.pid = pid;
    job.fd = fds[0];
  }

  // Read every worker's lines as they come (none waits on a full pipe).
  std::vector<pollfd> open;
  for (Job& job : workers) open.push_back({job.fd, POLLIN, 0});
  size_t left = open.size();
  while (left > 0) {
    if (poll(open.data(), open.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (size_t i = 0; i < open.size(); ++i) {
      // A finished pipe has fd -1, which poll ignores, so the entries keep their places and
      // open[i] still matches workers[i]. A hang-up is read too, because bytes may still be
      // waiting in the pipe.
      if (open[i].fd < 0 || !(open[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      const ssize_t n = read(open[i].fd, buf, sizeof buf);
      if (n > 0) {
        workers[i].buffer.append(buf, static_cast<size_t>(n));
        continue;
      }
      close(open[i].fd);
      open[i].fd = -1;
      --left;
    }
  }

  // Kept in target order, so the report follows the arguments whichever worker finishes first.
  std::vector<LevelCheckResult> results(targets.size());
  std::vector<std::string> troubles;  // workers that ended badly after their last level
  for (Job& job : workers) {
    int status = 0;
    // Only after the pipes are drained: a worker blocked on a full pipe would never exit, and this
    // wait would never end.
    waitpid(job.pid, &status, 0);
    std::istringstream lines(job.buffer);
    std::string line;
    size_t got = 0;
    while (got < job.targets.size() && std::getline(lines, line)) {
      // With exceptions off, a line that is cut short gives a discarded value instead of a throw.
      // The first line FromJson refuses ends the reading, since later ones could no longer be
      // placed by position.
      const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
      LevelCheckResult r;
      std::string why;
      if (!LevelCheckResult::FromJson(j, r, why)) break;
      results[job.targets[got++]] = std::move(r);
    }
    // What a worker that died left unchecked fails, with how it ended.
    const std::string ending = WIFSIGNALED(status) ? "was killed by signal " + std::to_string(WTERMSIG(status))
                                                   : "exited with code " + std::to_string(WEXITSTATUS(status));
    const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!clean && got == job.targets.size()) troubles.push_back("a worker process " + ending + " after its last level");
    // got is the number of results taken. If a worker with 3 levels dies after sending 1, its
    // second and third are filled in here as failures, so they cannot pass as empty results.
    for (; got < job.targets.size(); ++got) {
      LevelCheckResult& r = results[job.targets[got]];
      const Target& t = targets[job.targets[got]];
      r.level = t.scene;
      r.index = t.index;
      r.source = t.source;
      r.failures.push_back("the check's worker process " + ending + " before it was done with this level");
    }
  }

  bool allOk = true;
  for (const LevelCheckResult& r : results) {
    std::cout << LevelCheckTable::Block(r) << "\n";
    allOk = allOk && r.ok();
  }
  std::cout << LevelCheckTable::Summary(results);
  for (const std::string& t : troubles) std::cout << "FAIL: " << t << "\n";
  // A worker that ended badly after its last level fails the command even when each level passed.
  allOk = allOk && troubles.empty();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("checked in %.2f s of wall time, %d worker process%s\n", wall, jobs, jobs == 1 ? "" : "es");
  std::fflush(stdout);
  return allOk ? 0 : 1;
}

}  // namespace cw::levels
