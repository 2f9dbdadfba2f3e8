/*
 * Looks up a tool's readable title in a fixed table of name and title pairs.
 */
#include "panels/tools/PenolithToolTitle.h"

#include <array>
#include <utility>

std::string PenolithToolTitle(std::string_view toolName)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 15> Titles = {{
        {"pencil", "Pencil"},
        {"technicalpen", "Technical Pen"},
        {"inkpen", "Brush Pen"},
        {"ink", "Ink Pen"},
        {"marker", "Marker"},
        {"crayon", "Crayon"},
        {"pastel", "Pastel"},
        {"watercolor", "Watercolor"},
        {"airbrush", "Airbrush"},
        {"fill", "Fill"},
        {"text", "Text"},
        {"eraser", "Eraser"},
        {"smudge", "Smudge"},
        {"cutter", "Cutter"},
        {"ruler", "Ruler"},
    }};
    // Names must match exactly, including case: "ink" gives "Ink Pen", but "Ink" falls through to
    // the empty string. Only the matching title is copied.
    for (const auto& [name, title] : Titles)
        if (name == toolName)
            return std::string(title);
    return {};
}
