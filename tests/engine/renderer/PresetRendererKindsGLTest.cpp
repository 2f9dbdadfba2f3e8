// Presets whose renderer is a smudge or a pixelator, loaded through
// PELoadPreset: the renderer installed with its attributes and its setter,
// and the smudge's preset width as the base of the width range.
#include "PresetTestEngine.h"

#include "brushes/Pixelator.h"
#include "brushes/Smudge.h"
#include "brushes/Speed.h"
#include "renderer/BrushValueSetting.h"
#include "renderer/RendererKind.h"
#include "renderer/WetPaint.h"

namespace {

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
    EXPECT_FLOAT_EQ(brushWidthSettings[0].fromValue, Smudge_GetWidth(smudge));
    ASSERT_EQ(animatorDeallocator, Speed_Free);
    Speed* speed = static_cast<Speed*>(static_cast<void*>(currentAnimator));
    EXPECT_EQ(speed->object, smudge);
    EXPECT_EQ(speed->objectSetter, Smudge_SetValue);
    EXPECT_FALSE(DrawingRenderer_CanUseSuperLayer());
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
    EXPECT_NE(Pixelator_GetShader(&p->renderer), nullptr);
    EXPECT_FALSE(DrawingRenderer_CanUseSuperLayer());
}

} // namespace
