// PenolithZipArchive: a zip archive of a folder's contents, made and taken
// apart on disk (libzip), for the zipped single-file form of a document.
//
// Creating walks the folder depth first and adds every regular file under its
// path relative to the folder, "/" between components, deflated at the
// library's default level, without password. An empty sub-folder gets a
// folder entry of its own ("Empty/"); the folder itself is no entry.
// Symbolic links and anything that is neither a file nor a folder are passed
// over, and so is the archive file itself when it lies inside the folder.
// The archive is written beside its path and renamed into place by the
// library, so a failed creation leaves no half-written archive behind.
//
// Extracting never trusts the archive. Before anything is written every
// entry is checked, and the whole archive is refused (nothing written) for:
// more entries than `maximumEntries`; a name that is empty, absolute, holds
// a backslash, a NUL, an empty component, "." or "..", a component longer
// than 255 bytes, or is nested deeper than `maximumDepth`; an entry that is
// a symbolic link or any other special file; an encrypted entry; a declared
// size above `maximumEntrySize`, or declared sizes summing above
// `maximumTotalSize`. Then each file is inflated into a side file in its
// folder and renamed over its target, so an existing file of that name is
// replaced (a symbolic link already in the folder is replaced, never followed)
// and a reader never sees a half-written file; the bytes inflated are counted
// and an entry that yields more than it declared is cut off and refused.
// Folders are made as needed, never through a symbolic link. On a failure
// part way, the files this extraction wrote are removed again.
//
// An archive with bytes in front of it (a zipped document whose thumbnail is
// not a PNG keeps those bytes before the archive) is read from where its
// end record says it starts, as zip readers do for self-extracting files.
//
// Errors: false with a one-line reason in `error` (may be null). Nothing is
// kept between calls; paths are borrowed. Not synchronised, but calls on
// different paths may run at once.
#pragma once

#include <cstdint>
#include <string>

struct PenolithZipLimits {
    uint64_t maximumEntries = 4096;
    uint64_t maximumEntrySize = 512ull * 1024 * 1024;
    uint64_t maximumTotalSize = 2048ull * 1024 * 1024;
    int maximumDepth = 16;
    uint64_t maximumRatio = 800;
    uint64_t ratioFreeSize = 1024 * 1024;
};

// The limits a document package is held to (a package holds at most
// PenolithPackageMaximumLayers layer files and a few metadata files).
PenolithZipLimits PenolithZipLimits_Package();

bool PenolithZipArchive_CreateFromFolder(const std::string& folder, const std::string& archivePath,
                                         std::string* error);

bool PenolithZipArchive_ExtractToFolder(const std::string& archivePath, const std::string& folder,
                                        const PenolithZipLimits& limits, std::string* error);

// Whether `name` may be written under the output folder (the name rules
// above; a trailing "/" marks a folder entry and is allowed).
bool PenolithZipArchive_IsSafeEntryName(const std::string& name, int maximumDepth);
