/*
 * Parses one input as a swatch file and checks the range of every component, so a wrong colour
 * stops the run even where no memory error occurs.
 */
#include "ASEReaderFuzzEntry.h"

#include "documents/ASEReader.h"
#include "foundation/ConsoleLog.h"

int ASEReaderFuzz_Run(const uint8_t* data, size_t size)
{
    // Initialised once per process, so the empty log sink is installed on the first call and later
    // calls skip it.
    static const bool quiet = (foundation::ConsoleLog_SetSink([](const std::string&) {}), true);
    (void)quiet;
    ASEReader reader = ASEReader_Make();
    ASEReader_ReadASEData(reader, data, size);
    for (const PaletteColor& color : reader.colors)
        for (int component : {color.red, color.green, color.blue})
            if (component < 0 || component > 255)
                __builtin_trap();
    return reader.colors.empty() ? 1 : 0;
}
