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
// goes first when the chain starts with a PT1). Ids of objects that are
// freed are forgotten, and Speeds bound to them are unbound.
//
// Ownership: the reader owns what sits in its three slots (filter, renderer,
// animator) until a caller takes it with `XMLParserDelegate_CopyActive...`;
// `XMLParserDelegate_Free` frees whatever is left, so a document that expat
// rejects halfway leaves nothing behind. The text settings stay the
// reader's. One reader serves one document on one thread.
//
// Renderer kinds that this engine does not build yet are listed in
// PresetRendererKinds.h: their elements are logged as skipped.
#pragma once

#include "brushes/BrushElement.h"
#include "brushes/CompositeMember.h"
#include "brushes/ObjectSetter.h"

#include <expat.h>

#include <cstddef>
#include <cstdint>
#include <string>

struct Dictionary;

// One entry per `Preset` attribute: kind, getter suffix, attribute, default.
// Kinds: Float, Int, Flag, Text, and the words Compositing
// (CompositingModeFromString), Grain (GrainModeFromString), Wet
// (WetFromString) and Dynamic (DynamicSettingFromString).
#define PENOLITH_PRESET_SETTINGS(X)                                                   \
    X(Float, LayerOpacity, "layerOpacity", 1.0f)                                      \
    X(Compositing, LayerCompositingMode, "layerCompositingMode", 0)                   \
    X(Text, LayerGrain, "layerGrain", nullptr)                                        \
    X(Float, LayerGrainFactor, "layerGrainFactor", 0.0f)                              \
    X(Float, LayerGrainGamma, "layerGrainGamma", 1.0f)                                \
    X(Grain, LayerGrainMode, "layerGrainMode", 0)                                     \
    X(Text, LayerGrain1, "layerGrain1", nullptr)                                      \
    X(Float, LayerGrain1Factor, "layerGrain1Factor", 0.0f)                            \
    X(Float, LayerGrain1Gamma, "layerGrain1Gamma", 1.0f)                              \
    X(Grain, LayerGrain1Mode, "layerGrain1Mode", 0)                                   \
    X(Float, LayerGrain2Factor, "layerGrain2Factor", 0.0f)                            \
    X(Float, LayerGrain2Gamma, "layerGrain2Gamma", 1.0f)                              \
    X(Grain, LayerGrain2Mode, "layerGrain2Mode", 0)                                   \
    X(Float, LayerGrainPower, "layerGrainPower", 1.0f)                                \
    X(Wet, LayerWet, "layerWet", 0)                                                   \
    X(Float, LayerDryAutoTimer, "layerDryAutoTimer", 0.0f)                            \
    X(Compositing, LayerDarkenEdgesMode, "layerDarkenEdgesMode", 1)                   \
    X(Float, LayerDarkenEdgesSize, "layerDarkenEdgesSize", 1.0f)                      \
    X(Float, LayerDarkenEdgesBlurSize, "layerDarkenEdgesBlurSize", 0.0f)              \
    X(Int, LayerDarkenEdgesBlurMultiplier, "layerDarkenEdgesBlurMultiplier", 1)       \
    X(Float, LayerDarkenEdgesNoise, "layerDarkenEdgesNoise", 0.0f)                    \
    X(Text, LayerDarkenEdgesNoiseFile, "layerDarkenEdgesNoiseFile", nullptr)          \
    X(Float, LayerDarkenEdgesOpacity, "layerDarkenEdgesOpacity", 1.0f)                \
    X(Flag, LayerNeedsDarkenEdges1, "layerNeedsDarkenEdges1", false)                  \
    X(Compositing, LayerDarkenEdgesMode1, "layerDarkenEdgesMode1", 1)                 \
    X(Float, LayerDarkenEdgesSize1, "layerDarkenEdgesSize1", 1.0f)                    \
    X(Int, LayerDarkenEdgesBlurMultiplier1, "layerDarkenEdgesBlurMultiplier1", 1)     \
    X(Float, LayerDarkenEdgesBlurSize1, "layerDarkenEdgesBlurSize1", 0.0f)            \
    X(Float, LayerDarkenEdgesNoise1, "layerDarkenEdgesNoise1", 0.0f)                  \
    X(Text, LayerDarkenEdgesNoiseFile1, "layerDarkenEdgesNoiseFile1", nullptr)        \
    X(Float, LayerDarkenEdgesOpacity1, "layerDarkenEdgesOpacity1", 1.0f)              \
    X(Float, LayerDarkenEdgesLevelMin, "layerDarkenEdgesLevelMin", 0.5f)              \
    X(Float, LayerDarkenEdgesLevelMax, "layerDarkenEdgesLevelMax", 0.4f)              \
    X(Float, LayerDarkenEdgesGradientGamma, "layerDarkenEdgesGradientGamma", 1.0f)    \
    X(Flag, LayerNeedsFilling, "layerNeedsFilling", false)                            \
    X(Float, LayerMinBrushWidth, "layerMinBrushWidth", 0.2f)                          \
    X(Float, LayerMaxBrushWidth, "layerMaxBrushWidth", 5.0f)                          \
    X(Float, LayerMinBrushAlpha, "layerMinBrushAlpha", 0.1f)                          \
    X(Float, LayerMaxBrushAlpha, "layerMaxBrushAlpha", 0.9f)                          \
    X(Float, LayerMinOpacity, "layerMinOpacity", 0.01f)                               \
    X(Float, LayerMaxOpacity, "layerMaxOpacity", 1.0f)                                \
    X(Float, LayerSpeedTextureRatio, "layerSpeedTextureRatio", 1.0f)                  \
    X(Float, LayerSpeedHeightMin, "layerSpeedHeightMin", 0.0f)                        \
    X(Float, LayerSpeedHeightMax, "layerSpeedHeightMax", 1.0f)                        \
    X(Float, LayerSpeedMinimumHeightMin, "layerSpeedMinimumHeightMin", 0.0f)          \
    X(Float, LayerSpeedMinimumHeightMax, "layerSpeedMinimumHeightMax", 1.0f)          \
    X(Float, LayerPressureTextureRatio, "layerPressureTextureRatio", 1.0f)            \
    X(Float, LayerPressureHeightMin, "layerPressureHeightMin", 0.0f)                  \
    X(Float, LayerPressureHeightMax, "layerPressureHeightMax", 1.0f)                  \
    X(Float, LayerPressureMinimumHeightMin, "layerPressureMinimumHeightMin", 0.0f)    \
    X(Float, LayerPressureMinimumHeightMax, "layerPressureMinimumHeightMax", 1.0f)    \
    X(Float, LayerMagicLineSpeedCoef, "layerMagicLineSpeedCoef", 0.5f)                \
    X(Dynamic, AlphaDynamicSetting, "alphaDynamicSetting", 0)

