// What the tables of scenarios (MenuTable.h, PanelControlTable.h) are
// checked against: the tests of this program, as gtest registered them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace acceptance {

// Whether `name` ("Suite.Test") is a test of this program.
bool Acceptance_ScenarioExists(const std::string& name);

// Every entry of `table` that `isPending` does not tell pending names a test
// of this program in its `scenario`: a test failure for each that does not,
// naming the entry by its `item`.
template <typename Entry>
void Acceptance_ExpectNamedScenariosExist(const std::vector<Entry>& table, const char* Entry::*item,
                                          bool (*isPending)(const Entry&))
{
    for (const Entry& entry : table)
        if (!isPending(entry))
            EXPECT_TRUE(Acceptance_ScenarioExists(entry.scenario))
                << entry.*item << " names " << entry.scenario << ", which is not a scenario of this program";
}

} // namespace acceptance
