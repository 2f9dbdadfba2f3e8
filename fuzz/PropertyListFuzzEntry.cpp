/*
 * Reads one input as a property list and passes the result through the XML writer and back, so the
 * reader and writer check each other.
 */
#include "PropertyListFuzzEntry.h"

#include "foundation/PropertyList.h"

#include <string>

int PropertyListFuzz_Run(const uint8_t* data, size_t size)
{
    std::string error;
    foundation::Ref<foundation::Object> object = foundation::PropertyList_Read(data, size, &error);
    if (!object) {
        if (error.empty())
            __builtin_trap();
        return 1;
    }
    foundation::Ref<foundation::Data> xml = foundation::PropertyList_WriteXML(object.Get(), &error);
    // A null result from the writer is accepted; only XML that was actually produced must read
    // back.
    if (xml && !foundation::PropertyList_ReadData(xml.Get(), &error))
        __builtin_trap();
    return 0;
}
