/*
 * Checks the brush record from several sides: the numbers its preset words turn into, the values
 * of a new brush, changes by key, the stroke state that can be taken and put back, and sizes
 * derived from the layer scale. The tests read through getters and also look straight at fields,
 * since some values, such as the start and target of the width, matter only while a stroke runs.
 * The layer scale and the general colour mix switch are set without naming a brush, so the tests
 * that change them put them back before they end. The last test maps paper names to grain images.
 */
#include "brushes/Brush.h"
#include "brushes/BrushEnvironment.h"
#include "brushes/BrushWords.h"
#include "runtime/Array.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

struct WordCase {
    const char* text;
    int32_t expected;
};

// Words must match exactly. A capital, a trailing space, an empty text, null and a different
// spelling all give 21, one past the last known mode, so an unknown word can be told apart from
// "darken", which is 0.
TEST(BrushWords, TextureMode)
{
    const WordCase cases[] = {
        {"darken", 0}, {"multiply", 1}, {"colorburn", 2}, {"linearburn", 3}, {"lighten", 4},
        {"screen", 5}, {"colordodge", 6}, {"lineardodge", 7}, {"overlay", 8}, {"softlight", 9},
        {"hardlight", 10}, {"vividlight", 11}, {"linearlight", 12}, {"pinlight", 13},
        {"difference", 14}, {"exclusion", 15}, {"hardmix", 16}, {"height", 17},
        {"heightPLMultiply", 18}, {"heightPLMultiplyLinear", 19}, {"heightPLSubstract", 20},
        {"Darken", 21}, {"darken ", 21}, {"", 21}, {nullptr, 21}, {"heightPLSubtract", 21},
    };
    for (const WordCase& c : cases)
        EXPECT_EQ(BrushTextureModeFromString(c.text), c.expected) << (c.text ? c.text : "(null)");
}

// The two readings fall back differently: an unknown space gives 0, the same as "canvas", while an
// unknown jitter mode gives 2, the same as "steps".
TEST(BrushWords, TextureSpaceAndColorJitterMode)
{
    const WordCase spaces[] = {
        {"brush", 1}, {"true", 1}, {"random", 2}, {"false", 0}, {"canvas", 0}, {"Brush", 0}, {nullptr, 0},
    };
    for (const WordCase& c : spaces)
        EXPECT_EQ(BrushTextureSpaceFromString(c.text), c.expected) << (c.text ? c.text : "(null)");
    const WordCase modes[] = {
        {"triangle", 0}, {"sawtooth", 1}, {"steps", 2}, {"Triangle", 2}, {"", 2}, {nullptr, 2},
    };
    for (const WordCase& c : modes)
        EXPECT_EQ(BrushColorJitterModeString(c.text), c.expected) << (c.text ? c.text : "(null)");
}

using BrushPointer = std::unique_ptr<Brush, void (*)(void*)>;

// The pointer frees the brush with Brush_Free, also when a failed ASSERT leaves the test early.
BrushPointer NewBrush()
{
    return BrushPointer(Brush_Alloc(), Brush_Free);
}

