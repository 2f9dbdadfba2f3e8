// Replays the stroke record stream's corpus through its fuzz entry (see
// CorpusReplay.h).
#include "CorpusReplay.h"
#include "RecordStreamFuzzEntry.h"

int main(int argc, char** argv)
{
    return CorpusReplay_Main(argc, argv, RecordStreamFuzz_Run);
}
