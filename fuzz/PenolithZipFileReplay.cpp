// Replays the zipped form's corpus through its fuzz entry (see CorpusReplay.h).
#include "CorpusReplay.h"
#include "PenolithZipFileFuzzEntry.h"

int main(int argc, char** argv)
{
    return CorpusReplay_Main(argc, argv, PenolithZipFileFuzz_Run);
}
