/*
 * Lists preset files, reads files and engine assets into strings, and pulls image names out of
 * preset XML. The name search is driven by expat: each start tag reaches StartElement, which
 * filters attributes and hands the matching values to AddNames, and that appends to the caller's
 * vector. Nothing is kept between calls.
 */
#include "resources/ResourceFiles.h"

#include "runtime/AssetManager.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>

namespace {

// Attributes whose value names image assets.
const char* const kImageAttributes[] = {
    "brushName",  "tapBrush.brushName",        "textureName",
    "layerGrain", "layerGrain1",               "layerDarkenEdgesNoiseFile",
    "layerDarkenEdgesNoiseFile1",
};

bool IsImageAttribute(const char* name)
{
    for (const char* attribute : kImageAttributes) {
        if (std::strcmp(attribute, name) == 0)
            return true;
    }
    return false;
}

void AddNames(const std::string& value, std::vector<std::string>* names)
{
    // Only the exact value "null" is dropped, while "brushDab:" need only be a prefix, so the
    // whole value goes, not just its first piece.
    if (value == "null" || value.rfind("brushDab:", 0) == 0)
        return;
    size_t start = 0;
    // Empty pieces are skipped: "a::b" gives "a" and "b". The last piece sets start to size + 1,
    // which ends the loop.
    while (start <= value.size()) {
        size_t end = value.find(':', start);
        if (end == std::string::npos)
            end = value.size();
        if (end > start)
            names->push_back(value.substr(start, end - start));
        start = end + 1;
    }
}

void StartElement(void* user, const XML_Char*, const XML_Char** attributes)
{
    auto* names = static_cast<std::vector<std::string>*>(user);
    // Expat passes names and values alternately, ended by a null pointer, hence the step of two.
    for (int i = 0; attributes[i] && attributes[i + 1]; i += 2) {
        if (IsImageAttribute(attributes[i]))
            AddNames(attributes[i + 1], names);
    }
}

} // namespace

std::vector<std::string> ResourceFiles_Presets()
{
    std::vector<std::string> presets;
    std::string folder = std::string(PENOLITH_SOURCE_DIR) + "/resources/assets/xmls";
    DIR* directory = ::opendir(folder.c_str());
    if (!directory)
        return presets;
    while (dirent* entry = ::readdir(directory)) {
        std::string name = entry->d_name;
        // The size test keeps compare's start position in range and leaves out a file named just
        // ".xml".
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0)
            presets.push_back("xmls/" + name);
    }
    ::closedir(directory);
    // readdir promises no order, so sorting makes the result repeatable.
    std::sort(presets.begin(), presets.end());
    return presets;
}

std::string ResourceFiles_Read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool ResourceFiles_ImageNames(const std::string& document, std::vector<std::string>* names)
{
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, names);
    XML_SetStartElementHandler(parser, StartElement);
    // The final 1 marks this as the last chunk, so an unclosed element is an error too. Names
    // found before an error stay in the vector.
    bool ok = XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return ok;
}

std::string ResourceFiles_Asset(const std::string& path)
{
    AssetData asset = AssetManager_GetAssetData(path.c_str());
    std::string bytes;
    if (asset.bytes)
        bytes.assign(static_cast<const char*>(asset.bytes), static_cast<size_t>(asset.length));
    AssetManager_ReleaseAssetData(&asset);
    return bytes;
}
