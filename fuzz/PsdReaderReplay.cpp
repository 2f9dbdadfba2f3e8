// Replays the PSD reader's corpus through its fuzz entry (see CorpusReplay.h).
#include "CorpusReplay.h"
#include "PsdReaderFuzzEntry.h"

int main(int argc, char** argv)
{
    return CorpusReplay_Main(argc, argv, PsdReaderFuzz_Run);
}
