/*
 * Turns a number of axes into mirror lines, and each line into two reflections: one about the
 * drawing's place on screen for stamps, one about the drawing's own centre for fill paths.
 * updateAxes rebuilds both lists, and everything else reads them, so results are as current as the
 * last rebuild. A stamp from the engine enters at onRenderAtPoint, runs through forEachPosition
 * and goes back as packed floats. Lasso paths enter through FillPathsForCanvas and are doubled
 * once per fill reflection. Drawing rebuilds the lists first and then strokes the lines.
 */
#include "canvas/PenolithSymmetryAxesView.h"

#include "canvas/PenolithView.h"

#include "PenolithEngine.h"

#include "foundation/Array.h"
#include "foundation/ConsoleLog.h"
#include "foundation/Data.h"
#include "kit/GraphicsContext.h"
#include "kit/Screen.h"
#include "kit/Window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numbers>

using foundation::Ref;

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double HalfDiagonal = 0.7071067811865476;

// The mirror lines of each number of axes, in the order the answers use.
bool AnglesForAxes(int axes, std::vector<double>* angles)
{
    // The default case leaves the output vector untouched and answers false, which lets updateAxes
    // keep its earlier angles.
    switch (axes) {
    case 1:
        *angles = {Pi / 2};
        return true;
    case 2:
        *angles = {Pi / 2, 0.0};
        return true;
    case 3:
        *angles = {Pi / 2, 5 * Pi / 6, -5 * Pi / 6};
        return true;
    case 4:
        *angles = {Pi / 2, 0.0, Pi / 4, -Pi / 4};
        return true;
    default:
        return false;
    }
}

// The backing scale of the screen the canvas is on, as the engine's points
// use it (the main screen's without a canvas window): a canvas on a second
// screen of another scale mirrors about its own centre. A missing screen or
// a scale that is no positive number counts as 1, so that no centre is ever
// divided by zero.
double CanvasScreenScale(const PenolithView* canvas)
{
    kit::Window* window = canvas ? canvas->GetWindow() : nullptr;
    Ref<kit::Screen> screen = window ? window->GetScreen() : kit::Screen::Main();
    float scale = screen ? static_cast<float>(screen->BackingScaleFactor()) : 0.0f;
    return std::isfinite(scale) && scale > 0.0f ? static_cast<double>(scale) : 1.0;
}

} // namespace

kit::Point PenolithAffineTransform_Apply(const PenolithAffineTransform& m, kit::Point p)
{
    return kit::PointMake(m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty);
}

// Gives in one matrix what applying `second` and then `first` to a point would give. Order
// matters, since two reflections about different lines usually do not commute.
PenolithAffineTransform PenolithAffineTransform_Concat(const PenolithAffineTransform& first,
                                                       const PenolithAffineTransform& second)
{
    PenolithAffineTransform m;
    m.a = first.a * second.a + first.c * second.b;
    m.b = first.b * second.a + first.d * second.b;
    m.c = first.a * second.c + first.c * second.d;
    m.d = first.b * second.c + first.d * second.d;
    // The shift of `second` goes through the linear part of `first` before the shift of `first` is
    // added.
    m.tx = first.a * second.tx + first.c * second.ty + first.tx;
    m.ty = first.b * second.tx + first.d * second.ty + first.ty;
    return m;
}

PenolithAffineTransform PenolithAffineTransform_Reflection(double angle, kit::Point center)
{
    PenolithAffineTransform m;
    // For angle pi/2 and centre (100, 50), a is -1, d is 1, b and c are practically 0, tx is 200
    // and ty is 0. The point (30, 10) therefore lands on (170, 10), equally far on the other side
    // of x = 100.
    m.a = std::cos(2 * angle);
    m.b = std::sin(2 * angle);
    m.c = std::sin(2 * angle);
    m.d = -std::cos(2 * angle);
    // Translate by -C, reflect, translate back.
    m.tx = center.x - m.a * center.x - m.c * center.y;
    m.ty = center.y - m.b * center.x - m.d * center.y;
    return m;
}

