// penolith-imagegen: writes the generated brush tips, papers and grains.
//
// Usage: penolith-imagegen OUTPUT_FOLDER [STAMP_FILE]
// Every image of the catalogue is written under OUTPUT_FOLDER at its asset
// path, with the fill patterns' descriptors beside their images; the
// optional stamp file is written last, once all images are in
// place, so a build can tell a finished run from an interrupted one.
#include "imagegen/ImageCatalogue.h"
#include "imagegen/Patterns.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [STAMP_FILE]\n", argv[0]);
        return 2;
    }
    if (!ImageCatalogue_WriteAll(argv[1]) || !Patterns_WriteDescriptors(argv[1]))
        return 1;
    if (argc == 3) {
        std::FILE* stamp = std::fopen(argv[2], "w");
        if (!stamp || std::fputs("generated\n", stamp) < 0 || std::fclose(stamp) != 0) {
            std::fprintf(stderr, "%s: could not write %s\n", argv[0], argv[2]);
            return 1;
        }
    }
    return 0;
}
