/*
 * Pulls the file name and size out of an image descriptor through expat callbacks.
 * ImageXMLParserDelegate_ParseDocument runs a parser made for that one call, the start handler
 * stores what it meets in the reader, and the getters answer from there afterwards.
 */
#include "brushes/ImageXMLParserDelegate.h"

#include "brushes/PresetValues.h"
#include "runtime/Log.h"

#include <climits>
#include <cstring>
#include <new>

ImageXMLParserDelegate* ImageXMLParserDelegate_Alloc()
{
    return new (std::nothrow) ImageXMLParserDelegate{};
}

void ImageXMLParserDelegate_Free(ImageXMLParserDelegate* reader)
{
    delete reader;
}

void ImageXMLParserDelegate_SetParser(ImageXMLParserDelegate* reader, XML_Parser parser)
{
    XML_SetUserData(parser, reader);
    XML_SetElementHandler(parser, ImageXMLParserDelegate_StartElement, ImageXMLParserDelegate_EndElement);
}

void ImageXMLParserDelegate_StartElement(void* userData, const XML_Char* name, const XML_Char** attributes)
{
    auto* reader = static_cast<ImageXMLParserDelegate*>(userData);
    if (!reader || !name || !attributes || std::strcmp(name, "Image") != 0)
        return;
    // Expat passes names and values alternately, ended by a null. An attribute missing from a
    // later Image keeps its earlier value.
    for (size_t i = 0; attributes[i] && attributes[i + 1]; i += 2) {
        const char* attribute = attributes[i];
        const char* value = attributes[i + 1];
        if (std::strcmp(attribute, "file") == 0) {
            // The flag tells an empty file attribute, answered as an empty string, from an absent
            // one, answered as null.
            reader->hasFileName = true;
            reader->fileName = value;
        } else if (std::strcmp(attribute, "width") == 0) {
            reader->width = String_FloatValue(value);
        } else if (std::strcmp(attribute, "height") == 0) {
            reader->height = String_FloatValue(value);
        } else {
            Log(0, "IMAGE XML PARSER DELEGATE", "Unknown Image attribute %s.\n", attribute);
        }
    }
}

void ImageXMLParserDelegate_EndElement(void*, const XML_Char*)
{
}

bool ImageXMLParserDelegate_ParseDocument(ImageXMLParserDelegate* reader, const void* bytes, size_t length)
{
    // XML_Parse takes its length as an int, so a longer document is refused before the cast.
    if (!reader || (!bytes && length > 0) || length > static_cast<size_t>(INT_MAX))
        return false;
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser)
        return false;
    ImageXMLParserDelegate_SetParser(reader, parser);
    // Values stored before a syntax error stay in the reader even though the answer is false.
    bool accepted = XML_Parse(parser, static_cast<const char*>(bytes), static_cast<int>(length), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return accepted;
}

const char* ImageXMLParserDelegate_GetImageFileName(ImageXMLParserDelegate* reader)
{
    // The pointer lasts until another file attribute is read or the reader is freed.
    return reader->hasFileName ? reader->fileName.c_str() : nullptr;
}

ImageXMLSize ImageXMLParserDelegate_GetImageSize(ImageXMLParserDelegate* reader)
{
    return {reader->width, reader->height};
}
