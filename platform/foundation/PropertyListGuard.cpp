#include "foundation/PropertyListGuard.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

void SetError(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
}

bool StartsWith(const uint8_t* bytes, size_t length, size_t at, const char* text)
{
    size_t n = std::strlen(text);
    return at <= length && length - at >= n && std::memcmp(bytes + at, text, n) == 0;
}

// Index just past the first `terminator` at or after `from`, or `length` + 1
// when there is none.
size_t PastTerminator(const uint8_t* bytes, size_t length, size_t from, const char* terminator)
{
    size_t n = std::strlen(terminator);
    for (size_t i = from; i + n <= length; ++i)
        if (std::memcmp(bytes + i, terminator, n) == 0)
            return i + n;
    return length + 1;
}

// Index just past the '>' closing a tag that starts at `from`, skipping
// quoted attribute values and, for declarations, a bracketed internal subset.
size_t PastTagEnd(const uint8_t* bytes, size_t length, size_t from)
{
    char quote = 0;
    int brackets = 0;
    for (size_t i = from; i < length; ++i) {
        char c = static_cast<char>(bytes[i]);
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            brackets = std::max(0, brackets - 1);
        } else if (c == '>' && brackets == 0) {
            return i + 1;
        }
    }
    return length + 1;
}

// Big-endian unsigned integer of `size` bytes (1..8).
uint64_t ReadUnsigned(const uint8_t* bytes, size_t size)
{
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

struct BinaryTrailer {
    size_t offsetSize;
    size_t referenceSize;
    uint64_t objectCount;
    uint64_t topObject;
    uint64_t offsetTable;
};

// What the walk keeps per object; counts saturate just above their caps.
struct ObjectInfo {
    uint8_t state = 0;  // 0 unseen, 1 on the current path, 2 measured
    uint16_t depth = 0;
    uint32_t objects = 0;
    uint32_t bytes = 0;
};

struct ObjectShape {
    uint64_t payload = 0;           // bytes the parser copies for a leaf
    uint64_t childCount = 0;        // references that follow
    const uint8_t* children = nullptr;
};

class BinaryChecker {
public:
    BinaryChecker(const uint8_t* bytes, size_t length, std::string* error)
        : bytes_(bytes), length_(length), error_(error) {}

    bool Check()
    {
        if (!ReadTrailer())
            return false;
        return Walk();
    }

private:
    bool Fail(const std::string& reason)
    {
        SetError(error_, "binary property list: " + reason);
        return false;
    }

    bool ReadTrailer()
    {
        if (length_ < 8 + 32)
            return Fail("too short");
        const uint8_t* t = bytes_ + length_ - 32;
        trailer_.offsetSize = t[6];
        trailer_.referenceSize = t[7];
        trailer_.objectCount = ReadUnsigned(t + 8, 8);
        trailer_.topObject = ReadUnsigned(t + 16, 8);
        trailer_.offsetTable = ReadUnsigned(t + 24, 8);
        if (trailer_.offsetSize < 1 || trailer_.offsetSize > 8 || trailer_.referenceSize < 1 ||
            trailer_.referenceSize > 8)
            return Fail("bad offset or reference size");
        if (trailer_.objectCount == 0 || trailer_.objectCount > kPropertyListMaximumExpandedObjects)
            return Fail("object count out of range");
        if (trailer_.topObject >= trailer_.objectCount)
            return Fail("top object out of range");
        uint64_t tableEnd = length_ - 32;
        if (trailer_.offsetTable < 8 || trailer_.offsetTable > tableEnd ||
            (tableEnd - trailer_.offsetTable) / trailer_.offsetSize < trailer_.objectCount)
            return Fail("offset table out of range");
        return true;
    }

    // Where object `index` starts, or 0 when its offset lies outside the
    // object area.
    uint64_t ObjectOffset(uint64_t index) const
    {
        uint64_t offset = ReadUnsigned(bytes_ + trailer_.offsetTable + index * trailer_.offsetSize,
                                       trailer_.offsetSize);
        return offset >= 8 && offset < trailer_.offsetTable ? offset : 0;
    }

    // Reads the count of a data, string or container marker whose low nibble
    // is `nibble`, at `at` (just after the marker); advances `at`.
    bool ReadCount(uint8_t nibble, uint64_t& at, uint64_t& count) const
    {
        if (nibble != 0x0F) {
            count = nibble;
            return true;
        }
        if (at >= trailer_.offsetTable)
            return false;
        uint8_t marker = bytes_[at++];
        if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 3)
            return false;
        size_t size = size_t(1) << (marker & 0x0F);
        if (trailer_.offsetTable - at < size)
            return false;
        count = ReadUnsigned(bytes_ + at, size);
        at += size;
        return true;
    }

    bool Shape(uint64_t index, ObjectShape& shape)
    {
        uint64_t at = ObjectOffset(index);
        if (at == 0)
            return Fail("object offset out of range");
        uint8_t marker = bytes_[at++];
        uint8_t type = marker >> 4;
        uint8_t nibble = marker & 0x0F;
        uint64_t available = trailer_.offsetTable - at;
        uint64_t count = 0;
        switch (type) {
        case 0x0:
            return true;
        case 0x1:
        case 0x2:
            shape.payload = uint64_t(1) << std::min<uint8_t>(nibble, 5);
            break;
        case 0x3:
            shape.payload = 8;
            break;
        case 0x8:
            shape.payload = uint64_t(nibble) + 1;
            break;
        case 0x4:
        case 0x5:
        case 0x6:
        case 0x7:
            if (!ReadCount(nibble, at, count))
                return Fail("bad length");
            available = trailer_.offsetTable - at;
            if (type == 0x6 && count > available / 2)
                return Fail("string runs past the object area");
            shape.payload = type == 0x6 ? count * 2 : count;
            break;
        case 0xA:
        case 0xB:
        case 0xC:
        case 0xD:
            if (!ReadCount(nibble, at, count))
                return Fail("bad container size");
            available = trailer_.offsetTable - at;
            if (type == 0xD && count > UINT64_MAX / 2)
                return Fail("container runs past the object area");
            shape.childCount = type == 0xD ? count * 2 : count;
            if (shape.childCount > available / trailer_.referenceSize)
                return Fail("container runs past the object area");
            shape.children = bytes_ + at;
            return true;
        default:
            return Fail("unknown object type");
        }
        if (shape.payload > available)
            return Fail("object runs past the object area");
        return true;
    }

    struct Frame {
        uint64_t object;
        ObjectShape shape;
        uint64_t next;
        uint64_t objects;
        uint64_t bytes;
        uint16_t depth;
    };

    bool Walk()
    {
        std::vector<ObjectInfo> info(trailer_.objectCount);
        std::vector<Frame> path;
        if (!Enter(trailer_.topObject, info, path))
            return false;
        while (!path.empty()) {
            Frame& frame = path.back();
            if (frame.next < frame.shape.childCount) {
                uint64_t child = ReadUnsigned(frame.shape.children + frame.next * trailer_.referenceSize,
                                              trailer_.referenceSize);
                ++frame.next;
                if (child >= trailer_.objectCount)
                    return Fail("reference out of range");
                if (info[child].state == 1)
                    return Fail("reference cycle");
                if (info[child].state == 2) {
                    Add(frame, info[child]);
                    continue;
                }
                if (path.size() >= kPropertyListMaximumDepth)
                    return Fail("nested deeper than " + std::to_string(kPropertyListMaximumDepth));
                if (!Enter(child, info, path))
                    return false;
                continue;
            }
            ObjectInfo& done = info[frame.object];
            done.state = 2;
            done.depth = frame.depth;
            done.objects = static_cast<uint32_t>(std::min<uint64_t>(frame.objects, UINT32_MAX));
            done.bytes = static_cast<uint32_t>(std::min<uint64_t>(frame.bytes, UINT32_MAX));
            if (frame.objects > kPropertyListMaximumExpandedObjects)
                return Fail("expands to too many objects");
            if (frame.bytes > kPropertyListMaximumExpandedBytes)
                return Fail("expands to too many bytes");
            path.pop_back();
            if (!path.empty())
                Add(path.back(), done);
        }
        return true;
    }

    bool Enter(uint64_t object, std::vector<ObjectInfo>& info, std::vector<Frame>& path)
    {
        Frame frame{object, ObjectShape{}, 0, 1, 0, 1};
        if (!Shape(object, frame.shape))
            return false;
        frame.bytes = frame.shape.payload;
        info[object].state = 1;
        path.push_back(frame);
        return true;
    }

    static void Add(Frame& parent, const ObjectInfo& child)
    {
        parent.objects += child.objects;
        parent.bytes += child.bytes;
        parent.depth = std::max<uint16_t>(parent.depth, static_cast<uint16_t>(child.depth + 1));
        // Keep the sums from wrapping; anything this large is refused anyway.
        parent.objects = std::min<uint64_t>(parent.objects, uint64_t(UINT32_MAX));
        parent.bytes = std::min<uint64_t>(parent.bytes, uint64_t(UINT32_MAX));
    }

    const uint8_t* bytes_;
    size_t length_;
    std::string* error_;
    BinaryTrailer trailer_{};
};

} // namespace

