/*
 * Runs a document through Expat and reports each start tag, with its attributes, to the delegate
 * as it is met; no tree is built. The callback cannot return a failure, so it records one in a
 * shared context and stops the parser. Elements before an error have by then reached the delegate,
 * so a false result does not mean nothing was delivered.
 */
#include "canvas/PenolithXMLParser.h"

#include "foundation/String.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

struct ParseContext {
    XML_Parser parser;
    PenolithXMLParserDelegate* delegate;
    // Tells a stop made here from a malformed document, since XML_Parse reports an error for both.
    bool outOfMemory = false;
};

// Stops at once: no later element reaches the delegate.
void StopForLackOfMemory(ParseContext* context)
{
    context->outOfMemory = true;
    // XML_FALSE makes the stop final rather than a pause that could be resumed.
    XML_StopParser(context->parser, XML_FALSE);
}

void StartElement(void* userData, const XML_Char* name, const XML_Char** attributes)
{
    auto* context = static_cast<ParseContext*>(userData);
    foundation::Ref<foundation::Dictionary> dictionary = foundation::Dictionary::Make();
    if (!dictionary) {
        StopForLackOfMemory(context);
        return;
    }
    // Expat hands the attributes as name, value pairs ending with a null name.
    for (size_t i = 0; attributes && attributes[i] && attributes[i + 1]; i += 2) {
        foundation::Ref<foundation::String> value = foundation::String::Make(attributes[i + 1]);
        if (!value || !dictionary->SetObjectForKey(value.Get(), attributes[i])) {
            StopForLackOfMemory(context);
            return;
        }
    }
    // This function's reference ends on return, so a delegate that keeps the dictionary must take
    // its own.
    context->delegate->parserDidStartElement(name, dictionary.Get());
}

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

} // namespace

bool PenolithXMLParser_Parse(const void* bytes, size_t length, PenolithXMLParserDelegate* delegate,
                             std::string* error)
{
    auto fail = [error](std::string reason) {
        if (error)
            *error = std::move(reason);
        return false;
    };
    // Null bytes with length 0 pass as an empty document and are left for Expat to judge.
    if (!delegate || (!bytes && length > 0))
        return fail("no document");
    // The encoding given here overrides the one the document declares.
    std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate("UTF-8"));
    if (!parser)
        return fail("out of memory");
    ParseContext context{parser.get(), delegate};
    XML_SetUserData(parser.get(), &context);
    XML_SetStartElementHandler(parser.get(), StartElement);

    // Expat takes int lengths: feed large documents in pieces.
    const char* scan = static_cast<const char*>(bytes);
    size_t left = length;
    // The body runs at least once, so even an empty document gets its final call.
    do {
        int piece = static_cast<int>(std::min<size_t>(left, INT_MAX));
        left -= static_cast<size_t>(piece);
        // What is left was already reduced, so the final flag is set just for the last piece:
        // INT_MAX + 10 bytes go as INT_MAX, not final, then 10, final.
        if (XML_Parse(parser.get(), scan, piece, left == 0) != XML_STATUS_OK) {
            if (context.outOfMemory)
                return fail("out of memory");
            // Expat counts lines from 1 and columns from 0.
            return fail("line " + std::to_string(XML_GetCurrentLineNumber(parser.get())) + ", column " +
                        std::to_string(XML_GetCurrentColumnNumber(parser.get()) + 1) + ": " +
                        XML_ErrorString(XML_GetErrorCode(parser.get())));
        }
        scan += piece;
    } while (left > 0);
    return true;
}
