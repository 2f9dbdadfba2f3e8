/*
 * Shows a colour as a drop-shaped button in a small panel and turns a click into a delegate call.
 * The storyboard block makes the controller and its window together; LoadView makes the button and
 * calls setColor, which has dropImage draw the picture at the button's size. The colour is stored
 * apart from the button, so it can be set before the view is loaded.
 */
#include "panels/color-layers/PenolithColorDropViewController.h"

#include "kit/BitmapContext.h"
#include "kit/Storyboard.h"
#include "kit/Window.h"

#include <cmath>
#include <new>

namespace {

// Drawn at twice its size in points, sharp on either scale.
constexpr double PixelsPerPoint = 2.0;

} // namespace

const foundation::Class* PenolithColorDropViewController::StaticClass()
{
    static const foundation::Class type("PenolithColorDropViewController", kit::ViewController::StaticClass(), {});
    return &type;
}

const char* PenolithColorDropViewController::StoryboardName() { return "PenolithColorDropWindowController"; }
const char* PenolithColorDropViewController::WindowControllerIdentifier() { return "Color Drop Window Controller"; }

foundation::Ref<PenolithColorDropViewController> PenolithColorDropViewController::make()
{
    return foundation::Ref<PenolithColorDropViewController>::Adopt(new (std::nothrow) PenolithColorDropViewController());
}

void PenolithColorDropViewController::registerStoryboard()
{
    // Each run of the block makes a new controller and window, and gives null if either cannot be
    // allocated.
    kit::Storyboard::RegisterWindowController(
        StoryboardName(), WindowControllerIdentifier(), []() -> foundation::Ref<kit::WindowController> {
            foundation::Ref<PenolithColorDropViewController> drop = make();
            foundation::Ref<kit::Window> window = foundation::AdoptRef(new (std::nothrow) kit::Window(
                kit::RectMake(0, 0, ButtonWidth, ButtonHeight),
                kit::WindowStyleBorderless | kit::WindowStyleNonactivatingPanel, true));
            if (!drop || !window)
                return nullptr;
            foundation::Ref<kit::WindowController> controller =
                foundation::AdoptRef(new (std::nothrow) kit::WindowController(window.Get()));
            if (controller)
                controller->SetContentViewController(drop.Get());
            return controller;
        });
}

void PenolithColorDropViewController::LoadView()
{
    foundation::Ref<kit::View> root =
        foundation::AdoptRef(new (std::nothrow) kit::View(kit::RectMake(0, 0, ButtonWidth, ButtonHeight)));
    addColorButton_ = kit::Button::Make(kit::RectMake(0, 0, ButtonWidth, ButtonHeight));
    if (!root || !addColorButton_)
        return;
    addColorButton_->SetBordered(false);
    // The block borrows this controller, which owns the button.
    addColorButton_->SetAction([this](kit::Button*) { add(); });
    root->AddSubview(addColorButton_.Get());
    SetView(root.Get());
    // Draws the picture for a colour that was set before the button existed.
    setColor(color_);
}

void PenolithColorDropViewController::ViewWillAppear()
{
    kit::WindowController* controller = GetWindowController();
    if (kit::Window* window = controller ? controller->GetWindow() : nullptr) {
        window->SetFloatingPanel(true);
        // The window is a rectangle and the drop is not: a solid background would show around the
        // disc and the point.
        window->SetBackgroundColor(kit::Color_Clear());
    }
}

foundation::Ref<kit::Image> PenolithColorDropViewController::dropImage(kit::Color color, double width, double height)
{
    // The negated tests refuse NaN as well. At 2 points or less the one-point margins leave
    // nothing of the disc.
    if (!(width > 2.0) || !(height > 2.0))
        return nullptr;
    std::unique_ptr<kit::BitmapContext> bitmap =
        kit::BitmapContext::Make(static_cast<int>(std::ceil(width * PixelsPerPoint)),
                                 static_cast<int>(std::ceil(height * PixelsPerPoint)));
    if (!bitmap)
        return nullptr;
    kit::GraphicsContext* context = bitmap->Context();
    context->Painter()->scale(PixelsPerPoint, PixelsPerPoint);
    double c = height / 2.0;
    // The factor is the sine of 45 degrees, so the triangle starts where the disc's right-hand
    // diagonals meet its edge. For 36 by 28 points, c is 14, the radius 13 and k about 9.19: the
    // corners are (23.19, 23.19) and (23.19, 4.81), the tip (35, 14).
    double k = (c - 1.0) * 0.7071067811865476;
    // The disc and the point painted with one colour are their union.
    context->SetFillColor(kit::Color_MakeSRGB(color.red, color.green, color.blue, color.alpha));
    context->FillEllipseInRect(kit::RectMake(1, 1, height - 2, height - 2));
    context->MoveTo(kit::PointMake(c + k, c + k));
    context->LineTo(kit::PointMake(c + k, c - k));
    context->LineTo(kit::PointMake(width - 1, c));
    context->ClosePath();
    context->FillPath();
    context->SetStrokeColor(kit::Color_MakeWhite(1.0));
    context->SetLineWidth(1.0);
    // The plus spans the middle third of the height, 9.33 to 18.67 for 28 points. Its horizontal
    // arm is measured from the height too, which centres it on the disc and not on the button.
    context->MoveTo(kit::PointMake(c, height / 3.0));
    context->LineTo(kit::PointMake(c, height - height / 3.0));
    context->MoveTo(kit::PointMake(height / 3.0, c));
    context->LineTo(kit::PointMake(height - height / 3.0, c));
    context->StrokePath();
    return bitmap->MakeImage(kit::SizeMake(width, height));
}

void PenolithColorDropViewController::setColor(kit::Color color)
{
    color_ = color;
    if (!addColorButton_)
        return;
    kit::Rect frame = addColorButton_->Frame();
    // When no picture can be drawn the button keeps its old one, though color_ already holds the
    // new colour.
    if (foundation::Ref<kit::Image> image = dropImage(color, frame.size.width, frame.size.height))
        addColorButton_->SetImage(image.Get());
}

void PenolithColorDropViewController::add()
{
    if (delegate_)
        delegate_->colorDropDidAddColor(this);
}
