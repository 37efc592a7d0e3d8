// LayerMask: the named layers and masks of them.
#include "platform/object/LayerMask.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Checks the table of layer names in both directions, the bit masks built from names, and naming a
// layer at run time. The names are static state, so TearDown resets them to keep one test's layer
// out of the next.
class LayerMaskTest : public ::testing::Test {
 protected:
  void TearDown() override { LayerMask::ResetNames(); }
};

TEST_F(LayerMaskTest, BuiltInLayersHaveTheirNames) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer("Road"), 8);
  EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);  // unnamed layers are not found by the empty name
  EXPECT_EQ(LayerMask::LayerToName(5), "UI");
  // A valid layer without a name and an index outside 0 to 31 both read as an empty string.
  EXPECT_EQ(LayerMask::LayerToName(20), "");
  EXPECT_EQ(LayerMask::LayerToName(32), "");
  EXPECT_EQ(LayerMask::LayerToName(-1), "");
}

TEST_F(LayerMaskTest, MasksHaveABitPerNamedLayerAndIgnoreUnknownNames) {
  // Layers 0 and 8 give 1 + 256 = 257.
  EXPECT_EQ(LayerMask::GetMask({"Default", "Road"}), (1 << 0) | (1 << 8));
  EXPECT_EQ(LayerMask::GetMask({"Road", "Nowhere"}), 1 << 8);
  EXPECT_EQ(LayerMask::GetMask({}), 0);
}

TEST_F(LayerMaskTest, LevelsCanNameLayers) {
  EXPECT_TRUE(LayerMask::SetLayerName(31, "Obstacle"));
  EXPECT_EQ(LayerMask::NameToLayer("Obstacle"), 31);
  // Bit 31 is the sign bit of an int, so the mask is compared as unsigned.
  EXPECT_EQ(static_cast<unsigned>(LayerMask::GetMask({"Obstacle"})), 1u << 31);
  EXPECT_FALSE(LayerMask::SetLayerName(32, "TooFar"));
  EXPECT_FALSE(LayerMask::SetLayerName(-1, "TooNear"));
  LayerMask::ResetNames();
  EXPECT_EQ(LayerMask::NameToLayer("Obstacle"), -1);
}

}  // namespace
}  // namespace engine
