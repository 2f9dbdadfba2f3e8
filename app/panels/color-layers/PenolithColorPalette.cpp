/*
 * Builds a vertical strip of swatches from a stored colour list and turns pointer positions back
 * into list positions. The setters for colours and actions only store; setup then discards the old
 * swatches and makes new ones from what is stored. A swatch's tag, its list index or the list's
 * size for the eraser, is what the lookup, remove mode and drop code go by, so setup has to follow
 * setColors before tags and list agree again. The drop handler alone decides whether a drag is
 * accepted.
 */
#include "panels/color-layers/PenolithColorPalette.h"

#include "panels/tools/PenolithPanelImages.h"

#include "kit/DraggingInfo.h"

#include <algorithm>
#include <new>

using foundation::Ref;

const foundation::Class* PenolithColorPalette::StaticClass()
{
    static const foundation::Class type("PenolithColorPalette", PenolithScrollView::StaticClass(), {});
    return &type;
}

Ref<PenolithColorPalette> PenolithColorPalette::make(kit::Rect frame, PenolithColorPaletteHooks hooks)
{
    Ref<PenolithColorPalette> palette =
        Ref<PenolithColorPalette>::Adopt(new (std::nothrow) PenolithColorPalette(frame, std::move(hooks)));
    if (palette) {
        palette->set();
        palette->awakeFromNib();
    }
    return palette;
}

// One object serves both roles, so both pointers change together. As it is borrowed, it has to be
// replaced or cleared here before it is destroyed.
void PenolithColorPalette::setPaletteDelegate(PenolithColorPaletteDelegate* delegate)
{
    paletteDelegate_ = delegate;
    setDelegate(delegate);
}

// Compares the exact class, so a subclass of the swatch is not found and survives a rebuild. The
// answer is a separate vector, which lets setup remove the views while walking it.
std::vector<PenolithPaletteColorButton*> PenolithColorPalette::swatches() const
{
    std::vector<PenolithPaletteColorButton*> found;
    for (const Ref<kit::View>& view : subviews())
        if (view->GetClass() == PenolithPaletteColorButton::StaticClass())
            found.push_back(static_cast<PenolithPaletteColorButton*>(view.Get()));
    return found;
}

// Held to the content's top edge: swatch i's top is 40 x i - 1 below it
// (the first on it).
void PenolithColorPalette::addSwatch(PenolithPaletteColorButton* swatch, long index)
{
    // The y axis runs upwards, so frames are counted down from the full content height. With two
    // colours that is 120: swatch 0 spans y 79 to 120, swatch 1 spans 40 to 81 and the eraser 0 to
    // 41.
    double contentHeight = SwatchPitch * static_cast<double>(colors_.size() + 1);
    double belowTop = index == 0 ? 0.0 : SwatchPitch * static_cast<double>(index) - 1.0;
    swatch->SetFrame(kit::RectMake(0, contentHeight - belowTop - SwatchHeight, SwatchPitch, SwatchHeight));
    swatch->SetAutoresizingMask(kit::ViewMinYMargin);
    swatch->SetTag(index);
    AddSubview(swatch);
}

void PenolithColorPalette::setup()
{
    // The hook runs before the list is read below, so a list it replaces with setColors is the one
    // shown. It must not call setup, which would run the hook again without end.
    if (hooks.writeBack)
        hooks.writeBack(colors_);
    setBackgroundColor(kit::Color_Clear());
    for (PenolithPaletteColorButton* swatch : swatches())
        swatch->RemoveFromSuperview();
    const long n = static_cast<long>(colors_.size());
    // The content takes its final height first, so that the swatches placed
    // from its top keep their place.
    setContentSize(kit::SizeMake(SwatchPitch, SwatchPitch * static_cast<double>(n + 1)));
    for (long i = 0; i < n; ++i) {
        Ref<PenolithPaletteColorButton> swatch = PenolithPaletteColorButton::make(kit::RectMake(0, 0, 40, 41));
        // A swatch that could not be made leaves a gap; the others keep tags equal to their list
        // indices.
        if (!swatch)
            continue;
        addSwatch(swatch.Get(), i);
        const PaletteColor& entry = colors_[static_cast<size_t>(i)];
        swatch->setColor(kit::Color_MakeSRGB(entry.red / 255.0, entry.green / 255.0, entry.blue / 255.0));
        swatch->setRemoveMode(removeMode_);
        swatch->setAction(action);
        swatch->setLongPressAction(longPressAction);
    }
    Ref<PenolithPaletteColorButton> eraser = PenolithPaletteColorButton::make(kit::RectMake(0, 0, 40, 41));
    if (!eraser)
        return;
    addSwatch(eraser.Get(), n);
    eraser->setPatternColor(PenolithPanelImages_Named("color.eraser"));
    eraser->setRemoveMode(false);
    eraser->setAction(eraserAction);
}

