// libFuzzer target: PropertyList_Read on arbitrary bytes. A refusal must
// give a reason, and whatever is read and written again must read back.
#include "foundation/PropertyList.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    foundation::Ref<foundation::Object> object = foundation::PropertyList_Read(data, size, &error);
    if (!object) {
        if (error.empty())
            __builtin_trap();
        return 0;
    }
    foundation::Ref<foundation::Data> xml = foundation::PropertyList_WriteXML(object.Get(), &error);
    if (xml && !foundation::PropertyList_ReadData(xml.Get(), &error))
        __builtin_trap();
    return 0;
}
