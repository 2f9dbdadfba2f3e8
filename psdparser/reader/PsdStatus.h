// PsdStatus: why a PSD file was or was not loaded.
//
// The reader answers one of these for every load; 0 is success, and every
// other value names the first fault found. `PsdStatus_Describe` gives a short
// English text for logs.
#pragma once

namespace psdparser {

enum PsdStatus : int {
    PsdStatusOK = 0,
    PsdStatusFileUnreadable = 1,      // cannot open or read the file
    PsdStatusBadSignature = 2,        // no "8BPS" or a bad section signature
    PsdStatusUnsupportedVersion = 3,  // version 2 (PSB) or another version
    PsdStatusUnsupportedColorMode = 4,// neither RGB nor grayscale
    PsdStatusUnsupportedDepth = 5,    // neither 8 nor 16 bits per channel
    PsdStatusTooLarge = 6,            // a size, count or budget over its cap
    PsdStatusTruncated = 7,           // a length runs past its section or the file
    PsdStatusMalformed = 8,           // values that contradict each other
    PsdStatusTooDeeplyNested = 9,     // layer groups nested deeper than the cap
    PsdStatusUnsupportedCompression = 10,
    PsdStatusOutOfMemory = 11,
};

const char* PsdStatus_Describe(int status);

} // namespace psdparser
