// PESetDefaultTimeConstant reaches the PT1 module default: filters made
// afterwards take it, filters already made keep theirs.
#include "api/PenolithEngine.h"
#include "brushes/PT1.h"

#include <gtest/gtest.h>

namespace {

TEST(DefaultTimeConstant, ThePublicSetterChangesOnlyFiltersMadeAfterwards)
{
    float saved = PT1_GetDefaultTimeConstant();
    auto* before = static_cast<PT1*>(PT1_Alloc());
    ASSERT_NE(before, nullptr);

    PESetDefaultTimeConstant(0.125f);
    EXPECT_EQ(PT1_GetDefaultTimeConstant(), 0.125f);
    auto* after = static_cast<PT1*>(PT1_Alloc());
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(PT1_GetTimeConstant(after), 0.125f);
    EXPECT_EQ(PT1_GetTimeConstant(before), saved);

    PT1_Free(after);
    PT1_Free(before);
    PESetDefaultTimeConstant(saved);
    EXPECT_EQ(PT1_GetDefaultTimeConstant(), saved);
}

} // namespace
