/*
 * Shows a raw RGBA color map as the picture of an image view, and keeps one process-wide pointer
 * to the newest live panel. LoadView creates the image view and must run before ViewDidLoad, which
 * gives it a layer and clears it. onColorMapRawDataReady then checks the array it is handed,
 * copies the pixels into a QImage and passes that on as the new picture. The constructor and the
 * destructor keep the shared pointer in step with the panels' lives.
 */
#include "panels/tools/PenolithTextureDebugViewController.h"

#include "panels/tools/PenolithPanelWindowController.h"

#include "foundation/Array.h"
#include "foundation/ConsoleLog.h"
#include "foundation/Data.h"
#include "foundation/Number.h"
#include "kit/Color.h"
#include "kit/Image.h"
#include "kit/Layer.h"
#include "kit/Storyboard.h"
#include "kit/Window.h"

#include <QImage>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr double PanelSide = 256.0;
// The largest side the toolkit's pictures take.
constexpr int64_t LargestSide = 16384;

// Returned by reference so that the constructor and the destructor can assign through it. The
// pointer is plain and keeps no panel alive.
PenolithTextureDebugViewController*& Current()
{
    static PenolithTextureDebugViewController* current = nullptr;
    return current;
}

// A whole number from 1 to LargestSide, or -1.
int64_t Side(foundation::Object* object)
{
    auto* number = foundation::As<foundation::Number>(object);
    if (!number)
        return -1;
    const double value = number->DoubleValue();
    // NaN and infinity go first, then fractions, then the range, so the cast below is exact: 16384
    // passes, while 0, 2.5 and 16385 give -1.
    if (!std::isfinite(value) || value != std::floor(value) || value < 1 || value > LargestSide)
        return -1;
    return static_cast<int64_t>(value);
}

} // namespace

const foundation::Class* PenolithTextureDebugViewController::StaticClass()
{
    using C = PenolithTextureDebugViewController;
    static const foundation::Class type("PenolithTextureDebugViewController", kit::ViewController::StaticClass(),
                                        {foundation::Method("onColorMapRawDataReady:", &C::onColorMapRawDataReady)});
    return &type;
}

const char* PenolithTextureDebugViewController::StoryboardName() { return "PenolithTextureDebugViewController"; }

const char* PenolithTextureDebugViewController::WindowControllerIdentifier() { return "Texture Debug Window Controller"; }

foundation::Ref<kit::WindowController> PenolithTextureDebugViewController::makeWindowController()
{
    foundation::Ref<kit::WindowController> controller = PenolithPanelWindowController_Make(
        make().Get(), kit::RectMake(0, 0, PanelSide, PanelSide), kit::WindowStyleTitled | kit::WindowStyleClosable);
    // The title and the floating level are set only when both the controller and its window exist;
    // the controller is returned either way.
    if (kit::Window* window = controller ? controller->GetWindow() : nullptr) {
        window->SetTitle("Texture Debug");
        window->SetFloatingPanel(true);
    }
    return controller;
}

void PenolithTextureDebugViewController::registerStoryboard()
{
    kit::Storyboard::RegisterWindowController(StoryboardName(), WindowControllerIdentifier(), makeWindowController);
}

foundation::Ref<PenolithTextureDebugViewController> PenolithTextureDebugViewController::make()
{
    return foundation::Ref<PenolithTextureDebugViewController>::Adopt(new (std::nothrow)
                                                                          PenolithTextureDebugViewController());
}

PenolithTextureDebugViewController::PenolithTextureDebugViewController() { Current() = this; }

PenolithTextureDebugViewController::~PenolithTextureDebugViewController()
{
    // An older panel must not clear a newer one: with A made, then B, the end of A leaves B
    // current. The end of B then gives null, even if A is still alive.
    if (Current() == this)
        Current() = nullptr;
}

PenolithTextureDebugViewController* PenolithTextureDebugViewController::currentViewController() { return Current(); }

void PenolithTextureDebugViewController::LoadView()
{
    textureImageView_ = foundation::MakeRef<kit::ImageView>(kit::RectMake(0, 0, PanelSide, PanelSide));
    textureImageView_->SetAutoresizingMask(kit::ViewWidthSizable | kit::ViewHeightSizable);
    SetView(textureImageView_.Get());
}

void PenolithTextureDebugViewController::ViewDidLoad()
{
    // The layer is requested before it is fetched, and the background is skipped when there is
    // none.
    textureImageView_->SetWantsLayer(true);
    if (kit::Layer* layer = textureImageView_->GetLayer())
        layer->SetBackgroundColor(kit::Color_MakeWhite(1.0));
    textureImageView_->SetImage(nullptr);
}

void PenolithTextureDebugViewController::onColorMapRawDataReady(foundation::Object* arguments)
{
    auto* list = foundation::As<foundation::Array>(arguments);
    // The count is checked before any element is read by index.
    if (!list || list->Count() != 3)
        return;
    const int64_t width = Side(list->ObjectAtIndex(0));
    const int64_t height = Side(list->ObjectAtIndex(1));
    auto* data = foundation::As<foundation::Data>(list->ObjectAtIndex(2));
    if (width < 0 || height < 0 || !data) {
        foundation::ConsoleLog("%s : no color map in the answer", "-[PenolithTextureDebugViewController onColorMapRawDataReady:]");
        return;
    }
    // At most 16384 x 16384 x 4 bytes: no overflow in 64 bits.
    const uint64_t needed = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u;
    // A 2 x 3 map needs 24 bytes. Longer data passes and its tail is ignored.
    if (data->Length() < needed)
        return;
    QImage pixels(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGBA8888);
    // QImage is null when its pixel buffer cannot be allocated.
    if (pixels.isNull())
        return;
    const uint8_t* bytes = data->Bytes();
    // Source rows are packed, so row 1 of a map 2 pixels wide starts at byte 8, while scanLine
    // finds the target row by QImage's own stride. The 64-bit row keeps the offset from
    // overflowing int.
    for (int64_t row = 0; row < height; ++row)
        std::memcpy(pixels.scanLine(static_cast<int>(row)), bytes + row * width * 4, static_cast<size_t>(width) * 4);
    foundation::Ref<kit::Image> image =
        kit::Image::Make(pixels, kit::SizeMake(static_cast<double>(width), static_cast<double>(height)));
    // LoadView fills textureImageView_, so the view is checked before the member is used. Without
    // a view the new image is dropped, not kept for later.
    if (image && GetView())
        textureImageView_->SetImage(image.Get());
}
