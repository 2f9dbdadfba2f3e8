// Preset and image descriptor files with random damage: whatever expat makes
// of them, the reader either refuses them or answers objects of the kinds it
// builds, and frees everything it made (the sanitizer build checks leaks and
// memory errors).
#include "brushes/AlphaBrush.h"
#include "brushes/Brush.h"
#include "brushes/Chaikin.h"
#include "brushes/CompositeAnimator.h"
#include "brushes/CompositeFilter.h"
#include "brushes/DualBrush.h"
#include "brushes/Eraser.h"
#include "brushes/ImageXMLParserDelegate.h"
#include "brushes/PT1.h"
#include "brushes/Pixelator.h"
#include "brushes/Smudge.h"
#include "brushes/Speed.h"
#include "brushes/XMLParserDelegate.h"
#include "support/LogCapture.h"
#include "support/TestSeed.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

// A missing file fails the test but does not stop it: the result is then an empty string, which
// Mutate returns unchanged.
std::string Fixture(const std::string& name)
{
    std::ifstream file(std::string(PENOLITH_TEST_FIXTURES_DIR) + "/presets/" + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << name;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Flips, drops or duplicates a few bytes, or cuts the text short.
std::string Mutate(std::string text, std::mt19937& random)
{
    // Markup characters, digits and letters from element names, so that many edits leave text the
    // parser can still accept. The terminating zero is left out when a character is drawn.
    const char alphabet[] = "<>/=\"' \n:.0123456789abcdefxyzPresetBrushSpeedCompositeFilterChaikinPT1id";
    int edits = 1 + static_cast<int>(random() % 4);
    // An edit can empty the text, for example a cut at position 0; the check keeps the next modulo
    // from dividing by zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
        size_t at = random() % text.size();
        switch (random() % 4) {
        case 0: text[at] = alphabet[random() % (sizeof alphabet - 1)]; break;
        // The count may reach past the end; erase stops there.
        case 1: text.erase(at, 1 + random() % 8); break;
        // substr makes its own copy of up to 24 bytes, so inserting into the same string is well
        // defined.
        case 2: text.insert(at, text.substr(random() % text.size(), 1 + random() % 24)); break;
        case 3: text.resize(at); break;
        }
    }
    return text;
}

// Deallocators identify the kind, as the objects are handed out as void pointers. A new filter
// element in the reader needs its deallocator added here.
bool KnownFilter(ObjectDeallocator d)
{
    return d == CompositeFilter_Free || d == Chaikin_Free || d == PT1_Free;
}

bool KnownRenderer(ObjectDeallocator d)
{
    return d == Brush_Free || d == DualBrush_Free || d == Eraser_Free || d == AlphaBrush_Free || d == Smudge_Free ||
           d == Pixelator_Free;
}

bool KnownAnimator(ObjectDeallocator d)
{
    return d == CompositeAnimator_Free || d == Speed_Free;
}

TEST(PresetMutation, DamagedPresetsAreRefusedOrBuildKnownObjects)
{
    const char* fixtures[] = {
        "lone-brush-driven.xml", "filters-pt1-chaikin.xml", "second-composite-filter.xml",
        "speed-bound-to-dual.xml", "preset-values.xml", "second-composite-animator.xml",
    };
    // One generator runs through all fixtures and rounds, so the seed fixes the whole sequence of
    // damage.
    std::mt19937 random(TestSeed_Get());
    LogCapture log;
    for (const char* fixture : fixtures) {
        const std::string original = Fixture(fixture);
        // Each round damages the original again, so edits do not pile up.
        for (int round = 0; round < 150; ++round) {
            const std::string text = Mutate(original, random);
            XMLParserDelegate* reader = XMLParserDelegate_Alloc();
            ASSERT_NE(reader, nullptr);
            // Only accepted documents are asked for objects. After a refusal the reader still
            // holds whatever it built, and freeing it has to release that.
            if (XMLParserDelegate_ParseDocument(reader, text.data(), text.size())) {
                ObjectDeallocator deallocator = nullptr;
                // Taking an object passes ownership to the caller, together with the function that
                // frees it. An accepted document may still have none, for example when the damage
                // hit an element name.
                if (void* filter = XMLParserDelegate_CopyActiveFilter(reader, &deallocator)) {
                    EXPECT_TRUE(KnownFilter(deallocator)) << text;
                    deallocator(filter);
                }
                if (void* renderer = XMLParserDelegate_CopyActiveRenderer(reader, &deallocator)) {
                    EXPECT_TRUE(KnownRenderer(deallocator)) << text;
                    // A Speed taken below may still point at this renderer. That is harmless as
                    // long as it is only freed and not driven.
                    deallocator(renderer);
                }
                // Every other round the animator stays for the reader to free.
                if (round % 2 == 0) {
                    if (void* animator = XMLParserDelegate_CopyActiveAnimator(reader, &deallocator)) {
                        EXPECT_TRUE(KnownAnimator(deallocator)) << text;
                        deallocator(animator);
                    }
                }
            }
            XMLParserDelegate_Free(reader);
        }
    }
}

TEST(PresetMutation, DamagedImageDescriptors)
{
    std::mt19937 random(TestSeed_Get());
    LogCapture log;
    const std::string original = Fixture("image-descriptor-twice.xml");
    for (int round = 0; round < 300; ++round) {
        const std::string text = Mutate(original, random);
        ImageXMLParserDelegate* reader = ImageXMLParserDelegate_Alloc();
        ASSERT_NE(reader, nullptr);
        // The result is ignored: both outcomes are allowed, and the name is checked either way.
        ImageXMLParserDelegate_ParseDocument(reader, text.data(), text.size());
        const char* name = ImageXMLParserDelegate_GetImageFileName(reader);
        if (name) {
            // The name comes from the document and cannot be longer than it; a missing terminator
            // would tend to break this.
            EXPECT_LE(std::string(name).size(), text.size());
        }
        ImageXMLParserDelegate_Free(reader);
    }
}

} // namespace
