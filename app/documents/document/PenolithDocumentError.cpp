/*
 * Defines the error domain and message texts for opening and saving documents, and a helper that
 * packs a text and its code into an error.
 */
#include "documents/document/PenolithDocumentError.h"

const char* const PenolithErrorDomain = "Penolith";

const char* const PenolithErrorLayerMissingText =
    "Penolith wasn't able to save your document because a layer is missing...";
const char* const PenolithErrorMetadataMissingText =
    "Penolith wasn't able to save your document because metadata are missing...";
const char* const PenolithErrorUnreadableImageText = "Penolith wasn't able to open this image...";
const char* const PenolithErrorTooManyLayersText =
    "Penolith wasn't able to open your document because it has too many layers...";
const char* const PenolithErrorPSDImportText = "Penolith wasn't able to import this Photoshop document...";

// Nothing checks that code and text belong together; the caller must pass a matching pair.
void PenolithDocumentError_Set(kit::Error* error, long code, const char* text)
{
    kit::Error_Set(error, kit::Error_Make(PenolithErrorDomain, code, text));
}
