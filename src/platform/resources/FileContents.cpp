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

std::optional<nlohmann::ordered_json> ReadJsonFile(const std::filesystem::path& file, std::string& error) {
  const auto text = ReadFileContents(file);
  if (!text) {
    error = "unreadable";
    return std::nullopt;
  }
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(*text, nullptr, false);
  if (doc.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  return doc;
}

}  // namespace engine
