// LanguageMgr: the static owner of the loaded Language table ("Config/Language.bytes").
#pragma once

#include "core/config/Language.h"
#include "core/config/TableMgr.h"

namespace cw {

using LanguageMgr = TableMgr<Language>;

}  // namespace cw
