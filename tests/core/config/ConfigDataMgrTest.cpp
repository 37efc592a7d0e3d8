// The table load: it calls its load-end callbacks once all tables are in, and stops, calling
// nobody, once its manager has gone (the runner it runs on lives on).
#include "core/config/ConfigDataMgr.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/config/BasicConfigMgr.h"
#include "core/config/LanguageMgr.h"
#include "core/config/MusicDataMgr.h"
#include "core/startup/IEnumeratorTool.h"
#include "platform/object/GameObject.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

class ConfigDataMgrTest : public ::testing::Test {
 protected:
  ConfigDataMgrTest() {
    ResetTables();
    engine::GameObject::Create("GameMain")->AddComponent<IEnumeratorTool>();
    config->AddLoadEndCall([this] { ++loadEnds; });
  }
  ~ConfigDataMgrTest() override { ResetTables(); }
  static void ResetTables() {
    IEnumeratorTool::Reset();
    BasicConfigMgr::Reset();
    LanguageMgr::Reset();
    MusicDataMgr::Reset();
  }

  test::TestEngine engine{{.useDataDir = false}};
  std::unique_ptr<ConfigDataMgr> config = std::make_unique<ConfigDataMgr>();
  int loadEnds = 0;
};

TEST_F(ConfigDataMgrTest, CallsTheLoadEndCallbacksOnceWhenEveryTableIsIn) {
  IEnumeratorTool::StartCoroutine(config->LoadDataFromFile());
  engine.Step(10);
  EXPECT_EQ(loadEnds, 1);
  EXPECT_NE(MusicDataMgr::data, nullptr);
}

TEST_F(ConfigDataMgrTest, ALoadWhoseManagerHasGoneStopsWithoutCallingAnyone) {
  // Gone before the routine started (it waits on the runner's queue), or while a request is out.
  for (int framesBeforeGoing : {0, 1, 2}) {
    SCOPED_TRACE(framesBeforeGoing);
    ResetTables();
    config = std::make_unique<ConfigDataMgr>();
    config->AddLoadEndCall([this] { ++loadEnds; });
    IEnumeratorTool::StartCoroutine(config->LoadDataFromFile());
    engine.Step(framesBeforeGoing);
    config.reset();
    engine.Step(10);
    EXPECT_EQ(loadEnds, 0);
    EXPECT_EQ(MusicDataMgr::data, nullptr);  // it stopped at once, before the last table
  }
}

}  // namespace
}  // namespace cw
