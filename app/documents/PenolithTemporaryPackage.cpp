/*
 * Works out the scratch package's path anew on each call and clears it with remove_all, which
 * treats a path that does not exist as success, so clearing twice is harmless.
 */
#include "documents/PenolithTemporaryPackage.h"

#include "foundation/StandardDirectories.h"

#include <filesystem>

namespace {
const char* const kTemporaryPackageName = "Parsed File.pnt";
}

std::string PenolithTemporaryPackage_Path()
{
    return foundation::TemporaryDirectory() + "/" + kTemporaryPackageName;
}

bool PenolithTemporaryPackage_Clear(std::string* error)
{
    std::error_code code;
    std::filesystem::remove_all(PenolithTemporaryPackage_Path(), code);
    if (code && error)
        *error = "cannot remove " + PenolithTemporaryPackage_Path() + ": " + code.message();
    return !code;
}
