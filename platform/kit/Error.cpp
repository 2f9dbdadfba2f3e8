/*
 * Builds error values and stores them through an out pointer, doing nothing when that pointer is
 * null.
 */
#include "kit/Error.h"

namespace kit {

const char* const CocoaErrorDomain = "NSCocoaErrorDomain";

Error Error_Make(const std::string& domain, long code, const std::string& description)
{
    return Error{domain, code, description};
}

void Error_Set(Error* out, const Error& error)
{
    if (out)
        *out = error;
}

} // namespace kit
