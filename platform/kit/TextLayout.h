// TextLayout: how the kit lays out and draws a block of plain text: lines
// broken only at line breaks, each line centred in the box, the first line
// at the box's top, no margins. The text view (TextView.h) measures, shows
// and renders its text through it, so the text looks the same while edited,
// while shown and when drawn into a bitmap.
//
// With a display the toolkit's text layout does the work. Without one (no
// font database) the measure is an estimate, 0.6 of the size per character
// of the longest line and 1.2 of the size per line, and nothing is drawn.
// Coordinates here are the toolkit's: points, y downwards from the box's
// top left.
#pragma once

#include "kit/Color.h"
#include "kit/Font.h"
#include "kit/Geometry.h"

#include <string>

class QPainter;
class QTextDocument;

namespace kit {

// The size the text needs in unbounded space (the longest line's width, the
// lines' height); one line's height for an empty text.
Size TextLayout_NaturalSize(const std::string& text, const Font& font);
// Gives a document the layout's settings for a box `width` points wide
// (negative: unbounded).
void TextLayout_Configure(QTextDocument* document, const Font& font, double width);
// Draws the text in the colour into a box `width` points wide whose top left
// is the painter's origin. Does nothing without a display.
void TextLayout_Draw(QPainter* painter, const std::string& text, const Font& font, Color color, double width);
// Draws the text upright into `box` (y up, the context's coordinates) of a
// context whose painter counts y upwards (GraphicsContext.h): the box's top
// edge is the first line's top, its width the line width.
class GraphicsContext;
void TextLayout_DrawInContext(GraphicsContext* context, const std::string& text, const Font& font, Color color,
                              Rect box);

} // namespace kit
