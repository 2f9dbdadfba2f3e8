/*
 * Looks up blend-mode names and gives each record its own copies of its two names, so a caller may
 * release its buffers as soon as a setter returns.
 */
#include "psdparser/parser/Record.h"

#include <cstring>

namespace psdparser {

namespace {

// The position is the blend-mode index, so an entry inserted in the middle would rename every mode
// after it.
const char* const kBlendModeNames[] = {
    "Normal",     "Dissolve",    "Darken",     "Multiply",    "ColorBurn",  "LinearBurn",
    "Lighten",    "Screen",      "ColorDodge", "LinearDodge", "Overlay",    "SoftLight",
    "HardLight",  "VividLight",  "LinearLight", "PinLight",   "Hardmix",    "Difference",
    "Exclusion",  "Hue",         "Saturation", "Color",       "Luminosity", "Normal",
};

} // namespace

const char* BlendMode_Name(int32_t blend_mode)
{
    if (blend_mode < 0 || blend_mode >= int32_t(sizeof kBlendModeNames / sizeof kBlendModeNames[0]))
        return "unknown";
    return kBlendModeNames[blend_mode];
}

Record::Record() = default;

Record::Record(const char* name) { set_name(name); }

Record::~Record() = default;

void Record::set_name(const char* name)
{
    if (!name) {
        name_.reset();
        return;
    }
    size_t length = std::strlen(name);
    // The copy is finished before name_ changes, so a failed allocation keeps the old name and a
    // record's own `name()` may be passed in.
    std::unique_ptr<char[]> copy(new char[length + 1]);
    std::memcpy(copy.get(), name, length + 1);
    name_ = std::move(copy);
}

void Record::set_unicode_name(const uint16_t* units, int32_t count)
{
    unicode_name_.reset();
    unicode_name_length_ = 0;
    if (!units || count <= 0)
        return;
    unicode_name_.reset(new uint16_t[size_t(count)]);
    std::memcpy(unicode_name_.get(), units, size_t(count) * sizeof(uint16_t));
    // Set last, so the length never counts units that were not allocated.
    unicode_name_length_ = count;
}

} // namespace psdparser
