// A run repeats for a seed only if every random draw of the game comes from the engine's one
// seeded generator (engine::Random). The game's folders are held to that here; the engine may
// use the system's randomness where nothing of the game depends on it (a device id).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

TEST(RandomSource, TheGameDrawsOnlyFromTheEnginesSeededGenerator) {
  const std::filesystem::path src = std::filesystem::path(CHARMWALK_SOURCE_DIR) / "src";
  const std::regex other(R"(\b(std::rand|srand|rand|random_device|mt19937(_64)?|default_random_engine|minstd_rand)\s*[\(\{<; ]|#include\s*<random>|#include\s*<cstdlib>.*rand)");
  std::string found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string rel = std::filesystem::relative(entry.path(), src).generic_string();
    if (rel.rfind("platform/", 0) == 0) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const std::string code = line.substr(0, line.find("//"));
      if (std::regex_search(code, other)) found += rel + ":" + std::to_string(number) + ": " + line + "\n";
    }
  }
  EXPECT_TRUE(found.empty()) << "random numbers outside engine::Random:\n" << found;
}

}  // namespace
