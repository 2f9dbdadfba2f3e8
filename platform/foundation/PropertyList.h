// PropertyList: reads and writes property lists as foundation objects.
//
// Reading takes an XML property list or a binary one (told apart by the
// "bplist" signature) and answers its root object; writing makes the XML
// form (version 1.0, UTF-8, dictionary keys in byte order). The types map
// one to one:
//
//   dict    <-> Dictionary (string keys)     string  <-> String
//   array   <-> Array                        integer <-> Number, integer kind
//   real    <-> Number, real kind            true/false <-> Number, Bool kind
//   date    <-> Date                         data    <-> Data (read as Data)
//
// Integers are 64-bit signed (values written unsigned above 2^63 - 1 read
// wrapped). Dates hold whole seconds in the XML form (binary ones keep
// microseconds) and must lie between 1932-12-13 and 2069-01-19: the parser
// counts 32-bit seconds from 2001. The keyed-archive UID of binary lists
// reads as a dictionary { "CF$UID" = integer }, the form it takes in XML, so
// it survives a read and an XML write unchanged. Every key and value is kept:
// nothing unknown is dropped. Strings keep their bytes as read.
//
// Reading refuses, with a one-line reason in `error` (may be null): empty or
// oversized input, nesting deeper than kPropertyListMaximumDepth, binary
// lists that expand past the limits of PropertyListGuard.h, malformed markup
// or values (an integer, real, date or data element whose text is not one),
// and anything the parser rejects. Writing refuses values a property list
// cannot hold (Null, other object types, non-string keys), strings that are
// not valid UTF-8 or hold characters XML 1.0 cannot carry, dates outside the
// range above and nesting past the depth limit (which also catches a
// container holding itself).
//
// Ownership: inputs are borrowed; results are new objects owned by the
// caller through the returned Ref. Containers read back are mutable (Array
// and Dictionary are the only kinds).
#pragma once

#include "foundation/Data.h"
#include "foundation/Object.h"
#include "foundation/Ref.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace foundation {

Ref<Object> PropertyList_Read(const void* bytes, size_t length, std::string* error);
Ref<Object> PropertyList_ReadData(const Data* data, std::string* error);
// A missing or unreadable file is refused like malformed bytes.
Ref<Object> PropertyList_ReadFile(const char* path, std::string* error);

// The XML form of `root`; null on refusal.
Ref<Data> PropertyList_WriteXML(const Object* root, std::string* error);
// Writes the XML form atomically (the old file survives a failed write).
bool PropertyList_WriteXMLFile(const Object* root, const char* path, std::string* error);
// True when the XML form can hold `text` as a string or key: valid UTF-8
// with no character XML 1.0 refuses (controls other than tab, line feed and
// carriage return; U+FFFE, U+FFFF). Writers of names from outside check it
// so that one odd name costs that name only, not the whole file.
bool PropertyList_CanWriteString(std::string_view text);

} // namespace foundation