TEST(BrushRecord, Defaults)
{
    BrushPointer brush = NewBrush();
    ASSERT_NE(brush, nullptr);
    Brush* b = brush.get();
    const float* color = Brush_GetColor(b);
    EXPECT_FLOAT_EQ(color[0], 0);
    EXPECT_FLOAT_EQ(color[3], 0.05f);
    EXPECT_FLOAT_EQ(Brush_GetBrushWidth(b), 16);
    EXPECT_FLOAT_EQ(b->widthStart, 16);
    EXPECT_FLOAT_EQ(b->widthTarget, 16);
    EXPECT_FLOAT_EQ(b->dabScale, 1);
    EXPECT_FLOAT_EQ(Brush_GetFlow(b), 0.05f);
    EXPECT_FLOAT_EQ(Brush_GetSquash(b), 1);
    EXPECT_FLOAT_EQ(Brush_GetRotation(b), 0);
    EXPECT_FLOAT_EQ(Brush_GetPeriod(b), 10);
    EXPECT_FALSE(Brush_IsOriented(b));
    EXPECT_EQ(Brush_GetBrushName(b), nullptr);
    EXPECT_EQ(Array_Length(b->tipTextures), 0u);
    EXPECT_EQ(b->seed, 0u);
    EXPECT_EQ(Brush_GetTextureName(b), nullptr);
    EXPECT_EQ(b->textureId, 0u);
    EXPECT_FLOAT_EQ(Brush_GetTextureScale(b), 1);
    EXPECT_EQ(Brush_GetTextureMode(b), 0);
    EXPECT_FLOAT_EQ(Brush_GetTextureModeLevelGamma(b), 1);
    EXPECT_FLOAT_EQ(Brush_GetTextureGamma(b), 1);
    EXPECT_FLOAT_EQ(Brush_GetTextureModeFactor(b), 1);
    EXPECT_FALSE(Brush_GetUsePaperTexture(b));
    EXPECT_EQ(Brush_GetBlendFunc(b), 32774);
    EXPECT_EQ(Brush_GetBlendSrcFactor(b), 1);
    EXPECT_EQ(Brush_GetBlendDstFactor(b), 771);
    EXPECT_EQ(Brush_GetShader(&b->renderer), nullptr);
    EXPECT_EQ(Brush_GetTapShader(b), nullptr);
    EXPECT_FLOAT_EQ(Brush_GetPencilRotation(b), 0);
    EXPECT_EQ(Brush_GetColorJitterMode(b), 0);
    // The stored switch starts on, yet Brush_HasColorMix answers false further down, because it
    // takes the rate into account as well.
    EXPECT_TRUE(b->mixing.hasColorMix);
    EXPECT_TRUE(b->mixing.writeColorMap);
    EXPECT_FLOAT_EQ(b->mixing.mixedColor[3], 0.05f);
    EXPECT_EQ(Brush_GetMixPeriod(b), 5);
    EXPECT_EQ(Brush_GetMixWriteDelay(b), 10);
    EXPECT_FLOAT_EQ(Brush_GetMixStampScale(b), 0.8f);
    EXPECT_FALSE(Brush_HasColorMix(b)); // mix rate in is 0
    EXPECT_FLOAT_EQ(Brush_GetTapColor(b)[3], 0.05f);
    EXPECT_FLOAT_EQ(Brush_GetTapBrushWidth(b), 16);
    EXPECT_FLOAT_EQ(b->tapDabScale, 1);
    EXPECT_FLOAT_EQ(Brush_GetTapSquash(b), 1);
    EXPECT_EQ(Brush_GetTapBlendSrcFactor(b), 1);
    EXPECT_EQ(Brush_GetTapBlendDstFactor(b), 771);
    EXPECT_FALSE(Brush_IsTapActive(b));
    EXPECT_FALSE(Brush_IsSmudgeActive(b));
    // Neither list exists on a new brush; they appear once Renderer_GetState and
    // Renderer_GetDependencies are called.
    EXPECT_EQ(b->stateList, nullptr);
    EXPECT_EQ(b->dependencyList, nullptr);
}

TEST(BrushRecord, RotationsAreIndependentAngles)
{
    BrushPointer brush = NewBrush();
    // All three angles are set before the first is read, so a setter that wrote over another angle
    // would be caught.
    Brush_SetRotation(brush.get(), -1.0f);
    Brush_SetPencilRotation(brush.get(), 0.5f);
    Brush_SetTapRotation(brush.get(), 2.0f);
    EXPECT_NEAR(Brush_GetRotation(brush.get()), -1.0f, 1e-5);
    EXPECT_NEAR(Brush_GetPencilRotation(brush.get()), 0.5f, 1e-5);
    EXPECT_NEAR(Brush_GetTapRotation(brush.get()), 2.0f, 1e-5);
}

// Changes a value by its key, as an animation would. The arguments carry pointers, so PtrFromFloat
// packs the float into one; the last argument is 0 in these tests.
void SetValue(Brush* brush, const char* key, float value)
{
    ObjectSetterArguments arguments = {brush, key, PtrFromFloat(value), PtrFromFloat(0)};
    Brush_SetValue(&arguments);
}

TEST(BrushRecord, SetterKeys)
{
    BrushPointer brush = NewBrush();
    Brush* b = brush.get();
    SetValue(b, "color.a", 0.5f);
    SetValue(b, "color.r", 0.25f);
    SetValue(b, "textureBlendFactor", 0.75f);
    // Neither "width" nor "Color.g" is a known key: the width goes by "brushWidth", and case
    // counts. Both calls must leave the brush as it was, with width 16 and green 0.
    SetValue(b, "width", 40.0f);
    SetValue(b, "Color.g", 1.0f);
    EXPECT_FLOAT_EQ(Brush_GetColor(b)[3], 0.5f);
    EXPECT_FLOAT_EQ(Brush_GetColor(b)[0], 0.25f);
    EXPECT_FLOAT_EQ(Brush_GetColor(b)[1], 0.0f);
    EXPECT_FLOAT_EQ(Brush_GetTextureBlendFactor(b), 0.75f);
    EXPECT_FLOAT_EQ(Brush_GetBrushWidth(b), 16.0f);
    EXPECT_FLOAT_EQ(b->widthTarget, 16.0f);
    EXPECT_FLOAT_EQ(Brush_GetTapColor(b)[3], 0.05f); // the tap colour is not driven
}

