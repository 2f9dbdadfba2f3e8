// FakePELog: one log of what a logic test saw happen, in order: the fake
// engine's recorded calls (FakePE_TakeCalls) and the notes the test's
// delegates and hooks write, so that a sequence of both reads as it ran.
#pragma once

#include "fakepe/FakePE.h"

#include <string>
#include <vector>

class FakePELog {
public:
    void Note(const std::string& text)
    {
        Flush();
        lines.push_back(text);
    }
    // The lines so far, forgotten afterwards.
    std::vector<std::string> Take()
    {
        Flush();
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }
    // The lines that start with one of the prefixes (PE function names,
    // notes), in order; all the lines are forgotten afterwards.
    std::vector<std::string> TakeStartingWith(const std::vector<std::string>& prefixes)
    {
        std::vector<std::string> kept;
        for (const std::string& line : Take())
            for (const std::string& prefix : prefixes)
                if (line.rfind(prefix, 0) == 0) {
                    kept.push_back(line);
                    break;
                }
        return kept;
    }
    // How many lines start with the prefix (the log is kept).
    int CountStartingWith(const std::string& prefix)
    {
        Flush();
        int count = 0;
        for (const std::string& line : lines)
            count += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }

private:
    void Flush()
    {
        for (std::string& call : FakePE_TakeCalls())
            lines.push_back(std::move(call));
    }
    std::vector<std::string> lines;
};
