// The developer's color map view: the current instance, the picture it
// makes from the engine's answer, and the answers it passes over.
#include "panels/tools/PenolithTextureDebugViewController.h"

#include "foundation/Array.h"
#include "foundation/Data.h"
#include "foundation/Number.h"
#include "foundation/String.h"
#include "kit/Image.h"
#include "kit/Layer.h"
#include "kit/WindowController.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

using foundation::Ref;

namespace {

// Imitates the engine's answer. A usable one has three elements in this order: width, height and
// the pixel bytes; the tests vary the count, types and values.
Ref<foundation::Array> Answer(std::vector<Ref<foundation::Object>> elements)
{
    Ref<foundation::Array> list = foundation::Array::Make();
    for (const Ref<foundation::Object>& element : elements)
        list->AddObject(element.Get());
    return list;
}

Ref<foundation::Object> Integer(long long value) { return foundation::Number::MakeLongLong(value); }

Ref<foundation::Object> Bytes(std::vector<uint8_t> bytes) { return foundation::Data::Make(bytes.data(), bytes.size()); }

class TextureDebugTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        panel = PenolithTextureDebugViewController::make();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // panel and its image view without checking again.
        ASSERT_TRUE(panel);
        ASSERT_TRUE(panel->textureImageView());
    }
    Ref<PenolithTextureDebugViewController> panel;
};

TEST_F(TextureDebugTest, TheViewStartsWhiteAndEmptyAndThePanelIsCurrent)
{
    EXPECT_EQ(PenolithTextureDebugViewController::currentViewController(), panel.Get());
    EXPECT_EQ(panel->textureImageView()->GetImage(), nullptr);
    ASSERT_TRUE(panel->textureImageView()->GetLayer());
    std::optional<kit::Color> background = panel->textureImageView()->GetLayer()->BackgroundColor();
    ASSERT_TRUE(background);
    EXPECT_DOUBLE_EQ(background->red, 1.0);
    // Dropping this reference destroys the panel, so the current instance is not an owner, and it
    // must be cleared then or later callers would get a dead object.
    panel = nullptr;
    EXPECT_EQ(PenolithTextureDebugViewController::currentViewController(), nullptr);
}

TEST_F(TextureDebugTest, TheColorMapBecomesAPictureOfItsSize)
{
    // 2 x 1: opaque red, then half-transparent blue (not premultiplied); an
    // extra byte at the end is left out.
    panel->onColorMapRawDataReady(
        Answer({Integer(2), Integer(1), Bytes({255, 0, 0, 255, 0, 0, 255, 128, 7})}).Get());
    kit::Image* image = panel->textureImageView()->GetImage();
    ASSERT_TRUE(image);
    EXPECT_DOUBLE_EQ(image->GetSize().width, 2);
    EXPECT_DOUBLE_EQ(image->GetSize().height, 1);
    QColor red = image->Pixels().pixelColor(0, 0);
    EXPECT_EQ(red.red(), 255);
    EXPECT_EQ(red.alpha(), 255);
    QColor blue = image->Pixels().pixelColor(1, 0);
    // The colour may be 2 off, which leaves room for rounding at half opacity; the alpha must be
    // exact.
    EXPECT_NEAR(blue.blue(), 255, 2);
    EXPECT_EQ(blue.alpha(), 128);
}

TEST_F(TextureDebugTest, OtherAnswersLeaveThePictureAsItWas)
{
    panel->onColorMapRawDataReady(Answer({Integer(1), Integer(1), Bytes({1, 2, 3, 255})}).Get());
    // Holding the first picture keeps its address from being reused, so equal pointers below do
    // mean the same picture.
    Ref<kit::Image> shown = foundation::RetainRef(panel->textureImageView()->GetImage());
    ASSERT_TRUE(shown);
    const std::vector<Ref<foundation::Array>> refused = {
        Answer({Integer(1), Integer(1)}),
        Answer({Integer(1), Integer(1), Bytes({1, 2, 3, 4}), Integer(0)}),
        Answer({Integer(2), Integer(2), Bytes({1, 2, 3, 4})}),              // too few bytes
        Answer({Integer(0), Integer(1), Bytes({})}),                        // empty
        Answer({Integer(-1), Integer(-1), Bytes({1, 2, 3, 4})}),
        Answer({foundation::Number::MakeDouble(1.5), Integer(1), Bytes({1, 2, 3, 4, 5, 6, 7, 8})}),
        Answer({Integer(1), Integer(1), foundation::String::Make("pixels")}),
        Answer({Integer(1LL << 40), Integer(1LL << 40), Bytes({1, 2, 3, 4})}),
    };
    // Several cases pass a careless size check: -1 x -1 gives 1, 0 x 1 needs no bytes, 1.5 cut to
    // 1 has bytes enough, and 2^40 x 2^40 wraps to 0 in 64 bits. Each element has to be checked
    // before the product is formed.
    for (size_t index = 0; index < refused.size(); ++index) {
        SCOPED_TRACE(index);
        panel->onColorMapRawDataReady(refused[index].Get());
        EXPECT_EQ(panel->textureImageView()->GetImage(), shown.Get());
    }
    panel->onColorMapRawDataReady(nullptr);
    EXPECT_EQ(panel->textureImageView()->GetImage(), shown.Get());
}

TEST_F(TextureDebugTest, TheEngineFindsTheCallbackByName)
{
    // The callback is looked up by this string at run time, so renaming the method without its
    // table entry would still compile; this check would notice.
    EXPECT_TRUE(foundation::RespondsToSelector(panel.Get(), "onColorMapRawDataReady:"));
}

} // namespace

namespace {

TEST_F(TextureDebugTest, ThePanelsWindowHoldsTheCurrentPanel)
{
    Ref<kit::WindowController> made = PenolithTextureDebugViewController::makeWindowController();
    ASSERT_TRUE(made);
    // Compared after the call, because the fixture's own panel was current before it. An answer
    // delivered to the current panel must show up in this window.
    EXPECT_EQ(made->ContentViewController(), PenolithTextureDebugViewController::currentViewController());
}

} // namespace
