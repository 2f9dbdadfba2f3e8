// PenolithPaletteFile: a document's colour palette as a swatch file, and
// the names the document's save panels propose.
//
// The document keeps its palette (`colors`) as an array of [red, green,
// blue] arrays of integer numbers 0 to 255. `ColorsFromArray` takes the
// entries that are arrays of at least three numbers (each rounded and
// clamped to 0..255) and passes over anything else; `ArrayFromColors` makes
// the document's form again. `Data` is the ASE file of a palette
// (ASEWriter.h); `ReadFile` the colours of an ASE file (ASEReader.h: a file
// that is no ASE file gives none).
//
// `ProposedName` is a display name without its extension ("Harbour
// view.pnt" gives "Harbour view"), with "." and `extension` appended when
// that is not empty.
//
// Results are new objects owned by the caller; inputs are borrowed.
#pragma once

#include "documents/PaletteColor.h"

#include "foundation/Array.h"
#include "foundation/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

std::vector<PaletteColor> PenolithPaletteFile_ColorsFromArray(const foundation::Array* colors);
foundation::Ref<foundation::Array> PenolithPaletteFile_ArrayFromColors(const std::vector<PaletteColor>& colors);

std::vector<uint8_t> PenolithPaletteFile_Data(const std::vector<PaletteColor>& colors);
std::vector<PaletteColor> PenolithPaletteFile_ReadFile(const std::string& path);

// The palette of the "new palette" command: white, then black.
std::vector<PaletteColor> PenolithPaletteFile_NewPaletteColors();

std::string PenolithPaletteFile_ProposedName(const std::string& displayName, const std::string& extension);