void PenolithColorPalette::setRemoveMode(bool on)
{
    // Repeating the current mode tells the delegate nothing. Its callbacks must not ask for the
    // new mode themselves: the flag changes only after them, so this test would not stop the
    // recursion.
    if (on == removeMode_)
        return;
    if (paletteDelegate_) {
        if (on)
            paletteDelegate_->colorPaletteDidEnterRemoveMode(this);
        else
            paletteDelegate_->colorPaletteDidExitRemoveMode(this);
    }
    removeMode_ = on;
    // The eraser swatch is the one whose tag is past the colours.
    for (PenolithPaletteColorButton* swatch : swatches())
        if (swatch->Tag() < static_cast<long>(colors_.size()))
            swatch->setRemoveMode(on);
}

PenolithPaletteColorButton* PenolithColorPalette::buttonWithTag(long tag) const
{
    if (tag < 0 || tag > static_cast<long>(colors_.size()))
        return nullptr;
    for (PenolithPaletteColorButton* swatch : swatches())
        if (swatch->Tag() == tag)
            return swatch;
    return nullptr;
}

kit::Rect PenolithColorPalette::adjustScroll(kit::Rect proposed) const
{
    proposed.origin.x = 0;
    return proposed;
}

void PenolithColorPalette::setDropHandler(DropHandler handler)
{
    dropHandler = std::move(handler);
    // Tests the member, since the parameter has been moved from; no types are registered when the
    // handler is empty.
    RegisterForDraggedTypes(dropHandler ? kit::DraggedTypeColor : 0);
}

long PenolithColorPalette::tagAtPoint(kit::Point point) const
{
    kit::View* content = contentView();
    if (!content)
        return -1;
    kit::Point inContent = content->ConvertPointFromView(point, this);
    // Neighbours overlap by a point: the later swatch, drawn on top, wins.
    long found = -1;
    // Upper edges are excluded. With two colours, y 80 in the content lies in swatches 0 and 1,
    // and the larger tag, 1, is answered.
    for (PenolithPaletteColorButton* swatch : swatches()) {
        kit::Rect frame = swatch->Frame();
        if (inContent.x >= kit::RectMinX(frame) && inContent.x < kit::RectMaxX(frame) &&
            inContent.y >= kit::RectMinY(frame) && inContent.y < kit::RectMaxY(frame))
            found = std::max(found, swatch->Tag());
    }
    return found;
}

int PenolithColorPalette::DraggingEntered(kit::DraggingInfo* info)
{
    if (!dropHandler || !info)
        return static_cast<int>(kit::DragOperation::None);
    return dropHandler(info, tagAtPoint(info->DraggingLocation()), false) ? static_cast<int>(kit::DragOperation::Copy)
                                                                   : static_cast<int>(kit::DragOperation::None);
}

// The tag is worked out afresh from the drop's location, not remembered from DraggingEntered.
bool PenolithColorPalette::PerformDragOperation(kit::DraggingInfo* info)
{
    if (!dropHandler || !info)
        return false;
    // The handler may rebuild the strip: it stays alive until the end.
    Ref<PenolithColorPalette> keep = foundation::RetainRef(this);
    return dropHandler(info, tagAtPoint(info->DraggingLocation()), true);
}
