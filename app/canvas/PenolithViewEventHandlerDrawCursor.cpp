// The draw handler's reading of the current preset's tip and its cursor.
#include "canvas/PenolithViewEventHandlerDraw.h"

#include "canvas/PenolithBrushCursor.h"
#include "canvas/PenolithBrushNameXMLParserDelegate.h"

std::optional<std::string> PenolithViewEventHandlerDraw::brushName()
{
    foundation::Ref<PenolithBrushNameXMLParserDelegate> summary = brushParserDelegate();
    return summary ? summary->brushName() : std::nullopt;
}

double PenolithViewEventHandlerDraw::brushMultiplier() { return PenolithBrushCursor_Multiplier(brushName()); }

kit::Cursor* PenolithViewEventHandlerDraw::cursor(PenolithView* view) { return PenolithBrushCursor_ForCanvas(view); }
