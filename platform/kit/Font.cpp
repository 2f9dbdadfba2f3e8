#include "kit/Font.h"

#include "kit/Application.h"

#include <QFont>
#include <QFontDatabase>

#include <algorithm>
#include <cmath>

namespace kit {

Font Font_System(double size) { return Font{std::string(), size}; }

Font Font_BoldSystem(double size) { return Font{std::string(), size, true}; }

bool Font_FamilyExists(const std::string& family)
{
    if (family.empty() || !Application_HasDisplay())
        return false;
    return QFontDatabase::families().contains(QString::fromStdString(family), Qt::CaseInsensitive);
}

Font Font_Named(const std::string& family, double size)
{
    return Font_FamilyExists(family) ? Font{family, size} : Font_System(size);
}

bool Font_IsSystem(const Font& font) { return font.family.empty(); }

QFont Font_ToQFont(const Font& font)
{
    QFont qt = Font_IsSystem(font) ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                                   : QFont(QString::fromStdString(font.family));
    double size = std::isfinite(font.size) ? std::round(font.size) : 1.0;
    qt.setPixelSize(static_cast<int>(std::clamp(size, 1.0, 4096.0)));
    if (font.bold)
        qt.setBold(true);
    return qt;
}

} // namespace kit
