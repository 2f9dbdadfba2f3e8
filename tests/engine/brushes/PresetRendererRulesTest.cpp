// The rules every renderer element follows, checked with a renderer kind of
// the test's own that holds two brushes (as a dual brush does): placement of
// the Brush elements after it, only the first renderer installed, a later
// one freed with its ids, attributes read or not as the kind says.
#include "brushes/Brush.h"
#include "brushes/CompositeAnimator.h"
#include "brushes/PresetRendererKinds.h"
#include "brushes/Speed.h"
#include "brushes/XMLParserDelegate.h"
#include "runtime/Array.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The Renderer stands first, so one address serves for the pair and its renderer, and Installed
// can cast the slot's pointer back. The pair owns both brushes: PairAlloc makes them and PairFree
// releases them.
struct PairRenderer {
    Renderer renderer;
    Brush* alpha;
    Brush* colour;
    float level;
    // Written again on each PairAttribute call, so the last attribute passed decides it. Stays
    // false if no attribute is passed.
    bool installedWhenRead; // whether the slot held it when its first attribute came
};

// PairAttribute receives the object but not the reader, so it finds the reader's slot through
// this. A test that replaces the fixture's reader must update it as well.
XMLParserDelegate* currentReader = nullptr;
// Allocations minus frees, which lets a test see that a pair is gone without touching its freed
// memory.
int pairsAlive = 0;

void* PairAlloc()
{
    // The braces zero the whole struct. InstallWithoutAttributes relies on this when it expects a
    // level of 0.
    auto* pair = new PairRenderer{};
    pair->alpha = Brush_Alloc();
    pair->colour = Brush_Alloc();
    ++pairsAlive;
    return pair;
}

void PairFree(void* object)
{
    auto* pair = static_cast<PairRenderer*>(object);
    Brush_Free(pair->alpha);
    Brush_Free(pair->colour);
    delete pair;
    --pairsAlive;
}

// Takes only "level". Returning false for another name is what leads to the kind's
// unknown-attribute message, as "shade" shows with pairAfter.
bool PairAttribute(void* object, const char* name, const char* value)
{
    auto* pair = static_cast<PairRenderer*>(object);
    pair->installedWhenRead = currentReader && currentReader->renderer == object;
    if (std::strcmp(name, "level") != 0)
        return false;
    pair->level = std::strtof(value, nullptr);
    return true;
}

// Index 0 gives alpha and 1 gives colour. From 2 on the null result tells the reader there is no
// brush to fill, so that Brush element is skipped.
Brush* PairBrush(void* object, int32_t index)
{
    auto* pair = static_cast<PairRenderer*>(object);
    return index == 0 ? pair->alpha : index == 1 ? pair->colour : nullptr;
}

// Attributes are read before the renderer enters the slot, its id is registered, and unknown names
// are logged.
const PresetRendererKind pairAfter = {"Pair", PairAlloc, PairFree, PresetRendererInstall::AfterAttributes, true,
                                      nullptr, "Unknown Brush attribute %s.\n", PairAttribute, PairBrush};
// The slot is filled first. The false flag leaves "id" unregistered, and without a message format
// unknown names pass silently.
const PresetRendererKind pairBefore = {"Pair", PairAlloc, PairFree, PresetRendererInstall::BeforeAttributes, false,
                                       nullptr, nullptr, PairAttribute, PairBrush};
// Has a message format like pairAfter, yet logs nothing for "other", because its attributes are
// not read at all.
const PresetRendererKind pairWithout = {"Pair", PairAlloc, PairFree, PresetRendererInstall::WithoutAttributes,
                                        true, nullptr, "Unknown Brush attribute %s.\n", PairAttribute, PairBrush};

using Attributes = std::vector<const char*>;

// Null-terminated name, value list as expat hands it.
Attributes List(std::initializer_list<const char*> items)
{
    Attributes list(items);
    list.push_back(nullptr);
    return list;
}

class PresetRendererRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        reader = XMLParserDelegate_Alloc();
        currentReader = reader;
        pairsAlive = 0;
    }
    // The reader must be freed before the count is checked, since freeing it also frees the pair
    // still in its slot.
    void TearDown() override
    {
        XMLParserDelegate_Free(reader);
        currentReader = nullptr;
        EXPECT_EQ(pairsAlive, 0);
    }
    // Hands the kind straight to the reader, while Element starts from an element name. The list
    // is a named local so that the array outlives the call.
    void Pair(const PresetRendererKind& kind, std::initializer_list<const char*> attributes)
    {
        Attributes list = List(attributes);
        XMLParserDelegate_StartRendererElement(reader, &kind, list.data());
    }
    void Element(const char* name, std::initializer_list<const char*> attributes)
    {
        Attributes list = List(attributes);
        XMLParserDelegate_StartElement(reader, name, list.data());
    }
    // Valid only while the slot holds a pair. After a Brush element has filled it, use
    // reader->renderer directly.
    PairRenderer* Installed() { return static_cast<PairRenderer*>(reader->renderer); }
    XMLParserDelegate* reader = nullptr;
};

TEST_F(PresetRendererRules, BrushesFillThePairInOrder)
{
    LogCapture log;
    Pair(pairAfter, {"id", "pair", "level", "0.5", "shade", "x"});
    ASSERT_NE(Installed(), nullptr);
    EXPECT_FALSE(Installed()->installedWhenRead);
    EXPECT_FLOAT_EQ(Installed()->level, 0.5f);
    EXPECT_EQ(log.Count("Unknown Brush attribute shade.\n"), 1);
    Element("Brush", {"id", "alpha", "brushWidth", "4", "tapBrush.brushWidth", "8"});
    // No tap width is given here. Had brushWidth been copied to it, the check below would read 12
    // instead of 16.
    Element("Brush", {"id", "colour", "brushWidth", "12"});
    Element("Brush", {"id", "third", "brushWidth", "99"});
    EXPECT_FLOAT_EQ(Brush_GetBrushWidth(Installed()->alpha), 4);
    EXPECT_FLOAT_EQ(Brush_GetTapBrushWidth(Installed()->alpha), 8);
    EXPECT_FLOAT_EQ(Brush_GetBrushWidth(Installed()->colour), 12);
    // The tap form read on the first brush stops the copy on the second.
    EXPECT_FLOAT_EQ(Brush_GetTapBrushWidth(Installed()->colour), 16);
    EXPECT_TRUE(log.Contains("Brush element skipped"));
    // The skipped third element is counted too.
    EXPECT_EQ(reader->brushCount, 3);
    // Ids: the pair with a null setter, the two brushes with theirs; the
    // third element registered nothing.
    Element("CompositeAnimator", {});
    // No end element is sent for the composite, so it stays open and the three Speeds become its
    // members 0, 1 and 2, in this order.
    Element("Speed", {"object", "pair", "key", "brushWidth"});
    Element("Speed", {"object", "colour", "key", "brushWidth"});
    Element("Speed", {"object", "third", "key", "brushWidth"});
    auto* composite = static_cast<CompositeAnimator*>(reader->animator);
    // Must stop the test on a mismatch, because speedAt indexes the array up to 2.
    ASSERT_EQ(Array_Length(composite->members), 3u);
    auto speedAt = [composite](uint32_t i) {
        return static_cast<Speed*>(static_cast<CompositeMember*>(Array_Get(composite->members, i))->member);
    };
    EXPECT_EQ(speedAt(0)->object, Installed());
    EXPECT_EQ(speedAt(0)->objectSetter, nullptr);
    EXPECT_EQ(speedAt(1)->object, Installed()->colour);
    EXPECT_EQ(speedAt(1)->objectSetter, Brush_SetValue);
    EXPECT_EQ(speedAt(2)->object, nullptr);
}

