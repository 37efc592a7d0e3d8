// The game's table files (Config/*.bytes), read as the game reads them, for each of the three tables.
#include <span>

#include "FuzzSupport.h"
#include "core/config/BasicConfig.h"
#include "core/config/Language.h"
#include "core/config/MusicData.h"

template <class Table>
static void Read(std::span<const std::uint8_t> bytes) {
  if (auto table = Table::Create(bytes, true)) {
    for (const std::string& key : table->GetKeyList()) (void)table->GetDataDic().count(key);
  }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cw::fuzz::QuietLog();
  const std::span<const std::uint8_t> bytes(data, size);
  Read<cw::BasicConfig>(bytes);
  Read<cw::Language>(bytes);
  Read<cw::MusicData>(bytes);
  return 0;
}
