/*
 * Keeps the page layout settings and works out from them the paper as turned and the area left
 * inside the margins.
 */
#include "kit/PrintInfo.h"

#include <algorithm>

namespace kit {

const foundation::Class* PrintInfo::StaticClass()
{
    static const foundation::Class type("PrintInfo", foundation::Object::StaticClass(), {});
    return &type;
}

foundation::Ref<PrintInfo> PrintInfo::Make()
{
    foundation::Ref<PrintInfo> info = foundation::Ref<PrintInfo>::Adopt(new (std::nothrow) PrintInfo());
    if (!info)
        return nullptr;
    info->settings = foundation::Dictionary::Make();
    // AddSettings uses the dictionary without testing it, so an info that has none is not handed
    // out.
    return info->settings ? info : nullptr;
}

void PrintInfo::AddSettings(const foundation::Dictionary* more)
{
    if (!more)
        return;
    more->ForEach([this](foundation::Object* key, foundation::Object* value) { settings->SetObjectForKey(value, key); });
}

Size PrintInfo::OrientedPaperSize() const
{
    if (orientation == PaperOrientation::Landscape)
        return Size{paperSize.height, paperSize.width};
    return paperSize;
}

Rect PrintInfo::ImageablePageBounds() const
{
    Size paper = OrientedPaperSize();
    double width = paper.width - left - right;
    // The margins apply to the paper as turned: the defaults leave 451 x 698 in portrait and 698 x
    // 451 in landscape.
    double height = paper.height - top - bottom;
    if (width <= 0 || height <= 0)
        return Rect{};
    return RectMake(left, bottom, width, height);
}

} // namespace kit
