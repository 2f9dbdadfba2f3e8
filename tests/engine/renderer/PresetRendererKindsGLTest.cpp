// Presets whose renderer is a smudge or a pixelator, loaded through
// PELoadPreset: the renderer installed with its attributes and its setter,
// and the smudge's preset width as the base of the width range.
#include "PresetTestEngine.h"

#include "api/EntryPoints.h"
#include "brushes/Pixelator.h"
#include "renderer/BrushSettings.h"
#include "brushes/Smudge.h"
#include "brushes/Speed.h"
#include "renderer/BrushValueSetting.h"
#include "renderer/RendererKind.h"
#include "renderer/WetPaint.h"

namespace {

// Loads a smudge or a pixelator preset and checks the renderer it installs, then drives that
// renderer through the public brush setters. The kind of the current renderer is settled first,
// since it is held through one general pointer and the casts rely on that kind. The two kinds
// treat the width setter differently: for the smudge it picks a factor on the preset's width, for
// the pixelator it is the width itself.
class PresetRendererKinds : public PresetTestEngine {};

TEST_F(PresetRendererKinds, ASmudgePresetInstallsTheSmudgeAndItsWidth)
{
    PresetLoadedCall call = Load("smudge.xml");
    ASSERT_TRUE(call.loaded);
    ASSERT_EQ(RendererKind_Current(), RendererKind::Smudge);
    Smudge* smudge = static_cast<Smudge*>(static_cast<void*>(currentRenderer));
    EXPECT_FLOAT_EQ(Smudge_GetFlow(smudge), 0.1f);
    EXPECT_FLOAT_EQ(Smudge_GetOpacity(smudge), 0.7f);
    EXPECT_FLOAT_EQ(Smudge_GetRate(smudge), 0.4f);
    EXPECT_EQ(Smudge_GetBrushName(smudge), nullptr);
    EXPECT_NEAR(Smudge_GetWidth(smudge), 20.0f, 1.0f);
    // The range's base is the width the smudge really took, which may differ from 20 by up to 1,
    // so the two are compared with each other.
    EXPECT_FLOAT_EQ(brushWidthSettings[0].fromValue, Smudge_GetWidth(smudge));
    // Settles the animator's type before the cast below relies on it.
    ASSERT_EQ(animatorDeallocator, Speed_Free);
    Speed* speed = static_cast<Speed*>(static_cast<void*>(currentAnimator));
    EXPECT_EQ(speed->object, smudge);
    EXPECT_EQ(speed->objectSetter, Smudge_SetValue);
    EXPECT_FALSE(DrawingRenderer_CanUseSuperLayer());
    // The answer carries the smudge's own opacity and rate.
    EXPECT_FLOAT_EQ(call.brushAlpha, 0.7f);
    EXPECT_FLOAT_EQ(call.strokeOpacity, 0.7f);
    EXPECT_FLOAT_EQ(call.brushWidth, 0.4f);
}

TEST_F(PresetRendererKinds, BrushSettingsDriveTheSmudgesWidthAndOpacity)
{
    ASSERT_TRUE(Load("smudge.xml").loaded);
    Smudge* smudge = RendererKind_CurrentSmudge();
    ASSERT_NE(smudge, nullptr);
    float preset = Smudge_GetWidth(smudge);
    PESetBrushWidth(1.0f, false); // factor 2 (layerMaxBrushWidth)
    // With a preset width near 20 this gives about 40. The next check, above 1.5 times the preset,
    // still fails if WidthFactor itself were to answer 1.
    EXPECT_NEAR(Smudge_GetWidth(smudge), BrushSettings_WidthFactor(1.0f) * preset, 1.0f);
    EXPECT_GT(Smudge_GetWidth(smudge), preset * 1.5f);
    EXPECT_FLOAT_EQ(PEGetBrushWidth(), Smudge_GetWidth(smudge));
    PESetBrushWidth(0.0f, false); // factor 0.5
    // The factor applies to the preset width, not to the current one: 0.5 x 20 is about 10, where
    // halving the 40 just set would give 20.
    EXPECT_NEAR(Smudge_GetWidth(smudge), 0.5f * preset, 1.0f);
    PESetBrushAlpha(0.3f);
    EXPECT_FLOAT_EQ(Smudge_GetOpacity(smudge), 0.3f);
    // Both setters write the same smudge opacity, so the later call wins.
    PESetStrokeOpacity(0.2f);
    EXPECT_FLOAT_EQ(Smudge_GetOpacity(smudge), 0.2f);
}

TEST_F(PresetRendererKinds, BrushSettingsDriveThePixelatorsWidthAndColour)
{
    ASSERT_TRUE(Load("pixelator.xml").loaded);
    Pixelator* p = RendererKind_CurrentPixelator();
    ASSERT_NE(p, nullptr);
    PESetBrushWidth(5.0f, false);
    EXPECT_FLOAT_EQ(Pixelator_GetWidth(p), 5.0f);
    EXPECT_FLOAT_EQ(PEGetBrushWidth(), 5.0f);
    PESetBrushColor(0.2f, 0.4f, 0.6f);
    EXPECT_FLOAT_EQ(Pixelator_GetColor(p)[0], 0.2f);
    EXPECT_FLOAT_EQ(Pixelator_GetColor(p)[1], 0.4f);
    EXPECT_FLOAT_EQ(Pixelator_GetColor(p)[2], 0.6f);
    EXPECT_FLOAT_EQ(Pixelator_GetColor(p)[3], 1.0f) << "alpha stays the preset's";
}

TEST_F(PresetRendererKinds, APixelatorPresetInstallsThePixelatorWithItsAttributes)
{
    PresetLoadedCall call = Load("pixelator.xml");
    ASSERT_TRUE(call.loaded);
    ASSERT_EQ(RendererKind_Current(), RendererKind::Pixelator);
    Pixelator* p = static_cast<Pixelator*>(static_cast<void*>(currentRenderer));
    EXPECT_FLOAT_EQ(Pixelator_GetWidth(p), 8);
    EXPECT_FLOAT_EQ(Pixelator_GetColor(p)[3], 1);
    EXPECT_EQ(Pixelator_AutoColorMode(p), 1);
    EXPECT_EQ(Pixelator_GetBlendDstFactor(p), 0u);
    // The shader getter takes the general renderer embedded in the pixelator, so the test passes
    // that member's address.
    EXPECT_NE(Pixelator_GetShader(&p->renderer), nullptr);
    EXPECT_FALSE(DrawingRenderer_CanUseSuperLayer());
}

} // namespace
