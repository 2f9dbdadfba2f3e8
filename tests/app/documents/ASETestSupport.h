// Helpers shared by the swatch file tests: a byte builder for hand-made ASE
// files and a fixture that captures the "ASE" log lines.
#pragma once

#include "documents/PaletteColor.h"
#include "foundation/ConsoleLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

class ASEBytesBuilder {
public:
    ASEBytesBuilder& Text(const char* text)
    {
        bytes_.insert(bytes_.end(), text, text + std::strlen(text));
        return *this;
    }
    ASEBytesBuilder& U16(uint16_t value)
    {
        bytes_.push_back(uint8_t(value >> 8));
        bytes_.push_back(uint8_t(value));
        return *this;
    }
    ASEBytesBuilder& I32(int32_t value)
    {
        uint32_t bits = uint32_t(value);
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes_.push_back(uint8_t(bits >> shift));
        return *this;
    }
    ASEBytesBuilder& F32(float value)
    {
        int32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return I32(bits);
    }
    ASEBytesBuilder& Bytes(const std::vector<uint8_t>& more)
    {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
        return *this;
    }
    // "ASEF", version 1.0 and the block count.
    ASEBytesBuilder& Header(int32_t blockCount) { return Text("ASEF").U16(1).U16(0).I32(blockCount); }
    // A block of `type` around `body`, its length field counting the body.
    ASEBytesBuilder& Block(uint16_t type, const std::vector<uint8_t>& body)
    {
        return U16(type).I32(int32_t(body.size())).Bytes(body);
    }
    // A colour entry body: an ASCII name with its zero unit, the model and
    // the values, colour type 2.
    static std::vector<uint8_t> ColorBody(const char* name, const char* model, std::initializer_list<float> values)
    {
        ASEBytesBuilder body;
        size_t units = std::strlen(name);
        body.U16(uint16_t(units + 1));
        for (size_t i = 0; i < units; ++i)
            body.U16(uint16_t(name[i]));
        body.U16(0).Text(model);
        for (float value : values)
            body.F32(value);
        body.U16(2);
        return body.bytes_;
    }
    const std::vector<uint8_t>& Get() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

class ASELogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        foundation::ConsoleLog_SetSink([this](const std::string& message) { lines.push_back(message); });
    }
    void TearDown() override { foundation::ConsoleLog_SetSink(nullptr); }

    bool Logged(const std::string& fragment) const
    {
        for (const std::string& line : lines)
            if (line.find(fragment) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> lines;
};

inline void PrintTo(const PaletteColor& color, std::ostream* out)
{
    *out << "[" << color.red << ", " << color.green << ", " << color.blue << "]";
}
