// PenolithTextureDebugViewController: the developer's view of the engine's
// wet color map, shown as an image when the engine delivers it to this panel
// as the handler of a color map request (PEGetColorMapRawData). The
// application never makes that request, nor this panel: the document keeps
// no window for it.
//
// Each panel made becomes the process's current one (currentViewController);
// a panel going away stops being current.
//
// onColorMapRawDataReady: takes [width W, height H, pixel bytes] (exactly
// three elements: two whole non-negative numbers and a data object): W x H
// pixels, rows from the top, 4 bytes each (red, green, blue, alpha, 8 bits,
// not premultiplied). The first W x H x 4 bytes are copied into an image of
// W x H points that replaces the image view's picture. Anything else (another
// count of elements, sizes that are no whole numbers, an empty or overflowing
// size, fewer bytes than the size needs) leaves the picture as it was.
//
// The view: a layer-backed image view on a white background, no picture at
// first. makeWindowController makes a titled floating panel holding a new
// panel (storyboard "PenolithTextureDebugViewController", identifier
// "Texture Debug Window Controller").
//
// Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/ImageView.h"
#include "kit/ViewController.h"
#include "kit/WindowController.h"

class PenolithTextureDebugViewController final : public kit::ViewController {
    FOUNDATION_CLASS(PenolithTextureDebugViewController)

    static const char* StoryboardName();
    static const char* WindowControllerIdentifier();
    static void registerStoryboard();
    static foundation::Ref<kit::WindowController> makeWindowController();

    // Null when memory runs out. The new panel becomes the current one.
    static foundation::Ref<PenolithTextureDebugViewController> make();
    // The current panel (borrowed), or null.
    static PenolithTextureDebugViewController* currentViewController();

    ~PenolithTextureDebugViewController() override;

    kit::ImageView* textureImageView() { return GetView() ? textureImageView_.Get() : nullptr; }

    void onColorMapRawDataReady(foundation::Object* arguments);

    void LoadView() override;
    void ViewDidLoad() override;

private:
    PenolithTextureDebugViewController();

    foundation::Ref<kit::ImageView> textureImageView_;
};
