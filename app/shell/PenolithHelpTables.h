// PenolithHelpTables: the two tables the help pages are made from, read from
// the resources' "help" folder, and the names of each page's texts and
// background picture.
//
// "help/keys.tsv": which pages (page ids) make up each help type; "help/
// strings.tsv": the texts, by text id. Both are UTF-8, one record a line:
//   - lines end at each line feed only; fields are split at each tab;
//   - a line without a tab is skipped entirely; fields after the second are
//     ignored;
//   - both fields are trimmed of newline characters (LF, VT, FF, CR, NEL,
//     U+2028, U+2029) at both ends, so CR LF files read alike; spaces and
//     tabs stay.
// Keys: a line whose first field is not empty starts a help type (the list
// of the previous one is stored, replacing any list stored earlier under
// that name); on every line a second field that is not empty is appended to
// the current list (dropped before the first help type); the last list is
// stored at the end. So "help<TAB>p1", "<TAB>p2", "help.fill<TAB>f1" gives
// help -> [p1, p2], help.fill -> [f1].
// Texts: each line with both fields non-empty stores the second under the
// first; a later line replaces an earlier one.
// A file that cannot be read (missing, not UTF-8) yields an empty table;
// one larger than `PenolithHelpTablesMaximumFileSize` is refused, logged.
//
// `helpKeys` / `helpTexts` parse the bundle's files once per process (safe
// against concurrent first calls) and keep them; `keys` / `texts` answer a
// fresh copy each time (the lists copied too), which the caller owns and may
// change without touching the cache.
//
// Page texts. A page id P is the text id of the page's title; its other
// texts are P + ".text", ".subtext", ".subtext1", ".subtext2", ".subtext3".
// A missing text id is an empty text. `PenolithHelpTables_PageText` turns
// each backslash-n into a line break and then looks the result up in the
// main string table (the text itself without a translation).
// Page picture: the application image named P, else the file
// "help/bg/<P without every "help.">[@2x].png" of the resources, "@2x" only
// on a screen whose backing scale is above 1. Page ids that could reach
// outside those folders ("../x", "a/b") get no picture.
#pragma once

#include "foundation/Array.h"
#include "foundation/Dictionary.h"
#include "foundation/Ref.h"
#include "kit/Image.h"

#include <cstddef>
#include <string>
#include <string_view>

constexpr size_t PenolithHelpTablesMaximumFileSize = 8 * 1024 * 1024;

// Help type -> array of page id strings.
foundation::Ref<foundation::Dictionary> PenolithHelpTables_ParseKeys(std::string_view text);
// Text id -> text string.
foundation::Ref<foundation::Dictionary> PenolithHelpTables_ParseTexts(std::string_view text);
foundation::Ref<foundation::Dictionary> PenolithHelpTables_KeysAtPath(const std::string& path);
foundation::Ref<foundation::Dictionary> PenolithHelpTables_TextsAtPath(const std::string& path);

// The bundle's tables, cached (shared: read them, do not change them).
foundation::Dictionary* PenolithHelpTables_HelpKeys();
foundation::Dictionary* PenolithHelpTables_HelpTexts();
// Copies of the cached tables, owned by the caller.
foundation::Ref<foundation::Dictionary> PenolithHelpTables_Keys();
foundation::Ref<foundation::Dictionary> PenolithHelpTables_Texts();

// The page ids of a help type in a keys table; empty (never null) when the
// type has none.
foundation::Ref<foundation::Array> PenolithHelpTables_PagesForType(const foundation::Dictionary* keys,
                                                                   std::string_view helpType);

enum class PenolithHelpTextField { Title, Text, Subtext, Subtext1, Subtext2, Subtext3 };
std::string PenolithHelpTables_TextId(std::string_view pageId, PenolithHelpTextField field);
// The text of a text id, line breaks made and localized; empty when the
// table has no such text.
std::string PenolithHelpTables_PageText(const foundation::Dictionary* texts, std::string_view textId);

// "draw.1.png" (scale 1) or "draw.1@2x.png" (scale above 1) for
// "help.draw.1".
std::string PenolithHelpTables_BackgroundFileName(std::string_view pageId, double backingScale);
// Whether a page id may become part of a picture's file name: not empty,
// not "." or "..", and without "/", "\\" or NUL, so it names a file inside
// the pictures' folders.
bool PenolithHelpTables_IsPlainPageId(std::string_view pageId);
// The page's picture (above); null when there is none, and for an id that
// is no plain name (refused, logged).

foundation::Ref<kit::Image> PenolithHelpTables_BackgroundImage(std::string_view pageId, double backingScale);
