// Replays the preset corpus through its fuzz entry (see CorpusReplay.h).
#include "CorpusReplay.h"
#include "PresetDrawFuzzEntry.h"

int main(int argc, char** argv)
{
    return CorpusReplay_Main(argc, argv, PresetDrawFuzz_Run);
}
