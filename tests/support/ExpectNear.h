// Component-wise closeness of two vectors, with the failing component named by gtest.
#pragma once

#include <gtest/gtest.h>

#include "platform/math/MathUtil.h"

namespace cw::test {

inline void ExpectNear(const engine::Vector3& got, const engine::Vector3& want, float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

}  // namespace cw::test
