/*
 * Searches gtest's registry of suites and tests linearly; the total counts include disabled and
 * filtered-out tests.
 */
#include "acceptance/ScenarioTables.h"

namespace acceptance {

// The match is exact and case-sensitive, so a suite name alone finds nothing.
bool Acceptance_ScenarioExists(const std::string& name)
{
    const ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit->total_test_suite_count(); ++i) {
        const ::testing::TestSuite* suite = unit->GetTestSuite(i);
        for (int j = 0; j < suite->total_test_count(); ++j)
            if (std::string(suite->name()) + "." + suite->GetTestInfo(j)->name() == name)
                return true;
    }
    return false;
}

} // namespace acceptance
