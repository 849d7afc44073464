/*
 * Checks fixed-point products, quotients and angles, including results that do not fit.
 */
#include "core/fixed_point.h"

#include <gtest/gtest.h>

#include <cmath>

namespace loom {
namespace {

TEST(FixedPoint, ProductsAndQuotientsAreExactOrSaturate) {
    const auto fixed = fixedFromDouble;
    EXPECT_EQ(fixedMul(fixed(-3), fixed(0.5)), fixed(-1.5));
    // The product, -90,000, is out of range and stops at the negated maximum, whereas a negative
    // number divided by zero gives INT32_MIN.
    EXPECT_EQ(fixedMul(fixed(-300), fixed(300)), -kFixedMax);
    EXPECT_EQ(fixedDiv(fixed(300), fixed(1.5)), fixed(200));
    EXPECT_EQ(fixedDiv(fixed(300), fixed(0.5)), fixed(600));
    EXPECT_EQ(fixedDiv(INT32_MIN, -1), kFixedMax);
    EXPECT_EQ(fixedDiv(fixed(-1), 0), INT32_MIN);
}

TEST(FixedPoint, AnglesGoRoundTheCircle) {
    for (Fixed angle = -2 * kFixedFullCircle; angle < 2 * kFixedFullCircle; angle += 997) {
        // Angles are radians in fixed point. The tolerance counts raw units, not whole numbers.
        EXPECT_NEAR(fixedSin(angle), std::sin(double(angle) / kFixedOne) * kFixedOne, 300) << angle;
    }
    EXPECT_EQ(fixedSin(-kFixedQuarterCircle), -kFixedOne);
    EXPECT_EQ(fixedAngleNear(0, kFixedFullCircle), kFixedFullCircle);
    // Both directions are equally far here, and the angle stays as it is.
    EXPECT_EQ(fixedAngleNear(kFixedHalfCircle, 0), kFixedHalfCircle);
}

}  // namespace
}  // namespace loom
