// BasicConfigMgr: the static owner of the loaded BasicConfig table ("Config/BasicConfig.bytes").
#pragma once

#include "core/config/BasicConfig.h"
#include "core/config/TableMgr.h"

namespace cw {

using BasicConfigMgr = TableMgr<BasicConfig>;

}  // namespace cw
