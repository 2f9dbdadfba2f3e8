/*
 * Exercises the string helpers for splitting, copying and comparing C strings, each against
 * literal expected values. A split yields an Array that is walked with ArrayIterator and given
 * back through String_FreeArray, while a single copy goes back through String_Free. The tests need
 * no fixture and share no state.
 */
#include "runtime/Array.h"
#include "runtime/String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(String, SplitGivesOneMorePieceThanSeparators)
{
    struct Case {
        const char* text;
        char separator;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"shader:variant", ':', {"shader", "variant"}},
        {"", ':', {""}},
        {"no separator", ':', {"no separator"}},
        {"trailing:", ':', {"trailing", ""}},
        {":leading", ':', {"", "leading"}},
        {"a::b", ':', {"a", "", "b"}},
        {":", ':', {"", ""}},
        {"layer#3#1", '#', {"layer", "3", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Array* pieces = String_ArrayOfStringsSeperatedByCharacter(c.text, c.separator);
        std::vector<std::string> got;
        // Each piece is copied into a std::string, so the comparison is by content and stays valid
        // once the array is freed.
        for (ArrayIterator i = Array_Iterator(pieces); ArrayIterator_Continue(i); i = ArrayIterator_Next(i))
            got.push_back(static_cast<const char*>(ArrayIterator_GetData(i)));
        EXPECT_EQ(got, c.pieces);
        String_FreeArray(pieces);
    }
}

TEST(String, SplitLeavesTheTextAlone)
{
    char text[] = "a:b";
    Array* pieces = String_ArrayOfStringsSeperatedByCharacter(text, ':');
    EXPECT_STREQ(text, "a:b");
    // A splitter that cut in place would turn the text into "a" and return the text's own address
    // as its first piece.
    EXPECT_NE(Array_First(pieces), static_cast<void*>(text));
    String_FreeArray(pieces);
}

TEST(String, CopyIsIndependentAndNullSafe)
{
    EXPECT_EQ(String_Copy(nullptr), nullptr);
    String_Free(nullptr);
    char text[] = "brush";
    char* copy = String_Copy(text);
    // If the copy shared this storage, it would now read "Xrush".
    text[0] = 'X';
    EXPECT_STREQ(copy, "brush");
    String_Free(copy);
    char* empty = String_Copy("");
    EXPECT_STREQ(empty, "");
    String_Free(empty);
}

TEST(String, CompareOrdersBytewise)
{
    EXPECT_LT(String_Compare("a", "b"), 0);
    EXPECT_GT(String_Compare("b", "a"), 0);
    EXPECT_EQ(String_Compare("same", "same"), 0);
    EXPECT_LT(String_Compare("", "a"), 0);
    EXPECT_LT(String_Compare("ab", "abc"), 0);
    // Byte-wise: a high byte orders after ASCII.
    EXPECT_GT(String_Compare("\xC3\xA9", "z"), 0);
}
