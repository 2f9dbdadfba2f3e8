// PenolithFileError: why a document file could not be read or written, as
// the document layer reports it: a domain ("Penolith" for the document's own
// failures), a small integer code and the localized description, a fixed
// English text that does not go through the string table.
//
// A plain value; `PenolithFileError_Set` fills an out-argument that may be
// null (an error is stored only when the caller asked for one).
#pragma once

#include <cstdint>
#include <string>

extern const char* const PenolithFileErrorDomain; // "Penolith"

struct PenolithFileError {
    std::string domain;
    int64_t code = 0;
    std::string description;
};

void PenolithFileError_Set(PenolithFileError* error, std::string domain, int64_t code, std::string description);
void PenolithFileError_SetPenolith(PenolithFileError* error, int64_t code, const char* description);
