#include "psdparser/parser/FilePath.h"

#include "foundation/PropertyList.h"

#include <cstring>
#include <string_view>

namespace psdparser {

namespace {

constexpr size_t kMaxComponentBytes = 255;

// Replaces every byte that is not part of a well-formed UTF-8 sequence, and
// every character a property list cannot carry.
std::string RepairUtf8(const std::string& text)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t length = 1;
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0xF0)
            length = 4;
        else if (c >= 0xE0)
            length = 3;
        else if (c >= 0xC0)
            length = 2;
        // Well formed is not enough: layers.plist lists this name, and a
        // control character or U+FFFE would make that list unwritable.
        if (i + length <= text.size() &&
            foundation::PropertyList_CanWriteString(std::string_view(text.data() + i, length))) {
            out.append(text, i, length);
            i += length;
        } else {
            out.push_back('_');
            i += 1;
        }
    }
    return out;
}

// Cuts at a character boundary so that the result stays valid UTF-8.
std::string CutUtf8(const std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return text;
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace

std::string file_path_in_folder(const std::string& folder, const std::string& file_name,
                                const std::string& extension)
{
    std::string component = file_name;
    size_t slash = component.find_last_of('/');
    if (slash == std::string::npos)
        slash = component.find_last_of('\\');
    if (slash != std::string::npos)
        component = component.substr(slash + 1);
    size_t dot = component.find_last_of('.');
    if (dot != std::string::npos)
        component = component.substr(0, dot + 1) + extension;
    else
        component += "." + extension;
    std::string path = folder;
    if (path.empty() || path.back() != '/')
        path += "/";
    return path + component;
}

std::string FolderName_FromGroupName(const char* name)
{
    std::string folder = RepairUtf8(name ? std::string(name) : std::string());
    for (char& c : folder) {
        if (c == '/')
            c = '_';
    }
    folder = CutUtf8(folder, kMaxComponentBytes);
    if (folder.empty())
        return "Group";
    if (folder == "." || folder == "..")
        return std::string(folder.size(), '_');
    // The export's files all end so; a folder of such a name could take the
    // place of a layer's file or of layers.plist.
    for (const char* extension : {".png", ".plist"}) {
        size_t length = std::strlen(extension);
        if (folder.size() >= length && folder.compare(folder.size() - length, length, extension) == 0) {
            folder = CutUtf8(folder, kMaxComponentBytes - 1) + "_";
            break;
        }
    }
    return folder;
}

} // namespace psdparser
