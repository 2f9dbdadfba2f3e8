// XMLParserDelegate: the brush preset reader, an expat start-element
// handler that builds the objects a preset file describes.
//
// A preset file is one `Preset` element (the layer and stroke settings)
// followed, in building order, by the filter chain (`CompositeFilter`,
// `Chaikin`, `PT1`), the renderer (`Brush`, `Dual`, `Eraser`, `AlphaBrush`,
// `Smudge`, `Pixelator`, with the `Brush` elements of a composite renderer
// after it) and the animators (`CompositeAnimator`, `Speed`). Only start
// tags act, nesting is not looked at, unknown elements are skipped. Elements
// with an `id` are remembered so that a later `Speed` can drive their
// object through its `object` attribute.
//
// Placement, briefly: the first renderer of a file is installed and later
// ones are freed; a second `CompositeFilter` or `CompositeAnimator` frees the
// first with its members; a `Chaikin`, `PT1` or `Speed` finding a lone
// object of its slot wraps it in a new composite and joins it (a Chaikin
// goes first when the chain starts with a PT1). A renderer that is not
// installed registers no id; ids of objects that are freed are forgotten,
// and Speeds bound to them are unbound.
//
// Ownership: the reader owns what sits in its three slots (filter, renderer,
// animator) until a caller takes it with `XMLParserDelegate_CopyActive...`;
// `XMLParserDelegate_Free` frees whatever is left, so a document that expat
// rejects halfway leaves nothing behind. The text settings stay the
// reader's. One reader serves one document on one thread.
//
// The renderer kinds are listed in PresetRendererKinds.h; an entry without
// an allocation function would have its element logged as skipped.
#pragma once

#include "brushes/BrushElement.h"
#include "brushes/CompositeMember.h"
#include "brushes/ObjectSetter.h"
#include "brushes/PresetSettings.h"

#include <expat.h>

#include <cstddef>
#include <cstdint>

struct Dictionary;
struct PresetRendererKind;

// The lowest layer maximum speed; Speed elements may only raise it.
inline constexpr float XMLParserDelegateMinimumMaxSpeed = 1400.0f;

struct XMLParserDelegate {
    Dictionary* taggedObjects; // id -> XMLParserTaggedObject, records owned
    void* filter;
    ObjectDeallocator filterDeallocator;
    void* renderer;
    ObjectDeallocator rendererDeallocator;
    const PresetRendererKind* rendererKind; // of the renderer in the slot
    void* animator;
    ObjectDeallocator animatorDeallocator;
    PresetSettings settings;
    float layerMaxSpeed;
    int32_t brushCount;
    BrushTapFlags tapFlags;
};

struct XMLParserTaggedObject {
    void* object;        // borrowed
    ObjectSetter setter; // may be null
};

// A reader with every default and empty slots; null when memory runs out.
XMLParserDelegate* XMLParserDelegate_Alloc();
// Frees the id records, the objects left in the slots and the reader; null
// does nothing.
void XMLParserDelegate_Free(XMLParserDelegate* reader);
// Makes the reader the parser's user data and installs its element handlers.
void XMLParserDelegate_SetParser(XMLParserDelegate* reader, XML_Parser parser);
// expat's handlers; reader is the XMLParserDelegate, attributes expat's
// null-terminated name, value list.
void XMLParserDelegate_StartElement(void* reader, const XML_Char* name, const XML_Char** attributes);
void XMLParserDelegate_EndElement(void* reader, const XML_Char* name);

// The rules of every renderer element, for one kind (an entry of
// PresetRendererKinds.h or a record of the same shape): a kind without an
// allocation function is logged as skipped; the first renderer of a file is
// installed, before or after its attributes as the kind says, and registers
// its id once installed; a later one is built, then freed without
// registering anything.
void XMLParserDelegate_StartRendererElement(XMLParserDelegate* reader, const PresetRendererKind* kind,
                                            const XML_Char** attributes);

// Parses a whole document in one final call through a new parser with the
// default encoding. Answers whether expat accepted it; on false the caller
// takes nothing and frees the reader.
bool XMLParserDelegate_ParseDocument(XMLParserDelegate* reader, const void* bytes, size_t length);

// Take a slot's object (null when empty): the caller owns it from now on and
// frees it through the deallocator written to deallocator (when not null).
void* XMLParserDelegate_CopyActiveFilter(XMLParserDelegate* reader, ObjectDeallocator* deallocator);
void* XMLParserDelegate_CopyActiveRenderer(XMLParserDelegate* reader, ObjectDeallocator* deallocator);
void* XMLParserDelegate_CopyActiveAnimator(XMLParserDelegate* reader, ObjectDeallocator* deallocator);

// The Preset settings. Texts answer null for none and stay the reader's.
#define PENOLITH_PRESET_GETTER(kind, Name, attribute, initial)                  \
    PresetResult##kind XMLParserDelegate_GetActive##Name(XMLParserDelegate* reader);
PENOLITH_PRESET_SETTINGS(PENOLITH_PRESET_GETTER)
#undef PENOLITH_PRESET_GETTER
// The largest fromSpeed or toSpeed of the file's Speeds, at least 1400.
float XMLParserDelegate_GetActiveLayerMaxSpeed(XMLParserDelegate* reader);

// Text settings: null or the exact text "null" clears, anything else is
// copied.
void XMLParserDelegate_SetGrain(XMLParserDelegate* reader, const char* text);
void XMLParserDelegate_SetGrain1(XMLParserDelegate* reader, const char* text);
void XMLParserDelegate_SetDarkenEdgesNoiseFile(XMLParserDelegate* reader, const char* text);
void XMLParserDelegate_SetDarkenEdgesNoiseFile1(XMLParserDelegate* reader, const char* text);

// Registers object under id (replacing an earlier entry of that id).
void XMLParserDelegate_SetTaggedObject(XMLParserDelegate* reader, const char* id, void* object, ObjectSetter setter);
// Gives the object and setter registered under id to animator; an unknown
// id changes nothing.
void XMLParserDelegate_SetAnimatorObject(XMLParserDelegate* reader, void* animator, const char* id);