bool PropertyListGuard_IsBinary(const uint8_t* bytes, size_t length)
{
    return bytes && StartsWith(bytes, length, 0, "bplist");
}

bool PropertyListGuard_CheckXML(const uint8_t* bytes, size_t length, std::string* error)
{
    if (!bytes || length == 0) {
        SetError(error, "property list: empty input");
        return false;
    }
    if (length > kPropertyListMaximumInputSize) {
        SetError(error, "property list: input larger than " + std::to_string(kPropertyListMaximumInputSize) + " bytes");
        return false;
    }
    size_t depth = 0;
    size_t i = 0;
    while (i < length) {
        if (bytes[i] != '<') {
            ++i;
            continue;
        }
        size_t next;
        if (StartsWith(bytes, length, i, "<!--"))
            next = PastTerminator(bytes, length, i + 4, "-->");
        else if (StartsWith(bytes, length, i, "<![CDATA["))
            next = PastTerminator(bytes, length, i + 9, "]]>");
        else if (StartsWith(bytes, length, i, "<?"))
            next = PastTerminator(bytes, length, i + 2, "?>");
        else
            next = PastTagEnd(bytes, length, i + 1);
        if (next > length) {
            SetError(error, "XML property list: unterminated markup at byte " + std::to_string(i));
            return false;
        }
        if (i + 1 < length && bytes[i + 1] == '/') {
            if (depth > 0)
                --depth;
        } else if (bytes[i + 1] != '!' && bytes[i + 1] != '?' && bytes[next - 2] != '/') {
            // The <plist> element itself does not count as a container level.
            if (++depth > kPropertyListMaximumDepth + 1) {
                SetError(error, "XML property list: nested deeper than " + std::to_string(kPropertyListMaximumDepth));
                return false;
            }
        }
        i = next;
    }
    return true;
}

bool PropertyListGuard_CheckBinary(const uint8_t* bytes, size_t length, std::string* error)
{
    if (!PropertyListGuard_IsBinary(bytes, length)) {
        SetError(error, "binary property list: bad signature");
        return false;
    }
    if (length > kPropertyListMaximumInputSize) {
        SetError(error, "binary property list: input larger than " + std::to_string(kPropertyListMaximumInputSize) +
                            " bytes");
        return false;
    }
    return BinaryChecker(bytes, length, error).Check();
}
