/*
 * Creates the controller's view lazily: GetView runs LoadView and then ViewDidLoad, and later
 * calls return the stored view.
 */
#include "kit/ViewController.h"

namespace kit {

const foundation::Class* ViewController::StaticClass()
{
    static const foundation::Class type("ViewController", foundation::Object::StaticClass(), {});
    return &type;
}

ViewController::~ViewController() = default;

View* ViewController::GetView()
{
    // While LoadView runs, a nested GetView returns what is stored so far, possibly null, instead
    // of recursing.
    if (view || loading)
        return view.Get();
    loading = true;
    LoadView();
    loading = false;
    if (view)
        ViewDidLoad();
    return view.Get();
}

void ViewController::SetView(View* newView) { view = foundation::RetainRef(newView); }

void ViewController::LoadView()
{
    view = foundation::MakeRef<View>(RectMake(0, 0, preferredContentSize.width, preferredContentSize.height));
}

} // namespace kit
