/*
 * Turns a PSD on disk into a folder of exported layers. `synchronouslyParseFile` prepares the
 * folder and hands over to `executeParsingAtPath`, which parses, exports the layers and lastly
 * writes the list of their names. Failure travels back through the kit::Error, which the outer
 * call reduces to an empty optional.
 */
#include "documents/PSDFileParser.h"

#include "foundation/ConsoleLog.h"
#include "psdparser/parser/PsdParser.h"
#include "psdparser/parser/TextEncoding.h"
#include "psdparser/parser/XMLPropertyListOutput.h"

#include <filesystem>
#include <vector>

const char* const PSDFileParserErrorDomain = "PSD Parser Error";
const char* const PSDFileParserLayerListName = "layers.plist";

kit::Size PSDFileParser::executeParsingAtPath(const std::string& path, const std::string& outputPath,
                                              kit::Error* error)
{
    psdparser::PsdParser parser(path.c_str());
    int status = 0;
    std::unique_ptr<psdparser::Document> document = parser.parse(&status);
    if (!document) {
        kit::Error_Set(error, kit::Error_Make(PSDFileParserErrorDomain, status,
                              "The PSD file could not be read (status " + std::to_string(status) + ")"));
        return kit::Size{};
    }
    kit::Size size{static_cast<double>(document->width()), static_cast<double>(document->height())};
    document->export_layers(outputPath);

    const std::vector<std::string>& exported = document->layer_names();
    std::vector<std::string> names;
    names.reserve(exported.size());
    // Walking backwards turns the parser's order round, so exported names A, B, C are listed as C,
    // B, A. An undecodable name keeps its place as an empty entry rather than shortening the list.
    for (auto it = exported.rbegin(); it != exported.rend(); ++it)
        names.push_back(psdparser::Utf8_IsValid(it->data(), it->size()) ? *it : std::string());
    std::string listPath = outputPath + "/" + PSDFileParserLayerListName;
    if (!psdparser::XMLPropertyListOutput_Shared()->write_string_array(listPath, names))
        foundation::ConsoleLog("Error when trying to write the list of layers to: %s", listPath.c_str());
    return size;
}

std::optional<PSDParseResult> PSDFileParser::synchronouslyParseFile(const std::string& path,
                                                                    const std::string& outputPath)
{
    std::error_code ignored;
    // Layers left by an earlier parse would otherwise mix with the new ones.
    std::filesystem::remove_all(outputPath, ignored);
    std::filesystem::create_directories(outputPath, ignored);
    kit::Error error;
    kit::Size size = executeParsingAtPath(path, outputPath, &error);
    // The error decides, not the size: a zero size alone does not mark a failure.
    if (error.IsSet())
        return std::nullopt;
    return PSDParseResult{size};
}
