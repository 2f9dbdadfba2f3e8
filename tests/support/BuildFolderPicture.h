// BuildFolderPicture: a picture an engine test drew, written as a PNG into
// the build folder (beside the build's resources folder) to be looked at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Encodes `rgba` (width x height, four bytes a pixel, as the engine's PNG
// codec takes them) and writes it as <build folder>/<name>; answers the path,
// or "" when it could not be written.
std::string BuildFolderPicture_Write(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba);
