// PresetRendererKinds: the renderer kinds a preset file can create, one
// entry per element name.
//
// The preset reader (XMLParserDelegate.h) owns the rules every renderer
// element follows (only the first renderer of a file is installed, where its
// id goes, which message an unknown attribute gets); an entry holds what is
// particular to one kind: how to make and free it, the setter its id is
// registered with, how it reads its own attributes, and the brushes inside
// it that later `Brush` elements configure.
//
// An entry whose `allocate` is null names a kind this engine does not build
// yet: the reader logs the element as skipped and reads nothing of it. The
// entry is filled (allocation, release, attribute reader, inner brushes) in
// this table's source when the kind is built; the reader needs no change.
#pragma once

#include "brushes/CompositeMember.h"
#include "brushes/ObjectSetter.h"

#include <cstdint>

struct Brush;

enum class PresetRendererInstall {
    AfterAttributes,  // read the attributes, then install
    BeforeAttributes, // install, then read the attributes
    WithoutAttributes // install; the element's attributes are not read
};

struct PresetRendererKind {
    const char* element;            // "Dual", "Eraser", "AlphaBrush", "Smudge", "Pixelator", "Brush"
    ObjectAllocator allocate;       // null: not built yet
    ObjectDeallocator deallocate;   // the kind's release function
    PresetRendererInstall install;
    bool registersId;               // whether `id` registers the renderer
    ObjectSetter setter;            // registered with the id; may be null
    const char* unknownAttributeMessage; // format with one %s; null: silent
    // Applies one attribute (not `id`); false for a name the kind does not
    // know. Null: the kind knows no attribute of its own.
    bool (*applyAttribute)(void* renderer, const char* name, const char* value);
    // The brush that the index-th `Brush` element after this renderer
    // configures, or null past the last. Null: `Brush` elements find no
    // target in this kind.
    Brush* (*innerBrush)(void* renderer, int32_t index);
};

// The entry of an element name, or null when no renderer has that name.
// The `Brush` element's own entry is included (its attributes are the
// BrushElement's).
const PresetRendererKind* PresetRendererKind_ForElement(const char* element);
