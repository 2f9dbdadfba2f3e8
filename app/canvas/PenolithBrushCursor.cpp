/*
 * Chooses the canvas cursor and, for brush-like tools, draws a ring matching the brush's size on
 * screen. A request first passes the sticker and tool checks, which bypass the cache, then builds
 * a key from the preset, frame, brush width and scale. A matching key answers the stored cursor;
 * otherwise the diameter is worked out, PenolithBrushCursor_Outline draws it and the result
 * replaces the single cache entry. The tip measuring functions turn an image into the fraction of
 * its side covered by ink, which serves as a factor on the diameter.
 */
#include "canvas/PenolithBrushCursor.h"

#include "canvas/PenolithAssetLookup.h"
#include "canvas/PenolithCursors.h"
#include "canvas/PenolithView.h"
#include "canvas/PenolithViewEventHandlerDraw.h"
#include "canvas/PenolithViewScreenScale.h"

#include "PenolithEngine.h"

#include "foundation/ConsoleLog.h"
#include "kit/Application.h"
#include "kit/BitmapContext.h"
#include "kit/BitmapImageRep.h"
#include "kit/Event.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint8_t InkThreshold = 6;
constexpr double SmallDiameter = 3.0;
const char* const ProceduralTipPrefix = "brushDab:";

kit::Cursor* SmallCursor() { return PenolithCursors_Named(PenolithCursorSmall, kit::PointMake(16, 16)); }

// A whole number of a value that may be anything: 0 for what is no number,
// bounded far beyond any screen.
int WholeNumber(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Clamping comes before the cast because converting a double outside int's range is undefined
    // behaviour.
    return static_cast<int>(std::clamp(std::trunc(value), -1.0e9, 1.0e9));
}

struct OutlineKey {
    std::string presetPath;
    int frameWidth = 0;
    int frameHeight = 0;
    int brushWidth = 0;
    double scale = 0.0;
    bool operator==(const OutlineKey&) const = default;
};

struct OutlineCache {
    foundation::Ref<kit::Cursor> cursor;
    OutlineKey key;
};

OutlineCache& Cache()
{
    // Allocated once and never deleted, so the cursor reference it holds is not released by static
    // destruction at exit.
    static OutlineCache* cache = new OutlineCache();
    return *cache;
}

} // namespace

double PenolithBrushCursor_InkExtent(const kit::BitmapImageRep& tip)
{
    int width = tip.PixelsWide();
    int height = tip.PixelsHigh();
    if (width <= 0 || height <= 0)
        return 0.0;
    int firstRow = -1;
    int lastRow = -1;
    // Starting past the right edge, with largestColumn at -1, lets the first ink row replace both
    // bounds.
    int smallestColumn = width;
    int largestColumn = -1;
    for (int y = 0; y < height; ++y) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < width; ++x) {
            if (tip.SampleAt(x, y, 0) >= InkThreshold) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        if (first < 0)
            continue;
        if (firstRow < 0)
            firstRow = y;
        lastRow = y;
        smallestColumn = std::min(smallestColumn, first);
        largestColumn = std::max(largestColumn, last);
    }
    if (firstRow < 0)
        return 0.0;
    // The span is last minus first, not a pixel count: ink across a full 100 pixel side gives 99 /
    // 100 = 0.99, and a single ink pixel gives 0.
    return std::max(static_cast<double>(lastRow - firstRow) / height,
                    static_cast<double>(largestColumn - smallestColumn) / width);
}

double PenolithBrushCursor_Multiplier(const std::optional<std::string>& brushName)
{
    // Tested before the split below, because the prefix itself contains ':' and would otherwise be
    // cut to "brushDab" and looked up as a file.
    if (brushName && brushName->rfind(ProceduralTipPrefix, 0) == 0)
        return 1.0;
    if (!brushName || brushName->empty()) {
        foundation::ConsoleLog("%s : the preset names no brush tip", __PRETTY_FUNCTION__);
        return 0.0;
    }
    // A tip of several images names them separated by ':'; the first one
    // stands for the tip's extent.
    std::string first = brushName->substr(0, brushName->find(':'));
    std::unique_ptr<kit::BitmapImageRep> tip = kit::BitmapImageRep::MakeFromFile(PenolithAssetLookup_Locate(first));
    if (!tip) {
        foundation::ConsoleLog("%s : no brush tip image %s", __PRETTY_FUNCTION__, first.c_str());
        return 0.0;
    }
    return PenolithBrushCursor_InkExtent(*tip);
}

