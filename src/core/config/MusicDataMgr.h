// MusicDataMgr: the static owner of the loaded MusicData table ("Config/MusicData.bytes").
#pragma once

#include "core/config/MusicData.h"
#include "core/config/TableMgr.h"

namespace cw {

using MusicDataMgr = TableMgr<MusicData>;

}  // namespace cw
