// PenolithDocumentError: the failures of reading or writing a document as
// the user is told of them: errors (kit/Error.h) of the domain "Penolith"
// with a small code and one fixed English description, not passed through
// the string table.
//
// Codes of the package, its reading and its saving:
//   1  a save that the engine answered no read of
//   3  Properties.plist could not be made
//   7  an image file that cannot be opened
//   8  a package that declares more layers than a document can have
//   9  a PSD file that could not be imported
// (The zipped single file and the flat image data use codes of their own.)
#pragma once

#include "kit/Error.h"

extern const char* const PenolithErrorDomain; // "Penolith"

extern const char* const PenolithErrorLayerMissingText;    // code 1
extern const char* const PenolithErrorMetadataMissingText; // code 3
extern const char* const PenolithErrorUnreadableImageText; // code 7
extern const char* const PenolithErrorTooManyLayersText;   // code 8
extern const char* const PenolithErrorPSDImportText;       // code 9

// Stores the error in `error` when it is not null (callers may pass none).
void PenolithDocumentError_Set(kit::Error* error, long code, const char* text);
