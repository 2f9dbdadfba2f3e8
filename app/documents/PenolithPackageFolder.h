// PenolithPackageFolder: a document package on disk, written from its
// contents and read back into named bytes (layout in PenolithPackage.h).
//
// Writing makes the whole package in a new folder beside the target and then
// swaps it in with one rename, so the target holds either its old contents or
// exactly the new entries, never a mix: every entry of an older package at
// that place that the contents do not name (old layer files, the legacy
// metadata file, anything foreign) is gone afterwards. A file name that is
// not a safe file name of the package refuses the write.
//
// Reading takes the regular files directly inside the package and inside its
// QuickLook folder, each under its own name, in the order of the folder's
// listing (not defined). It refuses a path that is no folder; it passes over
// (and logs) symbolic links, other folders, names that are not safe, files
// larger than PenolithPackageMaximumFileSize and entries beyond
// PenolithPackageMaximumEntries. The metadata files (Properties.plist and the
// legacy PenolithFileManagerCachePaths.plist) are among the files;
// `PenolithPackageFolder_MetadataFile` picks the one to read.
//
// Ownership: contents and results hold their bytes through Refs; nothing is
// borrowed past a call. Not synchronised.
#pragma once

#include "foundation/Data.h"
#include "foundation/Ref.h"

#include <cstddef>
#include <string>
#include <vector>

constexpr size_t PenolithPackageMaximumEntries = 4096;

struct PenolithPackageFile {
    std::string name;
    foundation::Ref<foundation::Data> bytes;
};

struct PenolithPackageContents {
    // Properties.plist; none writes no metadata file.
    foundation::Ref<foundation::Data> properties;
    // Files at the top of the package (the layer images).
    std::vector<PenolithPackageFile> files;
    // The QuickLook folder, written when `hasQuickLook` is set (also empty).
    bool hasQuickLook = false;
    std::vector<PenolithPackageFile> quickLookFiles;
};

// False, with a one-line reason in `error` (may be null), when the package
// could not be written; the target is then as it was.
bool PenolithPackageFolder_Write(const PenolithPackageContents& contents, const std::string& path, std::string* error);
// Adds the files to an existing folder, keeping everything else it holds: all
// are written beside the folder first and moved in only when every one was
// written, each replacing only a file of the same name. Refuses a path that
// is no folder and names that are not safe file names.
bool PenolithPackageFolder_WriteFilesInto(const std::vector<PenolithPackageFile>& files, const std::string& path,
                                          std::string* error);

struct PenolithPackageFolderFiles {
    std::vector<PenolithPackageFile> files;          // top level, metadata files included
    std::vector<PenolithPackageFile> quickLookFiles; // inside QuickLook
};

bool PenolithPackageFolder_Read(const std::string& path, PenolithPackageFolderFiles* files, std::string* error);

// The metadata file of a package read: Properties.plist, or the legacy
// PenolithFileManagerCachePaths.plist when that is the only one (a package
// holding both reads the same whatever the listing order). Null when there
// is none; borrowed from `files`.
const PenolithPackageFile* PenolithPackageFolder_MetadataFile(const PenolithPackageFolderFiles& files);
// Whether a top-level file is one of the two metadata files.
bool PenolithPackageFolder_IsMetadataFileName(const std::string& name);