const foundation::Class* PenolithSymmetryAxesView::StaticClass()
{
    // Registering the method under this name ties the engine's message to the member function; the
    // text must stay exactly as the engine sends it.
    static const foundation::Class type("PenolithSymmetryAxesView", kit::View::StaticClass(),
                                        {
                                            foundation::Method("onRenderAtPoint:",
                                                               &PenolithSymmetryAxesView::onRenderAtPoint),
                                        });
    return &type;
}

Ref<PenolithSymmetryAxesView> PenolithSymmetryAxesView::make(kit::Rect frame)
{
    return Ref<PenolithSymmetryAxesView>::Adopt(new (std::nothrow) PenolithSymmetryAxesView(frame));
}

void PenolithSymmetryAxesView::updateAxes()
{
    // Both lists must be emptied first because the loop below appends to them; otherwise each
    // redraw would add another set of mirrors.
    matrices_.clear();
    fillMatrices_.clear();
    std::vector<double> chosen;
    // With a number outside 1 to 4 the old angles stay, but their reflections are still rebuilt
    // about the current centres.
    if (AnglesForAxes(axes_, &chosen)) {
        angles_.clear();
        for (double angle : chosen)
            angles_.push_back(static_cast<double>(static_cast<float>(angle)));
    }
    for (double angle : angles_)
        addTransformationMatrixForAngle(angle);
}

// Appends one reflection to each list, so equal indexes in the two lists belong to the same line.
// Called outside updateAxes, it adds a mirror that lasts until the next rebuild.
void PenolithSymmetryAxesView::addTransformationMatrixForAngle(double angle)
{
    kit::Rect frame;
    kit::Size drawable;
    PenolithView* canvas = PenolithView::currentViewAfterCreate(false, false);
    if (canvas) {
        frame = canvas->currentFrame();
        drawable = canvas->drawableSize();
    }
    double scale = CanvasScreenScale(canvas);
    // The frame's origin counts here: origin x 200, width 1000 and scale 2 give (200 + 500) / 2 =
    // 350. The fill centre below leaves the origin out, so a drawable width of 1000 gives 250
    // wherever the drawing is panned.
    kit::Point strokeCenter = kit::PointMake((frame.origin.x + frame.size.width / 2) / scale,
                                             (frame.origin.y + frame.size.height / 2) / scale);
    kit::Point fillCenter = kit::PointMake(drawable.width / 2 / scale, drawable.height / 2 / scale);
    matrices_.push_back(PenolithAffineTransform_Reflection(angle, strokeCenter));
    fillMatrices_.push_back(PenolithAffineTransform_Reflection(angle, fillCenter));
}

size_t PenolithSymmetryAxesView::positionCount() const
{
    // Must equal the number of visits forEachPosition makes, because onRenderAtPoint sizes its
    // buffer from it and writes without a further check.
    return matrices_.empty() ? 1 : 2 * matrices_.size();
}

template <class Visit>
void PenolithSymmetryAxesView::forEachPosition(kit::Point point, Visit visit) const
{
    visit(point);
    if (matrices_.empty())
        return;
    const PenolithAffineTransform& first = matrices_.front();
    visit(PenolithAffineTransform_Apply(first, point));
    for (size_t i = 1; i < matrices_.size(); ++i) {
        visit(PenolithAffineTransform_Apply(matrices_[i], point));
        // Mirroring in the first line and then in line i amounts to a rotation. With three axes
        // these are turns of 120 degrees either way, which together with the point itself and its
        // three mirror images make six positions.
        visit(PenolithAffineTransform_Apply(PenolithAffineTransform_Concat(matrices_[i], first), point));
    }
}

std::vector<kit::Point> PenolithSymmetryAxesView::positionsForPoint(kit::Point point) const
{
    std::vector<kit::Point> positions;
    positions.reserve(positionCount());
    forEachPosition(point, [&](kit::Point p) { positions.push_back(p); });
    return positions;
}

