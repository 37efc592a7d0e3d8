// ConfigDataMgr: loads the packaged tables one after another through file requests, hands each
// file to its table's parser, and when all are done calls the load-end callbacks once. A table
// that fails to load is logged and does not stop start-up. The load runs on a runner that may
// outlive this object; once this is destroyed the load stops at its next step.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/LifeToken.h"
#include "platform/routine/Routine.h"

namespace cw {

class ConfigDataMgr {
 public:
  void AddLoadEndCall(std::function<void()> call);
  engine::Routine LoadDataFromFile();
  // Drops the callbacks: a load still running then ends without calling anyone.
  void OnDestroy();

  // The file request address of "Config/" + tableName + ".bytes"; empty (logged) for no name.
  static std::string GetTableFilePath(std::string_view tableName);

 private:
  static engine::Routine Load(ConfigDataMgr* self, engine::LifeToken::Watcher alive);

  std::vector<std::function<void()>> onLoadEnd;
  engine::LifeToken life_;
};

}  // namespace cw
