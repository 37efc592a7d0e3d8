#include "platform/resources/FileContents.h"

#include <fstream>
#include <sstream>

namespace engine {

std::optional<std::string> ReadFileContents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return std::move(ss).str();
}

}  // namespace engine
