// PenolithTemporaryPackage: the one scratch package path of the process,
// the temporary folder's path followed by "/Parsed File.pnt". The PSD import
// builds its package there, and the zipped single-file form is unpacked
// there (reading) or assembled there (writing). Each use removes what is
// there first and leaves its result behind for the next use to remove.
// Main thread only: the uses never overlap.
#pragma once

#include <string>

std::string PenolithTemporaryPackage_Path();
// Removes whatever is at the path (a folder with its contents, a file, a
// link); false with the reason in `error` (may be null) when something
// stays.
bool PenolithTemporaryPackage_Clear(std::string* error);
