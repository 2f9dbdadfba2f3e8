// PSDParseResult: what a parsed PSD file tells its importer: the document's
// size in pixels. A plain value (PSDFileParser.h makes it).
#pragma once

#include "kit/Geometry.h"

struct PSDParseResult {
    kit::Size documentSize;
};
