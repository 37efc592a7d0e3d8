// InputScript: scripted input for headless runs. One event a line, "#" starts a comment:
//   FRAME down X Y | FRAME up X Y | FRAME move X Y     the pointer, in screen pixels
//   FRAME key escape|f12|space|return down|up          a key
// Events of frame F are injected just before frame F runs.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace cw {

class InputScript {
 public:
  struct Event {
    enum class Kind { Down, Up, Move, KeyDown, KeyUp } kind;
    engine::Vector2 position{0, 0};
    engine::Key key = engine::Key::None;
  };

  // Nothing (with "file:line: what is wrong" in error) when a line cannot be read.
  static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);
  static std::optional<InputScript> Parse(const std::string& text, const std::string& label, std::string& error);
  // Injects the events of that frame.
  void InjectFrame(long long frame) const;
  size_t size() const { return count_; }

 private:
  std::map<long long, std::vector<Event>> byFrame_;
  size_t count_ = 0;
};

}  // namespace cw
