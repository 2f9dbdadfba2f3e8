// PenolithXMLParser: an event-driven XML reader on expat, in the manner of
// the platform's XML parser: it walks a document once and tells its delegate
// each start of element with the element's name and its attributes.
//
// Only start-of-element events are delivered (the readers of preset and
// brush files need nothing else). Attribute values are strings; a name given
// twice is an XML error. The parse stops at the first error: the delegate has
// then seen the elements before it, and PenolithXMLParser_Parse answers false
// with the error as "line L, column C: <expat message>" (both counted from
// 1). Expat loads no external entity and limits entity expansion, so hostile
// files cannot reach the file system or blow up memory through entities.
//
// The parser borrows the bytes and the delegate for the call; it keeps
// nothing afterwards.
#pragma once

#include "foundation/Dictionary.h"

#include <cstddef>
#include <string>

class PenolithXMLParserDelegate {
public:
    virtual ~PenolithXMLParserDelegate() = default;
    // `attributes`: attribute name -> value, both strings (borrowed for the call).
    virtual void parserDidStartElement(const std::string& elementName, const foundation::Dictionary* attributes) = 0;
};

// Parses the whole document. `error` (may be null) receives the reason of a
// failure.
bool PenolithXMLParser_Parse(const void* bytes, size_t length, PenolithXMLParserDelegate* delegate,
                             std::string* error);
