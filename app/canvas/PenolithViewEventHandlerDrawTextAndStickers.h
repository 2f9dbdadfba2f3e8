// The draw handler's text and sticker gestures: what a press does with the
// text tool, and what presses, Option-drags, Return and Escape do while the
// engine holds a floating sticker (a pasted or imported image, or a lifted
// selection).
//
//   text press      the current view controller opens the text editor at
//                   the click, in canvas points (y up, not backing pixels);
//                   the engine is not called. Reached through the services'
//                   `showTextEditorAt`; without it the press is consumed and
//                   nothing opens.
//   sticker check   a press outside the floating sticker commits it
//                   (PEApplySticker, a synchronous frame, the layer reported
//                   edited, the cursor rectangles rebuilt) and draws nothing,
//                   even when dragged; a press inside it stays allowed, and
//                   the engine's own hit test moves, scales or turns it.
//   sticker copy    an Option-drag of the sticker first draws a copy of it
//                   into the current layer at once (PEDrawSticker, then one
//                   engine frame) and drags the floating one away.
//   Return          commits a sticker; dries a wet main layer (the engine
//                   wrapper's dryIfNeeded); answers whether it did either.
//   Escape          with a sticker, one engine undo (which settles the
//                   sticker first, then takes back what made it); YES. NO
//                   without a sticker, so the key goes on.
// The handler's performReturnAction and performEscapeAction are these two.
// Main thread only.
#pragma once

class PenolithViewEventHandlerDraw;
struct PenolithDrawHandlerServices;
namespace kit {
class Event;
}

// Fills the services' `textPress`, `stickerPressAllows` and
// `stampStickerCopy` with the gestures below; the other entries are kept.
void PenolithViewEventHandlerDraw_InstallTextAndStickerGestures(PenolithDrawHandlerServices* services);

void PenolithViewEventHandlerDraw_TextPress(PenolithViewEventHandlerDraw* handler, kit::Event* event);
// NO when the press committed a sticker lying elsewhere.
bool PenolithViewEventHandlerDraw_StickerPressAllows(PenolithViewEventHandlerDraw* handler, kit::Event* event);
void PenolithViewEventHandlerDraw_StampStickerCopy(PenolithViewEventHandlerDraw* handler);
