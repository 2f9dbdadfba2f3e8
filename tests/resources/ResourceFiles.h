// ResourceFiles: what the resource tests share: the committed preset files,
// the image names a preset file gives, and reading an asset through the
// engine's lookup.
#pragma once

#include <string>
#include <vector>

// The preset files under the source tree's resources/assets/xmls, as asset
// paths ("xmls/pencil.01.xml"), sorted.
std::vector<std::string> ResourceFiles_Presets();
// The whole file at path; empty when it can't be read.
std::string ResourceFiles_Read(const std::string& path);
// The image asset names a preset document gives in its attributes (tips,
// grains, noise files), each ':'-joined list split, procedural "brushDab:"
// tips and "null" left out. Answers false when expat rejects the document.
bool ResourceFiles_ImageNames(const std::string& document, std::vector<std::string>* names);
// The asset's bytes through the engine's lookup; empty when not found.
std::string ResourceFiles_Asset(const std::string& path);
