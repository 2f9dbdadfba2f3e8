/*
 * Checks property list bytes before a parser sees them, in one pass over the input and without
 * building any objects. Binary input goes to BinaryChecker, which reads the trailer, then follows
 * object references from the top object with an explicit path and adds up how far the list
 * expands. XML input goes to XMLChecker, which steps from tag to tag with a stack of open elements
 * and tests the text of typed values as each one closes. Both checkers serve a single call, stop
 * at the first problem and write its reason through SetError.
 */
#include "foundation/PropertyListGuard.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>
#include <cstring>
#include <vector>

namespace {

// A null error is allowed; the checkers pass it on untested, and this is where it is handled.
void SetError(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
}

bool StartsWith(const uint8_t* bytes, size_t length, size_t at, const char* text)
{
    size_t n = std::strlen(text);
    // Testing at against length first keeps the subtraction from wrapping, and the length test
    // keeps memcmp inside the buffer.
    return at <= length && length - at >= n && std::memcmp(bytes + at, text, n) == 0;
}

// Index just past the '>' closing a tag that starts at `from`, skipping
// quoted attribute values and, for declarations, a bracketed internal subset.
size_t PastTagEnd(const uint8_t* bytes, size_t length, size_t from)
{
    // A '>' counts only outside quotes and brackets. In a DOCTYPE whose bracketed part declares an
    // entity with the value "x>y", the one inside the quotes and the one ending the entity
    // declaration are both passed over, and the one after the closing bracket is found.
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
            // An unmatched closing bracket leaves the count at 0. A negative count would never
            // equal 0 at the final '>'.
            brackets = std::max(0, brackets - 1);
        } else if (c == '>' && brackets == 0) {
            return i + 1;
        }
    }
    // One past the largest valid result, so a caller can tell a missing '>' from a tag that ends
    // exactly at the end of the input.
    return length + 1;
}

