/*
 * Makes folders with a package extension behave as single documents inside Qt's file dialog. The
 * two path helpers decide what a package is and where the outermost one lies; the icon provider,
 * accept, DirectoryEntered and showEvent rest on the same name test. An answer holding a package
 * goes through AnswerWith into chosenPaths and closes the dialog, while other selections are left
 * to QFileDialog::accept with chosenPaths empty.
 */
#include "kit/PackageFileDialog.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QLineEdit>
#include <QShowEvent>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace kit {

namespace {

std::string Lowered(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for the negative values plain
    // char can give for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool HasPackageName(const std::string& name, const std::vector<std::string>& extensions)
{
    // The last dot decides: "a.tar.pnt" has the extension pnt, while ".pnt" (nothing before the
    // dot) and "a." (nothing after it) have none.
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= name.size())
        return false;
    std::string extension = Lowered(name.substr(dot + 1));
    return std::any_of(extensions.begin(), extensions.end(),
                       [&extension](const std::string& allowed) { return Lowered(allowed) == extension; });
}

std::filesystem::path Trimmed(const std::string& path)
{
    // Normalizing keeps a trailing slash, which would leave the filename empty, so "/d/a.pnt/" is
    // cut to "/d/a.pnt". A root path stays as it is.
    std::filesystem::path result = std::filesystem::path(path).lexically_normal();
    if (!result.has_filename() && result.has_parent_path() && result != result.root_path())
        result = result.parent_path();
    return result;
}

// Packages look like documents: a file's icon and kind.
class PackageIconProvider final : public QFileIconProvider {
public:
    explicit PackageIconProvider(std::vector<std::string> extensions) : extensions(std::move(extensions)) {}
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override
    {
        if (IsPackage(info))
            return QFileIconProvider::icon(QFileIconProvider::File);
        return QFileIconProvider::icon(info);
    }
    QString type(const QFileInfo& info) const override
    {
        if (IsPackage(info))
            return QStringLiteral("Document");
        return QFileIconProvider::type(info);
    }

private:
    bool IsPackage(const QFileInfo& info) const
    {
        return info.isDir() && HasPackageName(info.fileName().toStdString(), extensions);
    }
    const std::vector<std::string> extensions; // read from the toolkit's file-information thread too
};

// Given to a dialog as it goes, while its file-information thread may still
// run: it lives for the process.
QFileIconProvider* PlainIcons()
{
    static QFileIconProvider* icons = new QFileIconProvider();
    return icons;
}

} // namespace

bool PackageFileDialog_IsPackage(const std::string& path, const std::vector<std::string>& extensions)
{
    std::filesystem::path trimmed = Trimmed(path);
    std::error_code error;
    // The name is tested first, so the disk is asked only about paths with a fitting name. With
    // the error code, a failed lookup counts as no package instead of throwing.
    return HasPackageName(trimmed.filename().string(), extensions) && std::filesystem::is_directory(trimmed, error);
}

std::string PackageFileDialog_OutsidePackages(const std::string& path, const std::vector<std::string>& extensions)
{
    std::filesystem::path trimmed = Trimmed(path);
    std::filesystem::path prefix;
    // Walks from the root down, so the first hit is the outermost package: for "/d/a.pnt/b.pnt/c",
    // with both packages on disk, it stops at "/d/a.pnt" and returns "/d".
    for (const std::filesystem::path& part : trimmed) {
        prefix /= part;
        if (part != trimmed.root_path() && PackageFileDialog_IsPackage(prefix.string(), extensions))
            return prefix.parent_path().string();
    }
    // Returned as given, not trimmed, so callers can tell by comparing that no package was found.
    return path;
}

// The icon provider copies the extensions member, not the moved-from parameter; this relies on
// extensions being declared before icons.
PackageFileDialog::PackageFileDialog(std::vector<std::string> packageExtensions)
    : extensions(std::move(packageExtensions)), icons(std::make_unique<PackageIconProvider>(extensions))
{
    setOption(QFileDialog::DontUseNativeDialog, true);
    setIconProvider(icons.get());
    connect(this, &QFileDialog::directoryEntered, this, [this](const QString& directory) { DirectoryEntered(directory); });
}

// The members die before the QFileDialog base, which would be left pointing at a deleted provider.
PackageFileDialog::~PackageFileDialog() { setIconProvider(PlainIcons()); }

void PackageFileDialog::AnswerWith(std::vector<std::string> paths)
{
    // Needs at least one path, since front() is read below.
    chosenPaths = std::move(paths);
    // Where the dialog stands (and is remembered for the next one): the
    // folder holding the package, never inside it.
    setDirectory(QString::fromStdString(PackageFileDialog_OutsidePackages(chosenPaths.front(), extensions)));
    // QFileDialog::accept would go into the chosen folder, so the call passes it by and closes the
    // dialog directly.
    QDialog::accept();
}

void PackageFileDialog::accept()
{
    chosenPaths.clear();
    const QStringList selected = selectedFiles();
    std::vector<std::string> paths;
    bool anyPackage = false;
    for (const QString& file : selected) {
        std::string path = Trimmed(file.toStdString()).string();
        const bool package = PackageFileDialog_IsPackage(path, extensions);
        std::error_code error;
        // A plain folder among them: the toolkit goes into it, as ever.
        if (!package && std::filesystem::is_directory(path, error)) {
            QFileDialog::accept();
            return;
        }
        anyPackage = anyPackage || package;
        paths.push_back(std::move(path));
    }
    if (!anyPackage) {
        QFileDialog::accept();
        return;
    }
    // The other modes, saving included, answer a single path.
    if (fileMode() != QFileDialog::ExistingFiles)
        paths.resize(1);
    AnswerWith(std::move(paths));
}

void PackageFileDialog::DirectoryEntered(const QString& directory)
{
    const std::string entered = Trimmed(directory.toStdString()).string();
    const std::string outside = PackageFileDialog_OutsidePackages(entered, extensions);
    if (outside == entered)
        return;
    // Gone into a package (a double click): the outermost one is the
    // document meant.
    const std::filesystem::path inside = std::filesystem::path(entered).lexically_relative(outside);
    if (inside.empty() || inside.begin() == inside.end())
        return;
    // Entering "/d/a.pnt/x" gives outside "/d" and inside "a.pnt/x", whose first part makes the
    // package "/d/a.pnt".
    const std::filesystem::path package = std::filesystem::path(outside) / *inside.begin();
    if (acceptMode() == QFileDialog::AcceptOpen) {
        AnswerWith({package.string()});
        return;
    }
    // Saving: the package becomes the name to save under.
    setDirectory(QString::fromStdString(outside));
    const QString name = QString::fromStdString(package.filename().string());
    selectFile(name);
    // The toolkit leaves a name field that holds the keyboard as it is.
    if (auto* field = findChild<QLineEdit*>("fileNameEdit"))
        field->setText(name);
}

void PackageFileDialog::showEvent(QShowEvent* event)
{
    // The start folder is checked before the dialog appears: one set to "/d/a.pnt" moves to "/d".
    const std::string current = directory().absolutePath().toStdString();
    const std::string outside = PackageFileDialog_OutsidePackages(current, extensions);
    if (outside != current) {
        // The proposed name stays.
        const QStringList proposed = selectedFiles();
        const QString name = proposed.isEmpty() ? QString() : QFileInfo(proposed.front()).fileName();
        setDirectory(QString::fromStdString(outside));
        if (!name.isEmpty() && acceptMode() == QFileDialog::AcceptSave)
            selectFile(name);
    }
    QFileDialog::showEvent(event);
}

} // namespace kit
