/*
 * Turns a family name and a size into a toolkit font, and lets a name given with a font file stand
 * for the family the toolkit found in it. Font_RegisterFile writes a process-wide map that
 * Font_ResolvedFamily reads for both the existence test and the conversion, so a file must be
 * registered before its name is asked for. A Font keeps the name as given and has it resolved anew
 * at each conversion.
 */
#include "kit/Font.h"

#include "kit/Application.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>

#include <algorithm>
#include <cmath>
#include <map>

namespace kit {

namespace {

// A font file larger than this is not read: no typeface of the panels comes
// near it.
constexpr qint64 MaximumFontFileBytes = 32LL * 1024 * 1024;

// Registered names and the families they stand for.
std::map<std::string, std::string>& RegisteredNames()
{
    static std::map<std::string, std::string> names;
    return names;
}

} // namespace

std::string Font_ResolvedFamily(const std::string& name)
{
    auto found = RegisteredNames().find(name);
    return found != RegisteredNames().end() ? found->second : name;
}

bool Font_RegisterFile(const std::string& path, const std::string& name)
{
    if (!Application_HasDisplay())
        return false;
    QFileInfo info(QString::fromStdString(path));
    if (!info.isFile() || info.size() <= 0 || info.size() > MaximumFontFileBytes)
        return false;
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Asks for one byte more than the limit, so a file that grew after the size check yields a
    // count unlike info.size() and is refused, as is one cut short.
    QByteArray bytes = file.read(MaximumFontFileBytes + 1);
    if (bytes.size() != info.size())
        return false;
    int id = QFontDatabase::addApplicationFontFromData(bytes);
    if (id < 0)
        return false;
    QStringList families = QFontDatabase::applicationFontFamilies(id);
    // Undoes the registration, so that false leaves nothing behind in the toolkit.
    if (families.isEmpty()) {
        QFontDatabase::removeApplicationFont(id);
        return false;
    }
    // A name registered again takes the newer file's family; the earlier font stays known to the
    // toolkit.
    if (!name.empty())
        RegisteredNames()[name] = families.front().toStdString();
    return true;
}

std::vector<std::string> Font_Families()
{
    std::vector<std::string> families;
    if (!Application_HasDisplay())
        return families;
    for (const QString& family : QFontDatabase::families())
        families.push_back(family.toStdString());
    std::sort(families.begin(), families.end());
    return families;
}

Font Font_System(double size) { return Font{std::string(), size}; }

Font Font_BoldSystem(double size) { return Font{std::string(), size, true}; }

bool Font_FamilyExists(const std::string& family)
{
    if (family.empty() || !Application_HasDisplay())
        return false;
    // The family comparison ignores case, but a registered name must match exactly to be resolved.
    return QFontDatabase::families().contains(QString::fromStdString(Font_ResolvedFamily(family)), Qt::CaseInsensitive);
}

Font Font_Named(const std::string& family, double size)
{
    return Font_FamilyExists(family) ? Font{family, size} : Font_System(size);
}

bool Font_IsSystem(const Font& font) { return font.family.empty(); }

QFont Font_ToQFont(const Font& font)
{
    QFont qt = Font_IsSystem(font) ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                                   : QFont(QString::fromStdString(Font_ResolvedFamily(font.family)));
    // Casting a NaN to int is undefined and clamping would not remove it, so any size that is not
    // finite becomes 1. A size of 12.5 gives 13 pixels; 0.3 rounds to 0 and is raised to 1.
    double size = std::isfinite(font.size) ? std::round(font.size) : 1.0;
    qt.setPixelSize(static_cast<int>(std::clamp(size, 1.0, 4096.0)));
    if (font.bold)
        qt.setBold(true);
    return qt;
}

} // namespace kit
