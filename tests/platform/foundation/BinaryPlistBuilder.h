// A tiny builder of binary property lists for tests: objects are appended as
// raw encodings, references are object indices, and Finish writes the offset
// table and trailer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An object's index is its place in the order of the Add calls. References are not checked, so
// they may name an object that is added later, or one that does not exist, which is how tests make
// broken files. Array, Dict, Int and Ascii merely return an encoding; it has to be passed to Add
// to become part of the file.
class BinaryPlistBuilder {
public:
    explicit BinaryPlistBuilder(int referenceSize = 2) : referenceSize_(referenceSize) {}

    // Adds one object from its raw encoding; answers its index.
    uint64_t Add(const std::vector<uint8_t>& encoding)
    {
        objects_.push_back(encoding);
        return objects_.size() - 1;
    }
    std::vector<uint8_t> Array(const std::vector<uint64_t>& references) const
    {
        return Container(0xA0, references);
    }
    // Keys then values, as the format stores them.
    std::vector<uint8_t> Dict(const std::vector<uint64_t>& keys, const std::vector<uint64_t>& values) const
    {
        std::vector<uint64_t> all = keys;
        all.insert(all.end(), values.begin(), values.end());
        std::vector<uint8_t> encoding = Container(0xD0, keys);
        // Container has written the marker, the count and the keys; this cuts the keys off again
        // so that keys and values can follow in one run. With key 1, value 2 and 2-byte
        // references, D1 00 01 shrinks to D1 and grows to D1 00 01 00 02.
        encoding.resize(encoding.size() - keys.size() * referenceSize_);
        for (uint64_t r : all)
            AppendBig(encoding, r, referenceSize_);
        return encoding;
    }
    static std::vector<uint8_t> Int(uint8_t value) { return {0x10, value}; }
    static std::vector<uint8_t> Ascii(const std::string& text)
    {
        // The length sits in the low four bits, where 15 announces a separate count, so the text
        // may have at most 14 characters.
        std::vector<uint8_t> encoding = {uint8_t(0x50 | text.size())};
        encoding.insert(encoding.end(), text.begin(), text.end());
        return encoding;
    }

    std::vector<uint8_t> Finish(uint64_t top = 0, int offsetSize = 4) const
    {
        std::vector<uint8_t> out = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
        std::vector<uint64_t> offsets;
        for (const auto& object : objects_) {
            // Offsets count from the start of the file, so the first object is at 8, right after
            // the signature.
            offsets.push_back(out.size());
            out.insert(out.end(), object.begin(), object.end());
        }
        uint64_t table = out.size();
        for (uint64_t offset : offsets)
            AppendBig(out, offset, offsetSize);
        // The trailer is 32 bytes: six zeros, the two sizes, then object count, top object and
        // table offset in 8 bytes each.
        out.insert(out.end(), 6, 0);
        out.push_back(uint8_t(offsetSize));
        out.push_back(uint8_t(referenceSize_));
        AppendBig(out, objects_.size(), 8);
        AppendBig(out, top, 8);
        AppendBig(out, table, 8);
        return out;
    }

    // Writes the highest byte first. A value too large for size loses its high bytes: 0x12345 in 2
    // bytes becomes 23 45.
    static void AppendBig(std::vector<uint8_t>& out, uint64_t value, int size)
    {
        for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
            out.push_back(uint8_t(value >> shift));
    }

private:
    std::vector<uint8_t> Container(uint8_t marker, const std::vector<uint64_t>& references) const
    {
        std::vector<uint8_t> encoding;
        if (references.size() < 15) {
            encoding.push_back(uint8_t(marker | references.size()));
        } else {
            // Low bits of 15 mean that the count follows as an integer object; 0x13 introduces one
            // of 8 bytes.
            encoding.push_back(uint8_t(marker | 0x0F));
            encoding.push_back(0x13);
            AppendBig(encoding, references.size(), 8);
        }
        for (uint64_t r : references)
            AppendBig(encoding, r, referenceSize_);
        return encoding;
    }

    int referenceSize_;
    std::vector<std::vector<uint8_t>> objects_;
};
