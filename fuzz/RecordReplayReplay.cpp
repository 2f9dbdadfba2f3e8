// Replays the record replay's corpus through its fuzz entry (see
// CorpusReplay.h).
#include "CorpusReplay.h"
#include "RecordReplayFuzzEntry.h"

int main(int argc, char** argv)
{
    return CorpusReplay_Main(argc, argv, RecordReplayFuzz_Run);
}
