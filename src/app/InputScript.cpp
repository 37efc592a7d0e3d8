/*
 * Turns script text into events grouped by frame and replays them through engine::Input. Load
 * reads the file and hands its text to Parse, which accepts a script whole or not at all: the
 * first bad line discards everything read so far. InjectFrame only looks up the frame it is given,
 * so the caller must pass each frame number itself, and passing one twice injects its events
 * twice.
 */
#include "app/InputScript.h"

#include <sstream>

#include "platform/resources/FileContents.h"

namespace cw {

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
  const auto text = engine::ReadFileContents(file, error);
  if (!text) {
    error = file.string() + ": " + error;
    return std::nullopt;
  }
  return Parse(*text, file.string(), error);
}

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& label, std::string& error) {
  InputScript script;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    // Cutting at the hash before reading words turns "5 down 10 20 # tap" into a plain event for
    // frame 5, and a comment-only line into a blank one.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    long long frame = 0;
    std::string verb;
    if (!(words >> frame)) {
      // A failed read is an error only if the line holds text; "\r" counts as blank so that files
      // with Windows line ends load.
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      error = label + ":" + std::to_string(number) + ": expected a frame number";
      return std::nullopt;
    }
    auto fail = [&](const std::string& what) {
      error = label + ":" + std::to_string(number) + ": " + what;
      return std::nullopt;
    };
    if (frame < 1 || !(words >> verb)) return fail("expected FRAME (1 or more) and an event");
    Event e{};
    if (verb == "down" || verb == "up" || verb == "move") {
      if (!(words >> e.position.x >> e.position.y)) return fail("expected X Y after " + verb);
      e.kind = verb == "down" ? Event::Kind::Down : verb == "up" ? Event::Kind::Up : Event::Kind::Move;
    } else if (verb == "key") {
      std::string name, state;
      if (!(words >> name >> state) || (state != "down" && state != "up")) return fail("expected key NAME down|up");
      if (name == "escape") e.key = engine::Key::Escape;
      else if (name == "f12") e.key = engine::Key::F12;
      else if (name == "space") e.key = engine::Key::Space;
      else if (name == "return") e.key = engine::Key::Return;
      else return fail("unknown key \"" + name + "\"");
      e.kind = state == "down" ? Event::Kind::KeyDown : Event::Kind::KeyUp;
    } else {
      return fail("unknown event \"" + verb + "\"");
    }
    // A leftover word is refused, so "5 down 10 20 30" fails instead of silently dropping the 30.
    std::string extra;
    if (words >> extra) return fail("unexpected \"" + extra + "\"");
    // Lines need not be sorted by frame, but events sharing a frame keep their file order, which
    // decides whether a down precedes its up.
    script.byFrame_[frame].push_back(e);
    ++script.count_;
  }
  return script;
}

void InputScript::InjectFrame(long long frame) const {
  auto it = byFrame_.find(frame);
  if (it == byFrame_.end()) return;
  for (const Event& e : it->second) {
    switch (e.kind) {
      case Event::Kind::Down: engine::Input::InjectPointerDown(e.position); break;
      case Event::Kind::Up: engine::Input::InjectPointerUp(e.position); break;
      case Event::Kind::Move: engine::Input::InjectPointerMove(e.position); break;
      case Event::Kind::KeyDown: engine::Input::InjectKey(e.key, true); break;
      case Event::Kind::KeyUp: engine::Input::InjectKey(e.key, false); break;
    }
  }
}

}  // namespace cw
