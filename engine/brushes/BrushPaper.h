// BrushPaper: which grain image follows a paper.
//
// A paper image "name.paper.png" has its grain in "name.grey.png": the part
// before the extension loses its last '.'-suffix, which becomes ".grey". A
// paper name without such a suffix gets the fallback grain, which is
// "papers/Plain.grey.png" for plain papers (no paper, or a name containing
// "plain" or "Plain") and "grains/grain.interesting2Cblur.png" otherwise.
// With no paper at all the candidate is empty.
#pragma once

#include <string>

struct BrushPaperGrain {
    std::string candidate; // the grain to try first; empty for no paper
    std::string fallback;  // the grain to use when the candidate does not load
};

// paperFile borrowed, may be null.
BrushPaperGrain BrushPaper_GrainFor(const char* paperFile);