// Big-endian unsigned integer of `size` bytes (1..8).
uint64_t ReadUnsigned(const uint8_t* bytes, size_t size)
{
    // The bytes 01 02 give 0x0102, or 258. More than eight bytes would push the first ones out of
    // the value, so callers keep the size within 8.
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// The fixed-size block at the end of the file, which says where the objects are. The rest of the
// checker relies on ReadTrailer having validated these fields.
struct BinaryTrailer {
    size_t offsetSize;
    size_t referenceSize;
    uint64_t objectCount;
    uint64_t topObject;
    uint64_t offsetTable;
};

// What the walk keeps per object; counts saturate just above their caps.
struct ObjectInfo {
    // The state moves only forward, from 0 to 1 in Enter and from 1 to 2 in Walk, so an object is
    // measured once however often it is referenced.
    uint8_t state = 0;  // 0 unseen, 1 on the current path, 2 measured
    uint16_t depth = 0;
    uint32_t objects = 0;
    uint32_t bytes = 0;
};

// What Shape learns from an object's marker and count. A leaf sets payload, a container sets
// childCount and children; children points into the input and is not owned.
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
        // Walk uses the sizes and offsets in trailer_ without testing them again, so the trailer
        // has to be read and accepted first.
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
        // Room for the 8-byte header and the 32-byte trailer. Without it the trailer pointer below
        // could land before the start of the buffer.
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
        // Also bounds the per-object table that Walk allocates from this number.
        if (trailer_.objectCount == 0 || trailer_.objectCount > kPropertyListMaximumExpandedObjects)
            return Fail("object count out of range");
        if (trailer_.topObject >= trailer_.objectCount)
            return Fail("top object out of range");
        uint64_t tableEnd = length_ - 32;
        // The second test makes the subtraction in the third valid. Dividing the room by the entry
        // size avoids a product that could overflow: 100 bytes with 2-byte offsets hold at most 50
        // objects.
        if (trailer_.offsetTable < 8 || trailer_.offsetTable > tableEnd ||
            (tableEnd - trailer_.offsetTable) / trailer_.offsetSize < trailer_.objectCount)
            return Fail("offset table out of range");
        return true;
    }

    // Where object `index` starts, or 0 when its offset lies outside the
    // object area.
    uint64_t ObjectOffset(uint64_t index) const
    {
        // The index must be below objectCount; with that, the trailer check guarantees that the
        // entry lies inside the table. Callers test the top object and each reference beforehand.
        uint64_t offset = ReadUnsigned(bytes_ + trailer_.offsetTable + index * trailer_.offsetSize,
                                       trailer_.offsetSize);
        // Valid offsets start at 8, after the header, which leaves 0 free to mean a bad one.
        return offset >= 8 && offset < trailer_.offsetTable ? offset : 0;
    }

    // Reads the count of a data, string or container marker whose low nibble
    // is `nibble`, at `at` (just after the marker); advances `at`.
    bool ReadCount(uint8_t nibble, uint64_t& at, uint64_t& count) const
    {
        // Nibbles 0 to 14 are the count itself; 15 says that an integer object with the count
        // follows. After the marker 5F, the bytes 10 14 mean a one-byte integer, so the count is
        // 20.
        if (nibble != 0x0F) {
            count = nibble;
            return true;
        }
        if (at >= trailer_.offsetTable)
            return false;
        uint8_t marker = bytes_[at++];
        // The following marker must be an integer of 1, 2, 4 or 8 bytes, which is the most that
        // ReadUnsigned can hold.
        if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 3)
            return false;
        size_t size = size_t(1) << (marker & 0x0F);
        // Relies on at never being past offsetTable: callers start at most at that position, and
        // the test above allows one more byte only when there is one.
        if (trailer_.offsetTable - at < size)
            return false;
        count = ReadUnsigned(bytes_ + at, size);
        at += size;
        return true;
    }

    // Measures one object without following its references. On success the payload or the
    // reference list lies wholly before the offset table, so later reads through it stay in
    // bounds.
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
            // The nibble is a power of two, so 3 stands for 8 bytes.
            shape.payload = uint64_t(1) << std::min<uint8_t>(nibble, 5);
            break;
        case 0x3:
            shape.payload = 8;
            break;
        case 0x8:
            // The nibble holds the length less one: 0 means one byte, 3 means four.
            shape.payload = uint64_t(nibble) + 1;
            break;
        case 0x4:
        case 0x5:
        case 0x6:
        case 0x7:
            if (!ReadCount(nibble, at, count))
                return Fail("bad length");
            // ReadCount may have moved past a separate count, so the remaining room is worked out
            // again.
            available = trailer_.offsetTable - at;
            // Type 6 counts two-byte units. Comparing with half the room first keeps count * 2
            // from overflowing.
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
            // Types A, B and C hold one reference per element, D one for the key and one for the
            // value of each entry: three entries make six references.
            shape.childCount = type == 0xD ? count * 2 : count;
            // Dividing instead of multiplying by the reference size keeps a huge count from
            // wrapping around to a small one.
            if (shape.childCount > available / trailer_.referenceSize)
                return Fail("container runs past the object area");
            shape.children = bytes_ + at;
            return true;
        default:
            return Fail("unknown object type");
        }
        // Reached by leaves only, since containers have returned after their own test.
        if (shape.payload > available)
            return Fail("object runs past the object area");
        return true;
    }

    // libplist aborts on a dictionary key whose text holds a NUL (it checks
    // the key's length against strlen with an assertion).
    bool KeyIsSafe(uint64_t index) const
    {
        uint64_t at = ObjectOffset(index);
        if (at == 0)
            return true;  // reported when the key itself is measured
        uint8_t marker = bytes_[at++];
        uint8_t type = marker >> 4;
        uint64_t count = 0;
        // Objects that are not text, or whose count cannot be read, are let through because Shape
        // judges them when the walk enters them.
        if ((type != 0x5 && type != 0x6 && type != 0x7) || !ReadCount(marker & 0x0F, at, count))
            return true;
        uint64_t available = trailer_.offsetTable - at;
        if (type == 0x6) {
            // Type 6 text is UTF-16, in which one zero byte is normal: the letter A is 00 41. Only
            // a unit with both bytes zero is a NUL.
            for (uint64_t i = 0; i < count && 2 * i + 1 < available; ++i)
                if (bytes_[at + 2 * i] == 0 && bytes_[at + 2 * i + 1] == 0)
                    return false;
            return true;
        }
        // This runs before Shape has measured the key, so the count is untested and has to be cut
        // to the room available.
        return std::memchr(bytes_ + at, 0, std::min(count, available)) == nullptr;
    }

    // One open object on the path. next is the index of the reference to follow, and objects and
    // bytes gather the totals of the children finished so far.
    struct Frame {
        uint64_t object;
        bool isDictionary;
        ObjectShape shape;
        uint64_t next;
        uint64_t objects;
        uint64_t bytes;
        uint16_t depth;
    };

    bool Walk()
    {
        // The table has one entry per object and is never resized, so references into it stay
        // valid for the whole walk.
        std::vector<ObjectInfo> info(trailer_.objectCount);
        std::vector<Frame> path;
        if (!Enter(trailer_.topObject, info, path))
            return false;
        while (!path.empty()) {
            Frame& frame = path.back();
            if (frame.next < frame.shape.childCount) {
                uint64_t child = ReadUnsigned(frame.shape.children + frame.next * trailer_.referenceSize,
                                              trailer_.referenceSize);
                // Advanced before the child is entered, because Enter appends to path and may move
                // its storage, which leaves this reference dangling. Nothing after that call may
                // use frame.
                ++frame.next;
                if (child >= trailer_.objectCount)
                    return Fail("reference out of range");
                // A dictionary lists all its key references first, then all its values. next has
                // already moved on, so with six references the values 1, 2 and 3 stand for keys.
                if (frame.isDictionary && frame.next <= frame.shape.childCount / 2 && !KeyIsSafe(child))
                    return Fail("dictionary key holds a NUL character");
                // State 1 means the child is still open further up the path, so it contains
                // itself.
                if (info[child].state == 1)
                    return Fail("reference cycle");
                if (info[child].state == 2) {
                    // A finished object is not walked again, but its full totals are added for
                    // each use. An array with two references to one 100-byte string counts 3
                    // objects and 200 bytes, which is how small files that expand enormously are
                    // caught.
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
            // Totals are cut to 32 bits for storage, while the limits below are tested against the
            // wider values in the frame.
            done.objects = static_cast<uint32_t>(std::min<uint64_t>(frame.objects, UINT32_MAX));
            done.bytes = static_cast<uint32_t>(std::min<uint64_t>(frame.bytes, UINT32_MAX));
            if (frame.objects > kPropertyListMaximumExpandedObjects)
                return Fail("expands to too many objects");
            if (frame.bytes > kPropertyListMaximumExpandedBytes)
                return Fail("expands to too many bytes");
            // Pops the frame only after its last use. done refers to the table and not to the
            // path, so it can still be added to the parent.
            path.pop_back();
            if (!path.empty())
                Add(path.back(), done);
        }
        return true;
    }

    bool Enter(uint64_t object, std::vector<ObjectInfo>& info, std::vector<Frame>& path)
    {
        // The object starts with a count of 1 for itself, no bytes and a depth of 1.
        Frame frame{object, false, ObjectShape{}, 0, 1, 0, 1};
        if (!Shape(object, frame.shape))
            return false;
        // Shape has just accepted this offset, so it is not 0 and the marker can be read directly.
        frame.isDictionary = (bytes_[ObjectOffset(object)] >> 4) == 0xD;
        frame.bytes = frame.shape.payload;
        info[object].state = 1;
        path.push_back(frame);
        return true;
    }

    static void Add(Frame& parent, const ObjectInfo& child)
    {
        // Both addends fit in 32 bits, so the 64-bit sums cannot wrap before they are cut back
        // below.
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
    // Looks at the six signature bytes only, not at the version that follows them. Null or shorter
    // input is not binary.
    return bytes && StartsWith(bytes, length, 0, "bplist");
}

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view TrimmedView(std::string_view text)
{
    // Only the view shrinks; the result still points into the caller's text. A text of nothing but
    // white space ends up empty.
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsDigits(std::string_view text)
{
    // The empty case needs its own test, since all_of is true for an empty range.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An integer the parser reads without wrapping: decimal or 0x hexadecimal,
// from -2^63 to 2^64 - 1.
bool IsIntegerText(std::string_view text)
{
    text = TrimmedView(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // Needs at least one character after the prefix. A bare 0x stays decimal, where parsing stops
    // at the x and the text is refused.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return false;
    uint64_t value = 0;
    // With an unsigned target from_chars accepts no sign, so a second one, as in +-5, fails. A
    // value past 2^64 - 1 fails as out of range.
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Testing the end position refuses trailing characters: 12a parses as 12 but stops before the
    // a.
    if (status != std::errc() || end != text.data() + text.size())
        return false;
    // The lowest negative value has the magnitude 2^63, one more than INT64_MAX. So
    // -9223372036854775808 passes and -9223372036854775809 does not.
    return !negative || value <= uint64_t(INT64_MAX) + 1;
}

bool IsRealText(std::string_view text)
{
    text = TrimmedView(text);
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return char(std::tolower(c)); });
    for (const char* special : {"nan", "inf", "+inf", "-inf", "infinity", "+infinity", "-infinity"})
        if (lower == special)
            return true;
    // from_chars does not accept a leading plus, so it is removed first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    double value = 0;
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used and the value must fit a double: 1.5x stops early and 1e999 is
    // out of range.
    return status == std::errc() && end == text.data() + text.size();
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day)
{
    // Counts years from March, so that a leap day is the last day of its year. For 2001-01-01 the
    // year becomes 2000, the era 5, the year of the era 0 and the day of the year 306; the result
    // is 5 * 146097 + 306 - 719468 = 11323.
    year -= month <= 2;
    // Division truncates toward zero, so negative years are shifted by 399 to round down: year -1
    // gives era -1, not 0.
    int64_t era = (year >= 0 ? year : year - 399) / 400;
    int64_t yearOfEra = year - era * 400;
    int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// "YYYY-MM-DDTHH:MM:SSZ" within the parser's 32-bit seconds from 2001.
bool IsDateText(std::string_view text, std::string* reason)
{
    text = TrimmedView(text);
    *reason = "is not a date of the form YYYY-MM-DDTHH:MM:SSZ";
    // The exact length is tested first, which makes the fixed positions below valid to index.
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return false;
    auto field = [&](size_t at, size_t length) {
        int value = 0;
        std::string_view digits = text.substr(at, length);
        // from_chars would take 1x as 1 and stop, so every character is checked to be a digit. The
        // -1 falls outside each range tested below.
        if (!IsDigits(digits))
            return -1;
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return value;
    };
    int year = field(0, 4), month = field(5, 2), day = field(8, 2);
    int hour = field(11, 2), minute = field(14, 2), second = field(17, 2);
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 60)
        return false;
    // Worked out in 64 bits, so a distant year cannot overflow before the range test.
    // 2001-01-02T00:00:10Z gives 1 * 86400 + 10 = 86410.
    int64_t seconds = (DaysFromCivil(year, month, day) - DaysFromCivil(2001, 1, 1)) * 86400 + hour * 3600 +
                      minute * 60 + second;
    if (seconds < INT32_MIN || seconds > INT32_MAX) {
        *reason = "is a date outside 1932-12-13 .. 2069-01-19";
        return false;
    }
    return true;
}

bool IsBase64Text(std::string_view text)
{
    // Tests the alphabet only, with white space allowed because encoded data is usually wrapped
    // over lines. An empty text passes as empty data.
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
               c == '=' || IsSpace(c);
    });
}

// NameOf uses these values as indexes into its table, so both must keep the same order. A new kind
// also needs an entry in ElementFromName.
enum class Element { Plist, Dict, Array, Key, String, Integer, Real, Date, Data, True, False };

bool ElementFromName(std::string_view name, Element& element)
{
    static const std::pair<const char*, Element> names[] = {
        {"plist", Element::Plist},     {"dict", Element::Dict}, {"array", Element::Array},
        {"key", Element::Key},         {"string", Element::String}, {"integer", Element::Integer},
        {"real", Element::Real},       {"date", Element::Date}, {"data", Element::Data},
        {"true", Element::True},       {"false", Element::False},
    };
    // Names are compared exactly, so Dict is not dict. When nothing matches, element is left unset
    // and the caller must not use it.
    for (const auto& [text, value] : names)
        if (name == text) {
            element = value;
            return true;
        }
    return false;
}

// Checks the markup of an XML property list: element names, the key-value
// alternation of dictionaries, one root value, matching end tags, the text of
// integers, reals, dates and data, and the nesting depth. Text of keys and
// strings (entities included) is left to the parser.
class XMLChecker {
public:
    XMLChecker(const uint8_t* bytes, size_t length, std::string* error)
        : text_(reinterpret_cast<const char*>(bytes), length), error_(error) {}

    bool Check()
    {
        // XML cannot carry NUL, and the parser mishandles it inside keys.
        size_t nul = text_.find('\0');
        if (nul != std::string_view::npos)
            return Fail("NUL byte at " + std::to_string(nul));
        size_t i = 0;
        while (i < text_.size()) {
            size_t open = text_.find('<', i);
            if (open == std::string_view::npos)
                break;
            size_t next;
            // Comments, CDATA sections and processing instructions are recognised before ordinary
            // tags because they may hold '>' or quotes that do not end them.
            if (text_.compare(open, 4, "<!--") == 0)
                next = PastTerminator(open + 4, "-->");
            else if (text_.compare(open, 9, "<![CDATA[") == 0)
                next = PastTerminator(open + 9, "]]>");
            else if (text_.compare(open, 2, "<?") == 0)
                next = PastTerminator(open + 2, "?>");
            else
                next = PastTagEnd(reinterpret_cast<const uint8_t*>(text_.data()), text_.size(), open + 1);
            // Both search functions answer one more than the size when no end was found, whichever
            // kind of markup it was.
            if (next > text_.size())
                return Fail("unterminated markup at byte " + std::to_string(open));
            // Markup with a '!' or '?' is stepped over without touching the stack. The index is
            // valid, since an accepted tag is at least two bytes long.
            if (text_[open + 1] == '!' || text_[open + 1] == '?') {
                i = next;
                continue;
            }
            if (!Tag(open, next))
                return false;
            i = next;
        }
        // Elements still open at the end of the input have never passed through Close, so their
        // contents are untested.
        if (!stack_.empty())
            return Fail(std::string("unclosed <") + NameOf(stack_.back().element) + ">");
        if (!rootSeen_)
            return Fail("no value");
        return true;
    }

private:
    struct Frame {
        Element element;
        bool expectingValue = false;  // dictionaries: a key was read, its value is due
        size_t textStart = 0;         // leaves: where their text begins
    };

    bool Fail(const std::string& reason)
    {
        SetError(error_, "XML property list: " + reason);
        return false;
    }

    size_t PastTerminator(size_t from, const char* terminator) const
    {
        size_t at = text_.find(terminator, from);
        return at == std::string_view::npos ? text_.size() + 1 : at + std::strlen(terminator);
    }

    static const char* NameOf(Element element)
    {
        static const char* names[] = {"plist", "dict", "array", "key", "string", "integer",
                                      "real", "date", "data", "true", "false"};
        return names[static_cast<int>(element)];
    }

    static bool IsLeaf(Element element)
    {
        return element != Element::Plist && element != Element::Dict && element != Element::Array;
    }

    // A tag spanning [open, next).
    bool Tag(size_t open, size_t next)
    {
        bool closing = text_[open + 1] == '/';
        // In an empty element the '/' stands just before the '>', which is at next - 1.
        bool empty = !closing && text_[next - 2] == '/';
        size_t nameStart = open + (closing ? 2 : 1);
        size_t nameEnd = nameStart;
        while (nameEnd < next - 1 && !IsSpace(text_[nameEnd]) && text_[nameEnd] != '/' && text_[nameEnd] != '>')
            ++nameEnd;
        std::string_view name = text_.substr(nameStart, nameEnd - nameStart);
        Element element;
        if (!ElementFromName(name, element))
            return Fail("unknown element <" + std::string(name) + ">");
        if (closing)
            return Close(element, open);
        // Open has to run before the push, as it takes the top of the stack for the parent.
        if (!Open(element))
            return false;
        stack_.push_back(Frame{element, false, next});
        // The extra level is for the plist element, which sits on the stack but is no value of the
        // list.
        if (stack_.size() > kPropertyListMaximumDepth + 1)
            return Fail("nested deeper than " + std::to_string(kPropertyListMaximumDepth));
        // An empty element closes at once, with its text starting and ending at next. An empty
        // string element therefore passes, while an empty integer is refused for having no digits.
        return empty ? Close(element, next) : true;
    }

    bool Open(Element element)
    {
        if (element == Element::Plist) {
            if (!stack_.empty() || rootSeen_)
                return Fail("misplaced <plist>");
            return true;
        }
        // A value directly inside plist, or one with no plist around it, is the root. rootSeen_ is
        // never cleared, so a second one is refused even after the first has closed.
        if (stack_.empty() || stack_.back().element == Element::Plist) {
            if (rootSeen_)
                return Fail("more than one root value");
            rootSeen_ = true;
            return true;
        }
        Frame& parent = stack_.back();
        if (IsLeaf(parent.element))
            return Fail(std::string("<") + NameOf(element) + "> inside <" + NameOf(parent.element) + ">");
        // expectingValue makes keys and values alternate. A key sets it, the next value clears it,
        // and Close refuses a dictionary that ends while it is set.
        if (parent.element == Element::Dict) {
            if (element == Element::Key) {
                if (parent.expectingValue)
                    return Fail("dictionary key without a value");
                parent.expectingValue = true;
            } else {
                if (!parent.expectingValue)
                    return Fail("dictionary value without a key");
                parent.expectingValue = false;
            }
        } else if (element == Element::Key) {
            return Fail("<key> outside a dictionary");
        }
        return true;
    }

    bool Close(Element element, size_t textEnd)
    {
        // Elements must close in reverse order of opening, so an end tag has to match the top of
        // the stack.
        if (stack_.empty() || stack_.back().element != element)
            return Fail(std::string("unexpected </") + NameOf(element) + ">");
        Frame frame = stack_.back();
        stack_.pop_back();
        // The slice holds everything between the two tags, markup included, so an integer with a
        // comment inside it is refused.
        std::string_view content = text_.substr(frame.textStart, textEnd > frame.textStart ? textEnd - frame.textStart : 0);
        std::string reason;
        switch (element) {
        case Element::Dict:
            if (frame.expectingValue)
                return Fail("dictionary key without a value");
            break;
        case Element::Integer:
            // Messages quote at most 40 bytes of the trimmed text, which keeps a huge element from
            // filling the error.
            if (!IsIntegerText(content))
                return Fail("\"" + std::string(TrimmedView(content).substr(0, 40)) + "\" is not an integer");
            break;
        case Element::Real:
            if (!IsRealText(content))
                return Fail("\"" + std::string(TrimmedView(content).substr(0, 40)) + "\" is not a real");
            break;
        case Element::Date:
            if (!IsDateText(content, &reason))
                return Fail("\"" + std::string(TrimmedView(content).substr(0, 40)) + "\" " + reason);
            break;
        case Element::Data:
            if (!IsBase64Text(content))
                return Fail("data is not base64");
            break;
        case Element::True:
        case Element::False:
            if (!TrimmedView(content).empty())
                return Fail("text inside a boolean");
            break;
        // Keys and strings may hold any text here, and a plist or array has nothing left to settle
        // when it ends.
        default:
            break;
        }
        return true;
    }

    std::string_view text_;
    std::string* error_;
    std::vector<Frame> stack_;
    bool rootSeen_ = false;
};

} // namespace

bool PropertyListGuard_CheckXML(const uint8_t* bytes, size_t length, std::string* error)
{
    if (!bytes || length == 0) {
        SetError(error, "property list: empty input");
        return false;
    }
    // Tested before the scan, so oversized input costs no pass over its bytes.
    if (length > kPropertyListMaximumInputSize) {
        SetError(error, "property list: input larger than " + std::to_string(kPropertyListMaximumInputSize) + " bytes");
        return false;
    }
    return XMLChecker(bytes, length, error).Check();
}

bool PropertyListGuard_CheckBinary(const uint8_t* bytes, size_t length, std::string* error)
{
    // Also covers null and empty input, neither of which carries the signature.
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