TEST_F(PresetRendererRules, ALaterRendererIsFreedWithItsIds)
{
    LogCapture log;
    Pair(pairAfter, {"id", "first"});
    PairRenderer* first = Installed();
    Pair(pairAfter, {"id", "second", "level", "2"});
    EXPECT_EQ(Installed(), first);
    EXPECT_EQ(pairsAlive, 1); // the second is gone already
    // The Speed is still created for an id that no longer resolves, but with a null object instead
    // of a pointer to the freed pair.
    Element("Speed", {"object", "second", "key", "brushWidth"});
    auto* speed = static_cast<Speed*>(reader->animator);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->object, nullptr);
    // A Brush renderer in the slot keeps later pairs out as well.
    XMLParserDelegate_Free(reader);
    // TearDown frees this second reader. The first one took its pair with it, so the count starts
    // from 0 again and first must not be used any more.
    reader = XMLParserDelegate_Alloc();
    currentReader = reader;
    Element("Brush", {"id", "pen"});
    // Ids have to be removed by the object they point to: removal by the name "pen" alone would
    // also drop the brush's entry, and the Speed below would find nothing.
    Pair(pairAfter, {"id", "pen"}); // same id: freed, and the brush's entry stays
    EXPECT_EQ(pairsAlive, 0);
    Element("Speed", {"object", "pen", "key", "brushWidth"});
    speed = static_cast<Speed*>(reader->animator);
    EXPECT_EQ(speed->object, reader->renderer);
    EXPECT_EQ(speed->objectSetter, Brush_SetValue);
}

TEST_F(PresetRendererRules, InstallBeforeAttributes)
{
    LogCapture log;
    Pair(pairBefore, {"id", "pair", "level", "1", "other", "2"});
    ASSERT_NE(Installed(), nullptr);
    EXPECT_TRUE(Installed()->installedWhenRead);
    EXPECT_FLOAT_EQ(Installed()->level, 1);
    EXPECT_TRUE(log.Messages().empty()); // silent kind, and "id" registers nothing
    // With the id unregistered, "pair" resolves to nothing although the pair is installed.
    Element("Speed", {"object", "pair", "key", "brushWidth"});
    EXPECT_EQ(static_cast<Speed*>(reader->animator)->object, nullptr);
}

TEST_F(PresetRendererRules, InstallWithoutAttributes)
{
    LogCapture log;
    Pair(pairWithout, {"id", "pair", "level", "1", "other", "2"});
    ASSERT_NE(Installed(), nullptr);
    EXPECT_FLOAT_EQ(Installed()->level, 0);
    EXPECT_TRUE(log.Messages().empty());
    // Skipping the attributes does not affect placement: the first Brush element still goes to
    // index 0, alpha.
    Element("Brush", {"brushWidth", "7"});
    EXPECT_FLOAT_EQ(Brush_GetBrushWidth(Installed()->alpha), 7);
}

TEST_F(PresetRendererRules, EveryRendererElementHasItsKind)
{
    LogCapture log;
    const char* elements[] = {"Dual", "Eraser", "AlphaBrush", "Smudge", "Pixelator", "Brush"};
    for (const char* element : elements) {
        const PresetRendererKind* kind = PresetRendererKind_ForElement(element);
        // Stops at the first element without a kind, since the next checks dereference it.
        ASSERT_NE(kind, nullptr) << element;
        EXPECT_NE(kind->allocate, nullptr) << element;
        EXPECT_NE(kind->deallocate, nullptr) << element;
    }
    EXPECT_FALSE(log.Contains("element skipped"));
    EXPECT_EQ(PresetRendererKind_ForElement("Brush")->deallocate, Brush_Free);
    // Names match by exact case, and an unknown one gives null, not a default kind.
    EXPECT_EQ(PresetRendererKind_ForElement("brush"), nullptr);
}

} // namespace