void PenolithSymmetryAxesView::onRenderAtPoint(foundation::Object* arguments)
{
    auto* list = foundation::As<foundation::Array>(arguments);
    auto* data = list ? foundation::As<foundation::Data>(list->FirstObject()) : nullptr;
    // Two floats need 8 bytes. Longer data is accepted, and only its first two floats are read.
    if (!data || data->Length() < 2 * sizeof(float)) {
        foundation::ConsoleLog("%s : no stamp position in the engine's arguments",
                               "PenolithSymmetryAxesView::onRenderAtPoint");
        return;
    }
    float received[2];
    // Copying the bytes avoids assuming that the data's buffer is aligned for floats.
    std::memcpy(received, data->Bytes(), sizeof received);
    // This runs once per stamp: the usual axes fit the stack, and only the
    // answer the engine keeps is allocated.
    constexpr size_t StackPositions = 8;
    float stack[2 * StackPositions];
    std::vector<float> heap;
    size_t count = positionCount();
    float* floats = stack;
    // Four axes give exactly eight positions and stay on the stack; the heap serves only when more
    // than four reflections are held.
    if (count > StackPositions) {
        heap.resize(2 * count);
        floats = heap.data();
    }
    size_t written = 0;
    // Each position is written as x then y. The coordinates are computed as doubles and narrowed
    // only here.
    forEachPosition(kit::PointMake(received[0], received[1]), [&](kit::Point p) {
        floats[written++] = static_cast<float>(p.x);
        floats[written++] = static_cast<float>(p.y);
    });
    // `written` counts floats, not points: four axes give 16 floats, so 64 bytes.
    Ref<foundation::Data> answer = foundation::Data::Make(floats, written * sizeof(float));
    if (answer)
        PEBrushHandlerReturn(answer.Get()); // the engine keeps its own reference
}

std::vector<PenolithPath> PenolithSymmetryAxesView::modifyFillPathPoints(const PenolithPath& path) const
{
    std::vector<PenolithPath> paths{path};
    for (const PenolithAffineTransform& transform : fillMatrices_) {
        // The count is fixed before images are appended, so a path just made is not mirrored again
        // by the same transform. Three transforms grow the list from 1 to 2, 4 and 8. Three such
        // lines allow only six distinct placements, so some of those eight coincide up to
        // rounding.
        size_t held = paths.size();
        paths.reserve(2 * held);
        for (size_t i = 0; i < held; ++i) {
            PenolithPath image;
            image.reserve(paths[i].size());
            for (auto point = paths[i].rbegin(); point != paths[i].rend(); ++point)
                image.push_back(PenolithAffineTransform_Apply(transform, *point));
            paths.push_back(std::move(image));
        }
    }
    return paths;
}

void PenolithSymmetryAxesView::DrawRect(kit::Rect dirtyRect)
{
    kit::View::DrawRect(dirtyRect);
    // Comes before the loop so that a number set by setAxes shows in this very draw; it also
    // refreshes the centres that later stamps and fills use.
    updateAxes();
    for (double angle : angles_)
        drawAxisWithAngle(angle, Bounds());
}

void PenolithSymmetryAxesView::drawAxisWithAngle(double angle, kit::Rect rect)
{
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context)
        return;
    double w = rect.size.width;
    double h = rect.size.height;
    // This is half the diagonal of a square on the longer side, so the line reaches the edges at
    // any angle. An 800 by 600 view gives about 566, while its own corners lie 500 from the
    // centre.
    double length = std::max(w, h) * HalfDiagonal;
    kit::Point center = kit::PointMake(w / 2, h / 2);
    double dx = std::cos(angle) * length;
    double dy = std::sin(angle) * length;
    context->SetStrokeColor(kit::Color_MakeWhite(0.0, 0.3));
    context->SetLineWidth(1.0);
    context->MoveTo(kit::PointMake(center.x - dx, center.y - dy));
    context->LineTo(kit::PointMake(center.x + dx, center.y + dy));
    context->StrokePath();
}

std::vector<PenolithPath> PenolithSymmetryAxesView_FillPathsForCanvas(PenolithView* canvas, const PenolithPath& path)
{
    // Nothing is rebuilt here: the images use the fill reflections from the last updateAxes. A
    // handler of another type falls through to the single path.
    if (canvas && canvas->symmetry())
        if (auto* axes = foundation::As<PenolithSymmetryAxesView>(canvas->symmetryBrushHandler()))
            return axes->modifyFillPathPoints(path);
    return {path};
}
