#include "core/imaging/MathLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gs {
namespace {

// The functions opened at run time are the ones a direct call reaches, to the bit.
TEST(MathLibraryTest, GivesTheLinkedFunctionsResults)
{
    for (const double base : {0.0, 0.25, 0.5, 0.999, 1.0}) {
        for (const double exponent : {0.01, 0.45, 1.0, 1.3, 2.2, 1.99}) {
            const double expected = std::pow(base, exponent);
            EXPECT_EQ(MathPow(base, exponent), expected) << base << "^" << exponent;
        }
    }
    for (int step = -300; step <= 300; ++step) {
        const float angle = static_cast<float>(step) * 0.0314159f;
        EXPECT_EQ(MathSin(angle), std::sin(angle)) << angle;
    }
}

} // namespace
} // namespace gs
