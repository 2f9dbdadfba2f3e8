// PenolithZipFile: the zipped single-file form of a document package (type
// "com.morvane.penolithzip").
//
// Layout, integers unsigned 32-bit little-endian:
//   0       "PNZ_"
//   4       version, 1 (0 is read the same; 2 and above are refused)
//   8       L, the thumbnail's length (low 32 bits)
//   12      L bytes: the package's QuickLook/Thumbnail.png
//   12 + L  to the end: a zip archive of the package folder
//           (PenolithZipArchive.h)
//
// `PenolithZipFile_DataFromPackage` archives a package folder already on disk
// into "<folder>/bundle.zip", builds header + thumbnail + archive in memory
// and deletes bundle.zip again. `PenolithZipFile_Parse` unpacks a file into
// an output folder: the bytes behind the header (and behind the thumbnail
// when it starts with the PNG signature; else right behind the header) are
// copied to "<folder>/bundle.zip", which is extracted with the package limits
// and deleted.
//
// Errors are kit::Error values (domain "Penolith" with the fixed
// texts below; a folder or archive failure keeps its own domain and reason):
//   2   writing, no thumbnail ("... because a preview is missing...")
//   -1  writing, the archive cannot be made; reading, shorter than 12 bytes
//   4   reading, wrong magic
//   5   reading, version 2 or above
//   6   reading, the file ends inside the thumbnail
//
// Ownership: inputs are borrowed; answered data belongs to the caller.
// Main thread only in the application (the shared temporary package path).
#pragma once

#include "kit/Error.h"

#include "foundation/Data.h"
#include "foundation/Ref.h"

#include <cstdint>
#include <string>

inline constexpr uint32_t PenolithZipFileVersion = 1;
inline constexpr size_t PenolithZipFileHeaderLength = 12;
extern const char* const PenolithZipFileArchiveName; // "bundle.zip"
extern const char* const PenolithZipFileErrorDomain; // "Penolith"

extern const char* const PenolithZipFileMissingPreviewText; // code 2 of a save
extern const char* const PenolithZipFileSaveFailedText;      // code -1 of a save
extern const char* const PenolithZipFileLoadFailedText;      // code -1 of a load
extern const char* const PenolithZipFileUnrecognizedText;    // code 4
extern const char* const PenolithZipFileWrongVersionText;    // code 5
extern const char* const PenolithZipFileLoadMissingPreviewText; // code 6

// The 12-byte header for a thumbnail of `thumbnailLength` bytes.
void PenolithZipFile_WriteHeader(uint8_t header[PenolithZipFileHeaderLength], uint64_t thumbnailLength);

// The whole file for the package folder at `packageFolder`; null with
// `error` set (may be null) when `thumbnail` is null (code 2) or the archive
// cannot be made or read back (code -1).
foundation::Ref<foundation::Data> PenolithZipFile_DataFromPackage(const foundation::Data* thumbnail,
                                                                  const std::string& packageFolder,
                                                                  kit::Error* error);

// Unpacks the file at `path` into `outputFolder` (made with its missing
// parents). True when the folder holds the unpacked package.
bool PenolithZipFile_Parse(const std::string& path, const std::string& outputFolder, kit::Error* error);
