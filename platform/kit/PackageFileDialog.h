// PackageFileDialog: the toolkit's file dialog for the kit's open and save
// panels, in which a document package (a folder whose name ends in one of
// the panel's extensions, as a ".pnt" drawing) is one document, as the
// platform's panels treat it:
//   - it is shown with a file's icon;
//   - opening it (a double click, its name typed, Open or Save with it
//     selected) chooses it instead of going into it: an open dialog answers
//     it, a save dialog takes it as the name to save under (replacing it);
//   - the dialog never starts in, nor stays in, a folder inside a package:
//     it goes to the folder that holds the outermost package.
// The extensions compare without case. Main thread only, with a display.
#pragma once

#include <QFileDialog>

#include <memory>
#include <string>
#include <vector>

class QFileIconProvider;

namespace kit {

// Whether `path` names a package: a folder whose name ends in ".<ext>" for
// one of `extensions`.
bool PackageFileDialog_IsPackage(const std::string& path, const std::vector<std::string>& extensions);
// `path` when it lies in no package, else the folder holding the outermost
// package it lies in (or is).
std::string PackageFileDialog_OutsidePackages(const std::string& path, const std::vector<std::string>& extensions);

class PackageFileDialog final : public QFileDialog {
public:
    explicit PackageFileDialog(std::vector<std::string> packageExtensions);
    ~PackageFileDialog() override;

    // The answer when it holds a package: the chosen paths in order (open),
    // or the package to save under; empty when the toolkit's own answer
    // (selectedFiles) stands.
    const std::vector<std::string>& ChosenPaths() const { return chosenPaths; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AnswerWith(std::vector<std::string> paths);
    void DirectoryEntered(const QString& directory);

    std::vector<std::string> extensions;
    std::unique_ptr<QFileIconProvider> icons;
    std::vector<std::string> chosenPaths;
};

} // namespace kit
