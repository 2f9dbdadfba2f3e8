// ImageXMLParserDelegate: the reader of image descriptor files.
//
// An image descriptor is one `Image` element naming an image asset (`file`)
// and the size a grain gives it (`width`, `height`, in place of the image's
// own pixel size). Other attributes are logged and change nothing; other
// elements are ignored; a later `Image` element overrides an earlier one.
// The layer grains use it for grain file names ending in "xml".
//
// Ownership: the reader owns the file name it answers. One reader serves one
// document on one thread.
#pragma once

#include <expat.h>

#include <cstddef>
#include <string>

struct ImageXMLParserDelegate {
    bool hasFileName;
    std::string fileName;
    float width;
    float height;
};

struct ImageXMLSize {
    float width;
    float height;
};

// No file name, size 0 by 0; null when memory runs out.
ImageXMLParserDelegate* ImageXMLParserDelegate_Alloc();
void ImageXMLParserDelegate_Free(ImageXMLParserDelegate* reader); // null does nothing
void ImageXMLParserDelegate_SetParser(ImageXMLParserDelegate* reader, XML_Parser parser);
void ImageXMLParserDelegate_StartElement(void* reader, const XML_Char* name, const XML_Char** attributes);
void ImageXMLParserDelegate_EndElement(void* reader, const XML_Char* name);
// Parses a whole document in one final call; answers whether expat
// accepted it.
bool ImageXMLParserDelegate_ParseDocument(ImageXMLParserDelegate* reader, const void* bytes, size_t length);
// Null when no `file` was read.
const char* ImageXMLParserDelegate_GetImageFileName(ImageXMLParserDelegate* reader);
ImageXMLSize ImageXMLParserDelegate_GetImageSize(ImageXMLParserDelegate* reader);
