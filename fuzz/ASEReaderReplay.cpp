// Replays the ASE reader's corpus through its fuzz entry (see CorpusReplay.h).
#include "ASEReaderFuzzEntry.h"
#include "CorpusReplay.h"

int main(int argc, char** argv)
{
    return CorpusReplay_Main(argc, argv, ASEReaderFuzz_Run);
}
