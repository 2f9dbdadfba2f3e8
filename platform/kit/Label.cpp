/*
 * Measures and draws one line of text, sharing a font helper between the two so that the measured
 * size fits what is drawn. The setters store a value and ask for display but leave the frame
 * alone, so a caller that wants a fitting frame calls SizeToFit again. Drawing needs a current
 * context with a painter and a running GUI application.
 */
#include "kit/Label.h"

#include "kit/GraphicsContext.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QString>

#include <cmath>
#include <new>

namespace kit {

namespace {

constexpr double FieldInset = 2.0;

// A plain QCoreApplication, or none, fails the cast: fonts need the GUI application.
bool ToolkitFontsAvailable() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

QFont SystemFont(double pointSize)
{
    // Qt accepts only point sizes above zero, so 13 stands in for others.
    QFont font = QGuiApplication::font();
    font.setPointSizeF(pointSize > 0.0 ? pointSize : 13.0);
    return font;
}

size_t CharacterCount(const std::string& text)
{
    // UTF-8 continuation bytes look like 10xxxxxx and are skipped: "é" is two bytes but counts
    // once.
    size_t count = 0;
    for (unsigned char byte : text)
        if ((byte & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace

const foundation::Class* Label::StaticClass()
{
    static const foundation::Class type("Label", View::StaticClass(), {});
    return &type;
}

foundation::Ref<Label> Label::Make(const std::string& text, double pointSize)
{
    return foundation::Ref<Label>::Adopt(new (std::nothrow) Label(text, pointSize));
}

void Label::SetText(const std::string& value)
{
    text = value;
    SetNeedsDisplay(true);
}

void Label::SetPointSize(double size)
{
    pointSize = size;
    SetNeedsDisplay(true);
}

void Label::SetTextColor(Color color)
{
    textColor = color;
    SetNeedsDisplay(true);
}

Size Label::FittingSize() const
{
    double width;
    double height;
    if (ToolkitFontsAvailable()) {
        QFontMetricsF metrics(SystemFont(pointSize));
        width = metrics.horizontalAdvance(QString::fromStdString(text));
        height = metrics.height();
    } else {
        // Ten characters at 13 points give 71.5 by 15.6, which returns as 76 by 16 after rounding
        // up and adding both insets.
        width = 0.55 * pointSize * static_cast<double>(CharacterCount(text));
        height = 1.2 * pointSize;
    }
    return SizeMake(std::ceil(width) + 2 * FieldInset, std::ceil(height));
}

void Label::DrawRect(Rect dirtyRect)
{
    View::DrawRect(dirtyRect);
    GraphicsContext* context = GraphicsContext_Current();
    QPainter* painter = context ? context->Painter() : nullptr;
    if (!painter || text.empty() || !ToolkitFontsAvailable())
        return;
    Rect bounds = Bounds();
    painter->save();
    // Text is laid out downwards: undo the context's flip inside the bounds.
    painter->translate(0.0, bounds.origin.y + bounds.size.height);
    painter->scale(1.0, -1.0);
    painter->setFont(SystemFont(pointSize));
    painter->setPen(Color_ToQColor(textColor));
    // With bounds from 0 to 20, y 0 now lands on 20, the top edge, and y 20 on 0, so the rectangle
    // starts at 0.
    painter->drawText(QRectF(bounds.origin.x + FieldInset, 0.0, bounds.size.width - 2 * FieldInset,
                             bounds.size.height),
                      Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(text));
    painter->restore();
}

} // namespace kit
