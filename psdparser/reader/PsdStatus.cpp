/*
 * Turns a status number into a fixed English text for logs, through one switch with a return for
 * each status. The texts are string literals: a caller may keep the pointer and must not free it.
 */
#include "psdparser/reader/PsdStatus.h"

namespace psdparser {

const char* PsdStatus_Describe(int status)
{
    switch (status) {
    case PsdStatusOK: return "no error";
    case PsdStatusFileUnreadable: return "the file cannot be read";
    case PsdStatusBadSignature: return "not a PSD file (bad signature)";
    case PsdStatusUnsupportedVersion: return "unsupported PSD version (large document format)";
    case PsdStatusUnsupportedColorMode: return "unsupported colour mode (only RGB and grayscale)";
    case PsdStatusUnsupportedDepth: return "unsupported depth (only 8 and 16 bits per channel)";
    case PsdStatusTooLarge: return "a size or count is over its limit";
    case PsdStatusTruncated: return "a length runs past the end of its section or of the file";
    case PsdStatusMalformed: return "inconsistent values in the file";
    case PsdStatusTooDeeplyNested: return "layer groups are nested too deeply";
    case PsdStatusUnsupportedCompression: return "unsupported channel compression";
    case PsdStatusOutOfMemory: return "out of memory";
    }
    // The parameter is a plain int, so a value outside the enum, such as 12, can arrive and gets
    // this text instead of a null pointer.
    return "unknown status";
}

} // namespace psdparser
