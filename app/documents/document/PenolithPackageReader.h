// PenolithPackageReader: a document package's files (PenolithPackageFolder.h)
// read into a document.
//
// The metadata file (Properties.plist, or the legacy
// PenolithFileManagerCachePaths.plist when it is the only one) becomes the
// metadata, every key kept; the engine wrapper's layer count is set from it
// (the legacy layer table's largest index + 1, else the number of "Layers"
// entries; none of either, or no metadata file at all, gives one layer)
// once the package is known to open: a refused package leaves the count of
// the drawing still on screen.
// Every other top-level file goes into the image table under its own name,
// and so do the files of QuickLook (a top-level file wins over a QuickLook
// file of the same name). The document size is the pixel size announced by
// the first file that is an image the platform reads, trying the canonical
// layer files in index order first and then the others by name, so that the
// result does not hang on the folder's listing order.
//
// Outcomes:
//   - metadata that does not parse: the metadata is empty, the reason goes
//     to `parseError`, and the read goes on (it succeeds when an image is
//     found);
//   - more layers than PenolithPackageMaximumLayers: false, error 8;
//   - no file that is an image within PenolithPackageMaximumSide: false
//     without an error.
// The engine is not touched: the images wait in the table until loading
// (PenolithDocumentLoader.h). The containers are emptied first.
//
// Ownership: the files and containers are borrowed; the table shares the
// files' bytes. Main thread only.
#pragma once

#include "documents/document/PenolithDocumentError.h"
#include "documents/document/PenolithDocumentFiles.h"

#include "documents/PenolithPackageFolder.h"
#include "kit/Geometry.h"

#include <string>

class PenolithEngineWrapper;

struct PenolithPackageReadResult {
    bool success = false;
    kit::Size documentSize; // zero when no image was found
    std::string parseError; // why the metadata file did not parse; empty when it did
};

PenolithPackageReadResult PenolithPackageReader_Read(const PenolithPackageFolderFiles& package,
                                                     PenolithDocumentFiles files, PenolithEngineWrapper* wrapper,
                                                     kit::Error* error);
