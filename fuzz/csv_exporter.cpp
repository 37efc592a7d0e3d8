// The table exporter's CSV sources (assets/config/*.csv), checked and written for each table.
#include <sstream>

#include "FuzzSupport.h"
#include "TableExporter.h"
#include "core/config/BasicConfig.h"
#include "core/config/Language.h"
#include "core/config/MusicData.h"

template <class Table>
static void Export(std::string_view text, const std::string& out) {
  // Whatever the exporter reports lands in this local stream and is dropped with it.
  std::ostringstream err;
  tables::TableExporter::Export<typename Table::Item>(Table::TableName, "fuzz.csv", text, out, err);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cw::fuzz::QuietLog();
  // Made on the first input only; the three exports share this one path, so nothing may rely on a
  // table's output after the next call.
  static const std::string out = cw::fuzz::WriteInput("table.bytes", "").string();
  const std::string_view text = cw::fuzz::Text(data, size);
  Export<cw::BasicConfig>(text, out);
  Export<cw::Language>(text, out);
  Export<cw::MusicData>(text, out);
  return 0;
}
