// The public lasso settings reach the knob they name, and only that one:
// each setter's value is read back by its getter and by the closing code's
// own reader, while the other knobs keep their values.
#include "api/PenolithEngine.h"
#include "brushes/TesselatorSettings.h"

#include <gtest/gtest.h>

namespace {

struct Knobs {
    float area, radius, maxRadius;
    bool midPoint;
    bool operator==(const Knobs&) const = default;
};

Knobs Read()
{
    return {Tesselator_GetVisvalingamThresholdArea(), Tesselator_GetCloseRadiusFactor(),
            Tesselator_GetCloseMaxRadiusFactor(), Tesselator_GetCloseWithMidPoint()};
}

Knobs ReadPublic()
{
    return {PEGetTesselatorVisvalingamThresholdArea(), PEGetTesselatorCloseRadiusFactor(),
            PEGetTesselatorCloseMaxRadiusFactor(), PEGetTesselatorCloseWithMidPoint()};
}

class TesselatorSettingsApi : public ::testing::Test {
protected:
    void TearDown() override
    {
        PESetTesselatorVisvalingamThresholdArea(50.0f);
        PESetTesselatorCloseRadiusFactor(1.0f);
        PESetTesselatorCloseMaxRadiusFactor(0.4f);
        PESetTesselatorCloseWithMidPoint(false);
    }
};

TEST_F(TesselatorSettingsApi, EachSetterChangesItsOwnKnob)
{
    const Knobs defaults = {50.0f, 1.0f, 0.4f, false};
    ASSERT_EQ(Read(), defaults);
    struct Case {
        const char* name;
        void (*set)();
        Knobs expected;
    };
    const Case cases[] = {
        {"area", [] { PESetTesselatorVisvalingamThresholdArea(12.5f); }, {12.5f, 1.0f, 0.4f, false}},
        {"radius", [] { PESetTesselatorCloseRadiusFactor(2.0f); }, {50.0f, 2.0f, 0.4f, false}},
        {"max radius", [] { PESetTesselatorCloseMaxRadiusFactor(0.75f); }, {50.0f, 1.0f, 0.75f, false}},
        {"mid point", [] { PESetTesselatorCloseWithMidPoint(true); }, {50.0f, 1.0f, 0.4f, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        c.set();
        EXPECT_EQ(Read(), c.expected);
        EXPECT_EQ(ReadPublic(), c.expected);
    }
}

} // namespace
