// Replays the property-list reader's corpus through its fuzz entry (see
// CorpusReplay.h).
#include "CorpusReplay.h"
#include "PropertyListFuzzEntry.h"

int main(int argc, char** argv)
{
    return CorpusReplay_Main(argc, argv, PropertyListFuzz_Run);
}
