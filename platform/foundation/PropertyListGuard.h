// PropertyListGuard: checks property-list bytes against hostile shapes before
// they reach the parser.
//
// libplist parses nested containers by recursion (a few thousand levels
// overflow the stack), copies a binary object once per reference to it (a
// small binary file whose containers refer to each other many times expands
// exponentially), and reads malformed XML values leniently (a key without a
// value is dropped, "abc" reads as the integer 0, a bad date as 1970). These
// checks walk the bytes without recursion and without building anything:
//   - XML: element names, one root value, matching end tags, keys and values
//     alternating in dictionaries, the text of integers (decimal or 0x hex,
//     -2^63 .. 2^64 - 1), reals, dates (YYYY-MM-DDTHH:MM:SSZ within the
//     parser's range) and data (base64), the nesting depth, and NUL bytes;
//   - binary: the header, trailer and offset table, every object offset and
//     reference, reference cycles, the nesting depth, the size the file
//     would expand to once every reference is copied, and NUL characters in
//     dictionary keys (on which libplist aborts).
// A check answers true when the bytes may be parsed, otherwise false with a
// one-line reason in `error` (may be null). Input is borrowed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Containers may nest this deep (the top object is depth 1).
constexpr size_t kPropertyListMaximumDepth = 256;
// Largest input accepted at all.
constexpr size_t kPropertyListMaximumInputSize = 256u * 1024 * 1024;
// Limits on a binary property list once every reference is expanded. The
// lists of a document hold hundreds of objects; a small file whose arrays
// each name the next one twice reaches the object limit, and building and
// converting that many took most of a minute in a sanitizer build.
constexpr uint64_t kPropertyListMaximumExpandedObjects = 1u << 17;
constexpr uint64_t kPropertyListMaximumExpandedBytes = 256u * 1024 * 1024;

bool PropertyListGuard_CheckXML(const uint8_t* bytes, size_t length, std::string* error);
bool PropertyListGuard_CheckBinary(const uint8_t* bytes, size_t length, std::string* error);

// True when the bytes start with the binary property-list signature.
bool PropertyListGuard_IsBinary(const uint8_t* bytes, size_t length);
