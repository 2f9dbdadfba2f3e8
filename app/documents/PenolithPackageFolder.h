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
// legacy PenolithFileManagerCachePaths.plist) are among the files: the
// reader of the metadata picks them out.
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

struct PenolithPackageFolderFiles {
    std::vector<PenolithPackageFile> files;          // top level, metadata files included
    std::vector<PenolithPackageFile> quickLookFiles; // inside QuickLook
};

bool PenolithPackageFolder_Read(const std::string& path, PenolithPackageFolderFiles* files, std::string* error);
