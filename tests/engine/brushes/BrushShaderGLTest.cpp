// Brush shaders on the headless context: references taken and dropped by
// name, and the preset reader's shader attributes.
#include "brushes/Brush.h"
#include "brushes/XMLParserDelegate.h"
#include "runtime/Shader.h"
#include "support/EngineGLTest.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks that brushes balance the references they take on shared shaders, and that the preset
// reader turns shader attributes into the right programs. The tests count references through a
// handle of their own, or compare the shader names a parsed brush ends up with. TearDown then
// requires the global shader list to be empty before the base fixture goes down, so a test must
// have freed its brushes and handles by then.
class BrushShaderGL : public EngineGLTest {
protected:
    void TearDown() override
    {
        EXPECT_EQ(allShaders, nullptr) << "a brush kept a shader reference";
        EngineGLTest::TearDown();
    }
};

TEST_F(BrushShaderGL, ReferencesFollowTheBrush)
{
    Brush* brush = Brush_Alloc();
    ASSERT_NE(brush, nullptr);
    Shader* held = Shader_Create("basicShader");
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(held->references, 1);
    // Setting the same name twice must cost one reference: the count goes from 1 to 2, not 3. The
    // tap shader then takes its own, making 3.
    Renderer_SetShader(&brush->renderer, "basicShader");
    Renderer_SetShader(&brush->renderer, "basicShader");
    EXPECT_EQ(Renderer_GetShader(&brush->renderer), held);
    EXPECT_EQ(held->references, 2);
    Brush_SetTapShader(brush, "basicShader");
    EXPECT_EQ(Brush_GetTapShader(brush), held);
    EXPECT_EQ(held->references, 3);
    Renderer_SetShader(&brush->renderer, "colorShader");
    EXPECT_NE(Renderer_GetShader(&brush->renderer), held);
    EXPECT_STREQ(Shader_GetName(Renderer_GetShader(&brush->renderer)), "colorShader");
    EXPECT_EQ(held->references, 2);
    // An unknown name leaves the renderer with no shader. The reference on the replaced
    // colorShader is not counted here, but if it stayed, TearDown would find the list non-empty.
    Renderer_SetShader(&brush->renderer, "noSuchShader");
    EXPECT_EQ(Renderer_GetShader(&brush->renderer), nullptr);
    Brush_Free(brush);
    EXPECT_EQ(held->references, 1);
    Shader_Free(held);
}

TEST_F(BrushShaderGL, PresetShaderAttributes)
{
    LogCapture log; // the tap program's sources are not part of this tree yet
    // The first case omits the tap attribute and expects the default; the other two swap the
    // attribute order, which must not matter.
    struct Case {
        const char* document;
        const char* shader;
        const char* tapShader;
    } cases[] = {
        {"<Brush shader=\"basicShader\"/>", "basicShader", "coloredPremultipliedAlphaOnlyShader"},
        {"<Brush tapBrush.shader=\"colorShader\" shader=\"basicShader\"/>", "basicShader", "colorShader"},
        {"<Brush shader=\"basicShader\" tapBrush.shader=\"colorShader\"/>", "basicShader", "colorShader"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        XMLParserDelegate* reader = XMLParserDelegate_Alloc();
        std::string text = std::string("<Preset>") + c.document + "</Preset>";
        ASSERT_TRUE(XMLParserDelegate_ParseDocument(reader, text.data(), text.size()));
        ObjectDeallocator deallocator = nullptr;
        auto* brush = static_cast<Brush*>(XMLParserDelegate_CopyActiveRenderer(reader, &deallocator));
        // The reader goes first, so the checks below also show that the copied brush outlives it.
        XMLParserDelegate_Free(reader);
        ASSERT_NE(brush, nullptr);
        ASSERT_NE(Renderer_GetShader(&brush->renderer), nullptr);
        ASSERT_NE(Brush_GetTapShader(brush), nullptr);
        EXPECT_STREQ(Shader_GetName(Renderer_GetShader(&brush->renderer)), c.shader);
        EXPECT_STREQ(Shader_GetName(Brush_GetTapShader(brush)), c.tapShader);
        deallocator(brush);
    }
}

} // namespace