TEST(BrushRecord, AnimatedWidthEasesFromThePreviousTarget)
{
    BrushPointer brush = NewBrush();
    Brush* b = brush.get();
    SetValue(b, "brushWidth", 20.0f);
    EXPECT_FLOAT_EQ(b->widthStart, 16.0f); // no curve yet: the start stays
    EXPECT_FLOAT_EQ(b->widthTarget, 20.0f);
    // With a curve begun, the old target becomes the new start, so the width goes on from 20
    // towards 30 without a jump back to 16.
    b->curveBegun = true;
    SetValue(b, "brushWidth", 30.0f);
    EXPECT_FLOAT_EQ(b->widthStart, 20.0f);
    EXPECT_FLOAT_EQ(b->widthTarget, 30.0f);
    // Setting by key moves only the start and the target; the current width is still the original
    // 16.
    EXPECT_FLOAT_EQ(Brush_GetBrushWidth(b), 16.0f);
    // The direct setter puts all three to the same value, which leaves nothing to ease.
    Brush_SetBrushWidth(b, 8.0f);
    EXPECT_FLOAT_EQ(b->width, 8.0f);
    EXPECT_FLOAT_EQ(b->widthStart, 8.0f);
    EXPECT_FLOAT_EQ(b->widthTarget, 8.0f);
}

TEST(BrushRecord, StateCarriesTheSeed)
{
    BrushPointer brush = NewBrush();
    Brush* b = brush.get();
    b->seed = 12345;
    Array* state = Renderer_GetState(&b->renderer);
    ASSERT_EQ(Array_Length(state), 1u);
    // Changed after the state was taken: getting 12345 back shows that the list holds the seed's
    // value from that moment and doesn't follow the field.
    b->seed = 7;
    Renderer_SetState(&b->renderer, state);
    EXPECT_EQ(b->seed, 12345u);
    // The list is the brush's and is refilled, not grown.
    EXPECT_EQ(Renderer_GetState(&b->renderer), state);
    EXPECT_EQ(Array_Length(state), 1u);
    Array* empty = Array_Alloc();
    // An empty state is accepted and changes nothing.
    Renderer_SetState(&b->renderer, empty);
    EXPECT_EQ(b->seed, 12345u);
    // Only this list was made by the test. The state list stays with the brush and must not be
    // freed here.
    Array_Free(empty);

    Array* dependencies = Renderer_GetDependencies(&b->renderer);
    ASSERT_EQ(Array_Length(dependencies), 1u);
    // A plain brush depends on nothing but itself.
    EXPECT_EQ(Array_First(dependencies), b);
    EXPECT_EQ(Renderer_GetDependencies(&b->renderer), dependencies);
    EXPECT_EQ(Array_Length(dependencies), 1u);
}

TEST(BrushRecord, SaveAndRestoreBracketProvisionalStamping)
{
    BrushPointer brush = NewBrush();
    Brush* b = brush.get();
    b->curveBegun = true;
    b->position = PointMake(3, 4);
    b->remainder = 0.5f;
    b->seed = 99;
    b->jitter.nextX = 0.25f;
    b->jitter.nextColor[2] = 0.125f;
    b->mixing.ringCount = 3;
    b->mixing.ringPoints[2] = PointMake(7, 8);
    // Saving also turns colour map writing off, so provisional stamps leave the map alone;
    // restoring turns it on again.
    Renderer_SaveSate(&b->renderer);
    EXPECT_FALSE(b->mixing.writeColorMap);

    // Everything set before the save now gets another value, so a field that isn't restored shows
    // up. Index 2 of the colour and ring arrays checks that more than their first element is kept.
    b->curveBegun = false;
    b->position = PointMake(30, 40);
    b->remainder = 2;
    b->seed = 1;
    // Never set before the save, so the restore must bring back the default 16.
    b->width = 99;
    b->jitter.nextX = 9;
    b->jitter.nextColor[2] = 9;
    b->mixing.ringCount = 50;
    b->mixing.ringPoints[2] = PointMake(0, 0);
    b->flow = 0.5f; // a parameter, not stroke state: kept
    Renderer_RestoreSate(&b->renderer);

    EXPECT_TRUE(b->curveBegun);
    EXPECT_FLOAT_EQ(b->position.x, 3);
    EXPECT_FLOAT_EQ(b->remainder, 0.5f);
    EXPECT_EQ(b->seed, 99u);
    EXPECT_FLOAT_EQ(b->width, 16);
    EXPECT_FLOAT_EQ(b->jitter.nextX, 0.25f);
    EXPECT_FLOAT_EQ(b->jitter.nextColor[2], 0.125f);
    EXPECT_EQ(b->mixing.ringCount, 3);
    EXPECT_FLOAT_EQ(b->mixing.ringPoints[2].y, 8);
    EXPECT_TRUE(b->mixing.writeColorMap);
    EXPECT_FLOAT_EQ(b->flow, 0.5f);
}

