// PSDImportParser: the PSD import front of the open path. It turns a PSD
// file into a native document package (PenolithPackage.h) that the open
// path then reads like any other.
//
// `synchronoulsyParseFile` empties the scratch folder ("psd_parse_results"
// in the process's temporary folder), parses the file into it
// (PSDFileParser.h) and builds the package at `outputPath` with
// `makePenolithDocument`. Outcome: 0 when the package builder was committed
// and asked to write (a write error is only logged by the builder), -1 when
// the file could not be parsed, -2 when the builder could not commit (also
// for a PSD without layers, which would give a package nobody can read),
// or the system error code when the scratch folder cannot be made.
//
// `makePenolithDocument` reads layers.plist (bottom first; a missing file
// reads as no layers), skips empty names and names that would leave the
// folder, and adds each layer with its PNG (none when missing) and the
// values of its property list: "blend mode" through
// `compositingModeForBlendName`, "visible", "plain" and "opacity" / 255.
// A layer without its files reads as hidden, opacity 0, mode 0, not plain.
// Before the first layer the builder begins with the document size and a
// white paper unless the bottom layer covers it (visible, mode 0, opacity at
// least 1 and plain). The builder becomes the current one (kept until the
// next import), is committed and written as "com.morvane.penolith".
// A refused commit logs "PSD - Error Call Stack Symbols:\n%s" with the
// reason, hands the completion an error (domain "NSCocoaErrorDomain", code
// -2) and answers false.
//
// Main thread only (the builder's write runs on the calling thread).
#pragma once

#include "documents/PSDParseResult.h"
#include "kit/Error.h"

#include <cstdint>
#include <functional>
#include <string>

extern const char* const PSDImportParserScratchFolderName; // "psd_parse_results"

struct PSDImportParserResult {
    kit::Size documentSize; // zero on failure
    int64_t outcome = 0;
};

class PSDImportParser {
public:
    // The error is null when the package was written.
    using Completion = std::function<void(const kit::Error* error)>;

    static PSDImportParserResult synchronoulsyParseFile(const std::string& path, const std::string& outputPath);
    static bool makePenolithDocument(const PSDParseResult& result, const std::string& folder,
                                     const std::string& outputPath, const Completion& completion);

    // The engine's CompositingMode for a layer's blend-mode name; 0 for any
    // name it does not know.
    static int compositingModeForBlendName(const std::string& name);
    // The scratch folder's path.
    static std::string scratchFolderPath();
};