// The C type each kind is stored and answered as.
using PresetFloat = float;
using PresetInt = int32_t;
using PresetFlag = bool;
using PresetCompositing = int32_t;
using PresetGrain = int32_t;
using PresetWet = int32_t;
using PresetDynamic = int32_t;

// A text setting: none, or the text.
struct PresetText {
    bool present;
    std::string text;
};

struct PresetSettings {
#define PENOLITH_PRESET_FIELD(kind, Name, attribute, initial) Preset##kind Name;
    PENOLITH_PRESET_SETTINGS(PENOLITH_PRESET_FIELD)
#undef PENOLITH_PRESET_FIELD
};

// The lowest layer maximum speed; Speed elements may only raise it.
inline constexpr float XMLParserDelegateMinimumMaxSpeed = 1400.0f;

struct XMLParserDelegate {
    Dictionary* taggedObjects; // id -> XMLParserTaggedObject, records owned
    void* filter;
    ObjectDeallocator filterDeallocator;
    void* renderer;
    ObjectDeallocator rendererDeallocator;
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
using PresetResultFloat = float;
using PresetResultInt = int32_t;
using PresetResultFlag = bool;
using PresetResultCompositing = int32_t;
using PresetResultGrain = int32_t;
using PresetResultWet = int32_t;
using PresetResultDynamic = int32_t;
using PresetResultText = const char*;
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