TEST(BrushRecord, RenderSizeFollowsTheLayerScale)
{
    BrushPointer brush = NewBrush();
    Brush* b = brush.get();
    BrushEnvironment_SetLayerScale(PointMake(2, 0.5f));
    // Of the scale (2, 0.5), the 0.5 is what counts: 16 becomes 8. Passing true uses the stamps
    // width instead, and 40 becomes 20.
    EXPECT_FLOAT_EQ(Brush_GetRenderSize(b, false), 8.0f);
    Brush_SetStampsWidth(b, 40);
    EXPECT_FLOAT_EQ(Brush_GetRenderSize(b, true), 20.0f);
    EXPECT_FLOAT_EQ(Brush_GetRenderSize(b, false), 8.0f);
    Brush_SetBrushWidth(b, 0.1f);
    // 0.1 times 0.5 would be 0.05, but the render size doesn't go below 0.5.
    EXPECT_FLOAT_EQ(Brush_GetRenderSize(b, false), 0.5f);
    Brush_SetTapBrushWidth(b, 10);
    EXPECT_FLOAT_EQ(Brush_GetTapRenderSize(b), 5.0f);
    // The getter returns the brush's own colour, so writing through it changes the brush.
    Brush_GetColor(b)[3] = 0.3f;
    Brush_UpdateWidthAndAlpha(b);
    // The half sizes come from the scaled sizes, with the lower limit applied: 0.5 gives 0.25 and
    // the stamps' 20 gives 10. The current alpha is taken from the colour.
    EXPECT_FLOAT_EQ(b->halfSize, 0.25f);
    EXPECT_FLOAT_EQ(b->stampsHalfSize, 10.0f);
    EXPECT_FLOAT_EQ(b->currentAlpha, 0.3f);
    // The scale isn't part of the brush, so leaving it at 0.5 would halve the sizes in later
    // tests.
    BrushEnvironment_SetLayerScale(PointMake(1, 1));
}

TEST(BrushRecord, FlagsOfBehaviour)
{
    BrushPointer brush = NewBrush();
    Brush* b = brush.get();
    Brush_SetMixRateIn(b, 0.5f);
    EXPECT_TRUE(Brush_HasColorMix(b));
    Brush_SetHasColorMix(b, false);
    EXPECT_FALSE(Brush_HasColorMix(b));
    Brush_SetSmudgeRate(b, 0.1f);
    EXPECT_TRUE(Brush_IsSmudgeActive(b));
    Brush_SetTextureStrokeAlphaModeLevel(b, 0.7f);
    EXPECT_FLOAT_EQ(Brush_GetTextureStrokeAlphaModeLevel(b), 0.0f); // no grain loaded
    Brush_SetColorMixEnabled(false);
    // The switch is for all brushes, so it can be asked about without one. It is turned on again
    // below for the tests that follow.
    EXPECT_FALSE(Brush_IsColorMixEnabled(nullptr));
    Brush_SetColorMixEnabled(true);
    EXPECT_TRUE(Brush_IsColorMixEnabled(nullptr));
}

} // namespace

#include "brushes/BrushPaper.h"

namespace {

// A paper name, the grain image to try for it and the one to fall back on.
struct PaperCase {
    const char* paper;
    const char* candidate;
    const char* fallback;
};

// The last two dot-separated parts of the paper name give way to "grey.png", so "a.b.c.png"
// becomes "a.b.grey.png". A name with fewer than two dots has no grain of its own, and its
// candidate is the fallback itself. The plain papers fall back on the plain grain, with either a
// capital or a small p, and so does null.
TEST(BrushPaper, GrainNames)
{
    const PaperCase cases[] = {
        {"papers/Canvas.paper.png", "papers/Canvas.grey.png", "grains/grain.interesting2Cblur.png"},
        {"papers/Canvas.png", "grains/grain.interesting2Cblur.png", "grains/grain.interesting2Cblur.png"},
        {"Canvas", "grains/grain.interesting2Cblur.png", "grains/grain.interesting2Cblur.png"},
        {"papers/Plain.paper.png", "papers/Plain.grey.png", "papers/Plain.grey.png"},
        {"papers/plain", "papers/Plain.grey.png", "papers/Plain.grey.png"},
        {"a.b.c.png", "a.b.grey.png", "grains/grain.interesting2Cblur.png"},
        {nullptr, "", "papers/Plain.grey.png"},
    };
    for (const PaperCase& c : cases) {
        BrushPaperGrain grain = BrushPaper_GrainFor(c.paper);
        EXPECT_EQ(grain.candidate, c.candidate) << (c.paper ? c.paper : "(null)");
        EXPECT_EQ(grain.fallback, c.fallback) << (c.paper ? c.paper : "(null)");
    }
}

} // namespace
