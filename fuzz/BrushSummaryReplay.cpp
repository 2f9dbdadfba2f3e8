// Replays the brush preset summary reader's corpus through its fuzz entry
// (see CorpusReplay.h).
#include "BrushSummaryFuzzEntry.h"
#include "CorpusReplay.h"

int main(int argc, char** argv)
{
    return CorpusReplay_Main(argc, argv, BrushSummaryFuzz_Run);
}
