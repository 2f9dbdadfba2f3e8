/*
 * Fills a caller's error record, with one setter fixing the domain and passing the rest on to the
 * other.
 */
#include "documents/PenolithFileError.h"

const char* const PenolithFileErrorDomain = "Penolith";

void PenolithFileError_Set(PenolithFileError* error, std::string domain, int64_t code, std::string description)
{
    if (!error)
        return;
    error->domain = std::move(domain);
    error->code = code;
    error->description = std::move(description);
}

void PenolithFileError_SetPenolith(PenolithFileError* error, int64_t code, const char* description)
{
    // A std::string cannot be built from a null pointer, so null becomes empty text.
    PenolithFileError_Set(error, PenolithFileErrorDomain, code, description ? description : "");
}
