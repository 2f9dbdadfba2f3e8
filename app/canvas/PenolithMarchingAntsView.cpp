#include "canvas/PenolithMarchingAntsView.h"

#include "kit/GraphicsContext.h"

#include <QPainter>
#include <QPen>

#include <cmath>
#include <new>

using foundation::Ref;

namespace {

// √2 − 1: half of it, times the size, is how far the real frame reaches
// beyond the logical one on each side.
constexpr double Enlargement = 0.41421356237309515;
constexpr double Root2 = 1.4142135623730951;
// (1 − 1/√2) and 1/√2: the way back from the real frame.
constexpr double InsetFactor = 0.2928932188134524;
constexpr double InverseRoot2 = 0.7071067811865476;

constexpr double TickInterval = 0.25;
constexpr double DashLength = 4.0;
constexpr int PhaseCycle = 8;

} // namespace

const foundation::Class* PenolithMarchingAntsView::StaticClass()
{
    static const foundation::Class type("PenolithMarchingAntsView", kit::View::StaticClass(), {
        foundation::Method("animation:", &PenolithMarchingAntsView::animation),
    });
    return &type;
}

PenolithMarchingAntsView::PenolithMarchingAntsView(kit::Rect logicalFrame) : kit::View(realFrameForFrame(logicalFrame))
{
    SetPassesPointerThrough(true);
}

PenolithMarchingAntsView::~PenolithMarchingAntsView()
{
    if (animationTimer_)
        animationTimer_->Invalidate();
}

Ref<PenolithMarchingAntsView> PenolithMarchingAntsView::make(kit::Rect logicalFrame)
{
    return Ref<PenolithMarchingAntsView>::Adopt(new (std::nothrow) PenolithMarchingAntsView(logicalFrame));
}

kit::Rect PenolithMarchingAntsView::realFrameForFrame(kit::Rect f)
{
    return kit::RectMake(f.origin.x - Enlargement * f.size.width / 2, f.origin.y - Enlargement * f.size.height / 2,
                         Root2 * f.size.width, Root2 * f.size.height);
}

kit::Rect PenolithMarchingAntsView::frameForRealFrame(kit::Rect r)
{
    return kit::RectMake(r.origin.x + InsetFactor * r.size.width / 2, r.origin.y + InsetFactor * r.size.height / 2,
                         r.size.width * InverseRoot2, r.size.height * InverseRoot2);
}

void PenolithMarchingAntsView::setFrame(kit::Rect logicalFrame) { SetFrame(realFrameForFrame(logicalFrame)); }

kit::Rect PenolithMarchingAntsView::frame() const { return frameForRealFrame(Frame()); }

kit::Point PenolithMarchingAntsView::inset() const
{
    kit::Rect logical = frame();
    kit::Rect real = Frame();
    kit::Rect bounds = Bounds();
    return kit::PointMake(logical.origin.x - real.origin.x + bounds.origin.x,
                          logical.origin.y - real.origin.y + bounds.origin.y);
}

void PenolithMarchingAntsView::startAnimating()
{
    // One timer per view: a second one would be lost to stopAnimating and
    // hold the view for ever.
    stopAnimating();
    animationTimer_ = kit::Timer::ScheduleWithTarget(TickInterval, this, "animation:", nullptr, true);
}

void PenolithMarchingAntsView::stopAnimating()
{
    if (animationTimer_)
        animationTimer_->Invalidate();
    animationTimer_ = nullptr;
}

void PenolithMarchingAntsView::animation(foundation::Object*)
{
    phase_ = std::fmod(phase_ + 1.0, PhaseCycle);
    SetNeedsDisplay(true);
}

Ref<PenolithBezierPath> PenolithMarchingAntsView::currentPath() const
{
    // Without a path, or without a path space to scale from, there is
    // nothing to draw (an empty extent would put every point at infinity).
    if (!path_ || !(pathBounds_.size.width > 0) || !(pathBounds_.size.height > 0))
        return PenolithBezierPath::Make(QPainterPath());
    kit::Rect f = frame();
    kit::Point d = inset();
    double sx = f.size.width / pathBounds_.size.width;
    double sy = f.size.height / pathBounds_.size.height;
    double ax = anchorPoint_.x * f.size.width;
    double ay = anchorPoint_.y * f.size.height;
    double c = std::cos(rotation_);
    double s = std::sin(rotation_);
    double tx = d.x + ax;
    double ty = d.y + ay;

    // Every element keeps its kind (move, line, curve and its control
    // points); only its point moves: flipped to y up one point short of the
    // top, made relative to the anchor, turned, and placed in the bounds.
    QPainterPath mapped = path_->Outline();
    for (int i = 0; i < mapped.elementCount(); ++i) {
        QPainterPath::Element element = mapped.elementAt(i);
        double u = element.x * sx - ax;
        double v = (f.size.height - 1) - element.y * sy - ay;
        mapped.setElementPositionAt(i, c * u + s * v + tx, -s * u + c * v + ty);
    }
    return PenolithBezierPath::Make(std::move(mapped));
}

void PenolithMarchingAntsView::DrawRect(kit::Rect dirtyRect)
{
    kit::View::DrawRect(dirtyRect);
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    QPainter* painter = context ? context->Painter() : nullptr;
    if (!painter)
        return;
    Ref<PenolithBezierPath> outline = currentPath();
    if (!outline)
        return;
    kit::Rect f = frame();
    kit::Point d = inset();
    double ax = anchorPoint_.x * f.size.width;
    double ay = anchorPoint_.y * f.size.height;

    painter->save();
    // The clip turns with the outline: the logical frame's size, centred on
    // the anchor. The painter counts y upwards, so its rotation turns the
    // same way as the outline's.
    QTransform viewSpace = painter->worldTransform();
    painter->translate(d.x + ax, d.y + ay);
    painter->rotate(-rotation_ * 180.0 / M_PI);
    painter->setClipRect(QRectF(-f.size.width / 2, -f.size.height / 2, f.size.width, f.size.height),
                         Qt::IntersectClip);
    // Back to view coordinates for the stroke, under the turned clip.
    painter->setWorldTransform(viewSpace);

    QPen pen(Qt::black);
    pen.setWidthF(1.0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // In units of the pen's width, which is one point.
    pen.setDashPattern({DashLength, DashLength});
    pen.setDashOffset(phase_);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(outline->Outline());
    painter->restore();
}
