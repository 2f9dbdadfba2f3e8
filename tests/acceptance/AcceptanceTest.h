// The fixture of every scenario: skips without a display, and otherwise
// leaves the scenario a private HOME (AcceptanceHarness.h).
#pragma once

#include "acceptance/AcceptanceHarness.h"

#include <gtest/gtest.h>

class AcceptanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!acceptance::Acceptance_DisplayReady())
            GTEST_SKIP() << "no reachable display: the acceptance scenarios run under xvfb-run";
    }
};
