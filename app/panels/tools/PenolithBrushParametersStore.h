// PenolithBrushParametersStore: the brush settings last chosen for every tool
// and brush size, kept in the standard user defaults so that they survive
// relaunches, and the "current" tool, size and flags of the document window.
//
// One dictionary per tool and size index lives under the key "%@_%ld" (tool
// name, size index in decimal without leading zeros: pastel_2, ink_12). A
// dictionary holds fifteen numbers: the seven settings, their seven defaults
// (what a reset brings back) and the format version 5 (keys below). Only the
// factory `createBrushParameters` makes them. A stored dictionary whose
// version is below 5, or that has none, is an older form and reads as none;
// the next preset load of that tool and size stores a fresh one over it.
//
// The store makes no engine calls and holds no per-tool logic: it keys,
// stamps, filters by version, writes and removes dictionaries. A write
// replaces the dictionary whole; only a null write removes it. Writes do not
// force the defaults to synchronise (the defaults write their file at every
// change anyway).
//
// Current state, not persisted, set anew by the first tool selection of a
// launch: `currentToolName` (empty until then), `currentBrushSizeIndex` (0),
// `currentPaletteIsDev` (the last tip came from the development palette;
// kept, read by nobody), `alphaMapping` (the tool's opacity drives the brush
// alpha rather than the stroke opacity).
//
// Ownership: `shared` is made once and never freed. Answered dictionaries
// are the stored objects, shared with the defaults: read them, never change
// them. Main thread only.
#pragma once

#include "foundation/Dictionary.h"
#include "foundation/Object.h"
#include "foundation/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>

extern const char* const PenolithBrushParameterOpacityKey;               // "PN_BRUSH_PARAMETER_OPACITY_KEY"
extern const char* const PenolithBrushParameterRelativeSizeKey;          // "PN_BRUSH_PARAMETER_RELATIVE_SIZE_KEY"
extern const char* const PenolithBrushParameterTextureEnabledKey;        // "PN_BRUSH_PARAMETER_TEXTURE_ENABLED_KEY"
extern const char* const PenolithBrushParameterTextureKey;               // "PN_BRUSH_PARAMETER_TEXTURE_KEY"
extern const char* const PenolithBrushParameterContrastKey;              // "PN_BRUSH_PARAMETER_CONTRAST_KEY"
extern const char* const PenolithBrushParameterCompositingModeKey;       // "PN_BRUSH_PARAMETER_COMPOSITING_MODE_KEY"
extern const char* const PenolithBrushParameterColorBlendingKey;         // "PN_BRUSH_PARAMETER_COLOR_BLENDING_KEY"
extern const char* const PenolithBrushParameterDefaultOpacityKey;        // "PN_BRUSH_PARAMETER_DEFAULT_OPACITY_KEY"
extern const char* const PenolithBrushParameterDefaultRelativeSizeKey;   // "PN_BRUSH_PARAMETER_DEFAULT_RELATIVE_SIZE_KEY"
extern const char* const PenolithBrushParameterDefaultTextureEnabledKey; // "PN_BRUSH_PARAMETER_DEFAULT_TEXTURE_ENABLED_KEY"
extern const char* const PenolithBrushParameterDefaultTextureKey;        // "PN_BRUSH_PARAMETER_DEFAULT_TEXTURE_KEY"
extern const char* const PenolithBrushParameterDefaultContrastKey;       // "PN_BRUSH_PARAMETER_DEFAULT_CONTRAST_KEY"
extern const char* const PenolithBrushParameterDefaultCompositingModeKey; // "PN_BRUSH_PARAMETER_DEFAULT_COMPOSITING_MODE_KEY"
extern const char* const PenolithBrushParameterDefaultColorBlendingKey;  // "PN_BRUSH_PARAMETER_DEFAULT_COLOR_BLENDING_KEY"
extern const char* const PenolithBrushParameterVersionKey;               // "PN_BRUSH_PARAMETER_VERSION_KEY"

// The version stamped on every dictionary the factory makes; older stored
// forms read as none.
constexpr int PenolithBrushParametersVersion = 5;

// One side of a dictionary: the settings, or their defaults.
struct PenolithBrushParameterValues {
    double opacity = 0.0;      // 0 .. 1
    double relativeSize = 0.0; // 0 .. 1
    bool textureEnabled = false;
    double texture = 0.0;      // texture amount, 1 - the engine's texture ratio
    double contrast = 0.0;     // the dual brush alpha-mode level
    uint64_t compositingMode = 0; // 0 normal, 5 automatic (multiply)
    bool colorBlending = false;
};

class PenolithBrushParametersStore : public foundation::Object {
    FOUNDATION_CLASS(PenolithBrushParametersStore)

    // The one store of the process (made once, safely, on first use).
    static PenolithBrushParametersStore* shared();
    // A store of its own, for tests: same defaults, separate current state.
    static foundation::Ref<PenolithBrushParametersStore> make();

    // The user-defaults key "%@_%ld" of one tool and size.
    static std::string userDefaultsKeyForTool(std::string_view tool, uint64_t brushSizeIndex);

    // With a dictionary: logs it and stores it under the key. With null:
    // removes the key (no log).
    void setBrushParametersForTool(std::string_view tool, uint64_t brushSizeIndex, foundation::Dictionary* parameters);
    // The stored dictionary when its version is 5 or more; null otherwise
    // (none stored, not a dictionary, no version, an older version).
    foundation::Ref<foundation::Dictionary> brushParametersForTool(std::string_view tool, uint64_t brushSizeIndex) const;
    // The same for `currentToolName` and `currentBrushSizeIndex`.
    void setBrushParametersForCurrentTool(foundation::Dictionary* parameters);
    foundation::Ref<foundation::Dictionary> brushParametersForCurrentTool() const;

    // The fifteen-entry dictionary, version 5. Null only when memory runs
    // out.
    static foundation::Ref<foundation::Dictionary> createBrushParameters(const PenolithBrushParameterValues& values,
                                                                         const PenolithBrushParameterValues& defaults);
    // The two sides of a dictionary; a missing entry reads as 0 or NO.
    static PenolithBrushParameterValues valuesOf(const foundation::Dictionary* parameters);
    static PenolithBrushParameterValues defaultsOf(const foundation::Dictionary* parameters);

    const std::string& currentToolName() const { return currentToolName_; }
    void setCurrentToolName(std::string name) { currentToolName_ = std::move(name); }
    uint64_t currentBrushSizeIndex() const { return currentBrushSizeIndex_; }
    void setCurrentBrushSizeIndex(uint64_t index) { currentBrushSizeIndex_ = index; }
    bool currentPaletteIsDev() const { return currentPaletteIsDev_; }
    void setCurrentPaletteIsDev(bool value) { currentPaletteIsDev_ = value; }
    bool alphaMapping() const { return alphaMapping_; }
    void setAlphaMapping(bool value) { alphaMapping_ = value; }

protected:
    PenolithBrushParametersStore() = default;
    ~PenolithBrushParametersStore() override = default;

private:
    std::string currentToolName_;
    uint64_t currentBrushSizeIndex_ = 0;
    bool currentPaletteIsDev_ = false;
    bool alphaMapping_ = false;
};