foundation::Ref<kit::Cursor> PenolithBrushCursor_Outline(double d, double s)
{
    // Both comparisons are negated so that NaN also lands on the small cursor.
    if (!(d >= SmallDiameter) || !(s > 0) || !std::isfinite(s))
        return foundation::RetainRef(SmallCursor());
    // Two extra points leave a margin of one on each side. With d = 10 and s = 2 the bitmap is 24
    // pixels square, the circle starts at (2, 2) and is 20 wide, and the picture is 12 points with
    // its hot spot at (6, 6).
    int n = WholeNumber((2.0 + d) * s);
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(n, n);
    if (!bitmap) {
        foundation::ConsoleLog("ERROR: CG context is NULL!");
        return foundation::RetainRef(SmallCursor());
    }
    kit::GraphicsContext* context = bitmap->Context();
    kit::Rect circle = kit::RectMake(s, s, d * s, d * s);
    context->SetStrokeColor(kit::Color_MakeWhite(1.0, 0.5));
    context->SetLineWidth(1.4 * s);
    context->StrokeEllipseInRect(circle);
    // Drawn second and half as wide, this stroke leaves 0.35 points of the white one showing on
    // either side, so the ring reads on dark and light pictures.
    context->SetStrokeColor(kit::Color_MakeWhite(0.25, 1.0));
    context->SetLineWidth(0.7 * s);
    context->StrokeEllipseInRect(circle);
    double side = std::floor(n / s);
    foundation::Ref<kit::Image> picture = bitmap->MakeImage(kit::SizeMake(side, side));
    foundation::Ref<kit::Cursor> cursor =
        picture ? kit::Cursor::Make(picture.Get(), kit::PointMake(side / 2, side / 2)) : nullptr;
    return cursor ? cursor : foundation::RetainRef(SmallCursor());
}

kit::Cursor* PenolithBrushCursor_ForCanvas(PenolithView* view)
{
    if (PEStickerExists())
        return (kit::Application_CurrentModifierFlags() & kit::EventModifierFlagOption) ? kit::Cursor::DragCopy()
                                                                                         : kit::Cursor::Arrow();
    std::string tool = PenolithViewEventHandlerDraw::currentToolName();
    if (tool == "cutter" || tool == "fill" || tool == "text")
        return kit::Cursor::Arrow();

    const PenolithDrawHandlerServices& services = PenolithViewEventHandlerDraw::services();
    OutlineKey key;
    key.presetPath = services.currentToolPath ? services.currentToolPath() : std::string();
    kit::Rect frame = view ? view->currentFrame() : kit::Rect{};
    key.frameWidth = WholeNumber(frame.size.width);
    key.frameHeight = WholeNumber(frame.size.height);
    key.brushWidth = WholeNumber(std::round(PEGetBrushWidth()));
    key.scale = PenolithView_ScreenBackingScale(view);
    OutlineCache& cache = Cache();
    if (cache.cursor && cache.key == key)
        return cache.cursor.Get();

    // The brush's backing pixels on screen, in points.
    double drawableWidth = view ? view->drawableSize().width : 0.0;
    // Brush pixels become frame units here and points in the next step. Width 40, frame 800,
    // drawable 1600, scale 2 and multiplier 0.9 give zoom 0.5 and d = 40 * 0.5 / 2 * 0.9 = 9. A
    // missing view or drawable width gives zoom 0 and ends at the small cursor.
    double zoom = drawableWidth > 0 ? key.frameWidth / drawableWidth : 0.0;
    double d = key.brushWidth * zoom / key.scale * PenolithViewEventHandlerDraw::brushMultiplier();
    kit::Rect bounds = view ? view->Bounds() : kit::Rect{};
    double smallerSide = std::min(bounds.size.width, bounds.size.height);
    if (d > smallerSide)
        d = smallerSide;
    foundation::Ref<kit::Cursor> cursor = PenolithBrushCursor_Outline(d, key.scale);
    if (!cursor)
        return kit::Cursor::Arrow();
    // Key and cursor are stored together, and only after a cursor exists, so a null result leaves
    // the previous pair matched and the next request tries again.
    cache.key = key;
    cache.cursor = cursor;
    return cache.cursor.Get();
}
