// Record: a node of the PSD layer tree (a layer, a group or the document).
//
// Holds the node's name and the layer attributes read from the PSD: the
// blend-mode index of `BlendMode_Name`'s table, opacity 0-255, the
// transparency-lock and visible flags, and the Unicode name as UTF-16 code
// units in big-endian byte order, exactly as the file stores them. The tree
// lives in namespace psdparser so that it never meets the engine's Layer.
//
// Ownership: a record owns copies of its name (null for a node built
// without one) and of its Unicode name (null when its length is 0). Records
// are not copyable; groups own their children (LayerGroup).
#pragma once

#include <cstdint>
#include <memory>

namespace psdparser {

// "Normal", "Dissolve", ... "Luminosity" for 0-22, "Normal" for 23 (the
// "pass" key); "unknown" for any other index.
const char* BlendMode_Name(int32_t blend_mode);

class Record {
public:
    Record();
    explicit Record(const char* name);
    virtual ~Record();
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    virtual bool is_group() const = 0;

    void set_name(const char* name);
    void set_blend_mode(int32_t blend_mode) { blend_mode_ = blend_mode; }
    void set_opacity(uint8_t opacity) { opacity_ = opacity; }
    void set_transparency_protected(uint8_t flag) { transparency_protected_ = flag; }
    void set_visible(uint8_t flag) { visible_ = flag; }
    // Copies `count` units (none when count <= 0 or units is null).
    void set_unicode_name(const uint16_t* units, int32_t count);

    const char* name() const { return name_.get(); }
    int32_t blend_mode() const { return blend_mode_; }
    uint8_t opacity() const { return opacity_; }
    uint8_t transparency_protected() const { return transparency_protected_; }
    uint8_t visible() const { return visible_; }
    int32_t unicode_name_length() const { return unicode_name_length_; }
    const uint16_t* unicode_name() const { return unicode_name_.get(); }
    const char* blend_mode_name() const { return BlendMode_Name(blend_mode_); }

private:
    std::unique_ptr<char[]> name_;
    int32_t blend_mode_ = 0;
    uint8_t opacity_ = 0;
    uint8_t transparency_protected_ = 0;
    uint8_t visible_ = 0;
    int32_t unicode_name_length_ = 0;
    std::unique_ptr<uint16_t[]> unicode_name_;
};

} // namespace psdparser
