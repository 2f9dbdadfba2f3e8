/*
 * Supplies the class record and the factory of an immutable picker entry, whose factory returns
 * null when allocation fails.
 */
#include "panels/tools/RulerChoice.h"

#include <new>

const foundation::Class* RulerChoice::StaticClass()
{
    static const foundation::Class type("RulerChoice", foundation::Object::StaticClass(), {});
    return &type;
}

foundation::Ref<RulerChoice> RulerChoice::make(const std::string& title, kit::Image* image, bool isSetting)
{
    return foundation::Ref<RulerChoice>::Adopt(new (std::nothrow) RulerChoice(title, image, isSetting));
}
