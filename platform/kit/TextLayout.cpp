/*
 * Measures and paints plain text through a short-lived QTextDocument built for each call.
 * Measuring and drawing both pass through TextLayout_Configure, so their font, margin, alignment
 * and wrapping cannot drift apart; only the width differs. Without a display no document is built:
 * the measure falls back to counting characters, and drawing returns early.
 */
#include "kit/TextLayout.h"

#include "kit/GraphicsContext.h"

#include "kit/Application.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPalette>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>

namespace kit {

namespace {

// Counts characters per line and keeps the longest. At font size 10, "ab\ncde" has 2 lines and a
// longest of 3, giving 18 by 24; an empty text still counts one line, giving 0 by 12.
Size EstimatedSize(const std::string& text, const Font& font)
{
    size_t lines = 1;
    size_t longest = 0;
    size_t current = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
        } else if ((c & 0xC0) != 0x80) { // one per UTF-8 character
            ++current;
        }
    }
    // The last line has no line break after it, so it joins the comparison here.
    longest = std::max(longest, current);
    return SizeMake(0.6 * font.size * static_cast<double>(longest), 1.2 * font.size * static_cast<double>(lines));
}

} // namespace

void TextLayout_Configure(QTextDocument* document, const Font& font, double width)
{
    document->setDefaultFont(Font_ToQFont(font));
    // A document's default margin would otherwise be added on all sides of the measure and shift
    // the drawing.
    document->setDocumentMargin(0);
    QTextOption option = document->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::NoWrap);
    document->setDefaultTextOption(option);
    document->setTextWidth(width);
}

Size TextLayout_NaturalSize(const std::string& text, const Font& font)
{
    if (!Application_HasDisplay())
        return EstimatedSize(text, font);
    QTextDocument document;
    TextLayout_Configure(&document, font, -1);
    document.setPlainText(QString::fromStdString(text));
    QSizeF size = document.size();
    // An unbounded document has no set width to report, so the width comes from what its lines
    // actually use.
    return SizeMake(document.idealWidth(), size.height());
}

void TextLayout_Draw(QPainter* painter, const std::string& text, const Font& font, Color color, double width)
{
    if (!painter || !Application_HasDisplay())
        return;
    QTextDocument document;
    TextLayout_Configure(&document, font, width);
    document.setPlainText(QString::fromStdString(text));
    QAbstractTextDocumentLayout::PaintContext context;
    // Plain text carries no colour of its own; the document layout takes it from the palette's
    // Text role.
    context.palette.setColor(QPalette::Text, Color_ToQColor(color));
    document.documentLayout()->draw(painter, context);
}

void TextLayout_DrawInContext(GraphicsContext* context, const std::string& text, const Font& font, Color color,
                              Rect box)
{
    QPainter* painter = context ? context->Painter() : nullptr;
    if (!painter)
        return;
    painter->save();
    // The layout counts y down from its top left: flip back about the box's
    // top edge, so the glyphs stand upright.
    painter->translate(box.origin.x, RectMaxY(box));
    // In a box from y 10 to 30, a layout y of 5 lands at 30 - 5 = 25.
    painter->scale(1.0, -1.0);
    TextLayout_Draw(painter, text, font, color, box.size.width);
    painter->restore();
}

} // namespace kit
