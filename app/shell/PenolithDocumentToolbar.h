// PenolithDocumentToolbar: the document window's toolbar as its interface
// file lays it out, and the selection it shows for the current tool.
//
// Two selectable items, each showing the picture of its tool's palette
// button (the off picture) over the tool's localized name:
//   "penbrush"  the pen/brush item: chooses the pencil
//   "eraser"    the eraser item: chooses the eraser
// Each item's path is the asset path of its picture ("images/<name>.png"),
// which its picture is read from. Both send "selectToolFromToolbar:" to the
// target given (the window's controller), which chooses the item's tool as
// that tool's palette button does.
//
// PenolithDocumentToolbar_ShowTool makes the toolbar follow the current
// tool: the pen/brush item for the drawing tools (the pencils, pens,
// marker, crayon, pastel, watercolor and airbrush), the eraser item for the
// eraser, none for the others (fill, text, smudge, cutter). Main thread only.
#pragma once

#include "panels/tools/Toolbar.h"

#include "foundation/Object.h"
#include "foundation/Ref.h"

#include <string>

extern const char* const PenolithDocumentToolbarIdentifier;    // "PenolithDocumentToolbar"
extern const char* const PenolithToolbarPenbrushIdentifier;    // "penbrush"
extern const char* const PenolithToolbarEraserIdentifier;      // "eraser"
extern const char* const PenolithToolbarSelectToolAction;      // "selectToolFromToolbar:"

// Null when memory runs out. `target` is borrowed by the items.
foundation::Ref<Toolbar> PenolithDocumentToolbar_Make(foundation::Object* target);
// The tool an item of that toolbar chooses; empty for anything else.
std::string PenolithDocumentToolbar_ToolOfItem(const foundation::Object* item);
// Whether `tool` is one the pen/brush item stands for.
bool PenolithDocumentToolbar_IsDrawingTool(const std::string& tool);
void PenolithDocumentToolbar_ShowTool(Toolbar* toolbar, const std::string& tool);
