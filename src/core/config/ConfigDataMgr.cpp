#include "core/config/ConfigDataMgr.h"

#include "core/config/DataInitTab.h"
#include "platform/log/Log.h"
#include "platform/net/WebRequest.h"
#include "util/TarvekHelper.h"

namespace cw {

void ConfigDataMgr::AddLoadEndCall(std::function<void()> call) { onLoadEnd.push_back(std::move(call)); }

void ConfigDataMgr::OnDestroy() { onLoadEnd.clear(); }

std::string ConfigDataMgr::GetTableFilePath(std::string_view tableName) {
  if (tableName.empty()) {
    engine::Log::Error("ConfigDataManager ----------------> tableName is null !!");
    return {};
  }
  return TarvekHelper::GetStreamingFilePath("Config/" + std::string(tableName) + ".bytes");
}

// The watch is taken now, at the call: the routine may first run after this object is gone.
engine::Routine ConfigDataMgr::LoadDataFromFile() { return Load(this, life_.Watch()); }

engine::Routine ConfigDataMgr::Load(ConfigDataMgr* self, engine::LifeToken::Watcher alive) {
  for (const DataInitTab::Entry& entry : DataInitTab::dataInitFuncTab) {
    if (alive.expired()) co_return;  // this manager went before or while a request was out
    auto request = engine::WebRequest::Get(GetTableFilePath(entry.tableName));
    co_await request->SendWebRequest();
    if (alive.expired()) {
      request->Dispose();
      co_return;
    }
    if (!request->error().empty()) {
      engine::Log::Error("Error while downloading: " + request->error());
    } else {
      entry.init(request->data());
    }
    request->Dispose();
  }
  auto calls = self->onLoadEnd;
  for (auto& call : calls)
    if (call) call();
}

}  // namespace cw
