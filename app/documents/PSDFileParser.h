// PSDFileParser: runs the PSD layer-tree parser and its layer export on one
// file (psdparser/parser), leaving in an output folder one PNG and one
// property list per layer, a folder per group and "layers.plist", the layer
// paths bottom first.
//
// `executeParsingAtPath` parses, exports and writes layers.plist (a name
// that is not UTF-8 is written as the empty string); it answers the
// document's size, or a zero size with an error in the domain
// "PSD Parser Error" whose code is the reader's status. A layers.plist that
// cannot be written is logged ("Error when trying to write the list of
// layers to: %s") and the size is still answered.
// `synchronouslyParseFile` empties (removes and makes again) the output
// folder first and answers the result, or none on failure.
//
// Runs on the calling thread; keeps nothing between calls. Paths borrowed.
#pragma once

#include "documents/PSDParseResult.h"
#include "kit/Error.h"

#include <optional>
#include <string>

extern const char* const PSDFileParserErrorDomain; // "PSD Parser Error"
extern const char* const PSDFileParserLayerListName; // "layers.plist"

class PSDFileParser {
public:
    static kit::Size executeParsingAtPath(const std::string& path, const std::string& outputPath,
                                          kit::Error* error);
    static std::optional<PSDParseResult> synchronouslyParseFile(const std::string& path,
                                                                const std::string& outputPath);
};
