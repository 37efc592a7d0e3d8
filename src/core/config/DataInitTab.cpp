#include "core/config/DataInitTab.h"

#include "core/config/BasicConfigMgr.h"
#include "core/config/LanguageMgr.h"
#include "core/config/MusicDataMgr.h"

namespace cw {

// Constant-initialised, so it is complete before any other static code can ask for it.
constinit const std::array<DataInitTab::Entry, 3> DataInitTab::dataInitFuncTab{{
    {BasicConfigMgr::tableName, &BasicConfigMgr::InitData},
    {LanguageMgr::tableName, &LanguageMgr::InitData},
    {MusicDataMgr::tableName, &MusicDataMgr::InitData},
}};

}  // namespace cw
