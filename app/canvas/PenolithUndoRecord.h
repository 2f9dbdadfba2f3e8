// PenolithUndoRecord: the engine's undo record name, read back.
//
// The engine names every record it stacks ("layer#2#1", "mergeLayer#3#2",
// "setLayerOpacity#3#1061997773#1065353216", "paper", "group#0x...") and
// reports the names to the application's undo-stack handler. This module
// recognises a name by its prefix and reads its numbers: unsigned decimal
// fields separated by "#", each at most 64 bits (the two modes of a
// compositing-mode record at most 32 bits); text after the last number is
// ignored. A name whose prefix is known but whose numbers do not read is
// `Malformed`, so no caller acts on numbers that are not there.
//
// A value type; it owns nothing.
#pragma once

#include <cstdint>
#include <string_view>

enum class PenolithUndoRecordKind {
    Layer,           // "layer#%u#%u": index, redoable flag
    AddLayer,        // "addLayer#%d#%d": width, height (not read)
    DeleteLayer,     // "deleteLayer#%u": index
    FlipLayerH,      // "flipLayerH#%u": index
    FlipLayerV,      // "flipLayerV#%u": index
    MergeLayer,      // "mergeLayer#%u#%u": upper, lower
    DuplicateLayer,  // "duplicateLayer#%u": index
    Move,            // "move#%u#%u": from, to
    HideLayer,       // "hideLayer#%u#%u#%u": index, old flag, new flag
    CompositingMode, // "setLayerCompositingMode#%u#%u#%u": index, old mode, new mode
    Opacity,         // "setLayerOpacity#%u#%u#%u": index, old and new float bit patterns
    Other,           // any other name ("colormap#0", "paper", "group#...")
    Malformed,       // a known prefix without its numbers
};

struct PenolithUndoRecord {
    PenolithUndoRecordKind kind;
    // The numbers in name order; unused ones are 0.
    uint64_t numbers[3];
};

PenolithUndoRecord PenolithUndoRecord_Parse(std::string_view name);

// The opacity in percent that a bit-pattern number of an opacity record
// stands for: its low 32 bits read as a float, times 100.
double PenolithUndoRecord_OpacityPercent(uint64_t bitPattern);
// The hidden flag of a hide record number: its low byte.
bool PenolithUndoRecord_Flag(uint64_t number);
