// Error: what a failed document operation tells its caller, the platform's
// error: a domain, a small integer code and the localized description (the
// one user-info entry the application's errors carry).
//
// A value type; an empty domain means "no error". Callers pass an Error* out
// argument that may be null.
#pragma once

#include <string>

namespace kit {

// The platform's general domain and its "the user cancelled" code.
extern const char* const CocoaErrorDomain; // "NSCocoaErrorDomain"
constexpr long UserCancelledErrorCode = -128;
// The platform's "the file could not be read / written" codes.
constexpr long FileReadUnknownErrorCode = 256;
constexpr long FileWriteUnknownErrorCode = 512;

struct Error {
    std::string domain;
    long code = 0;
    std::string localizedDescription;

    bool IsSet() const { return !domain.empty(); }
};

Error Error_Make(const std::string& domain, long code, const std::string& description);
// Stores `error` into `out` when `out` is not null.
void Error_Set(Error* out, const Error& error);

} // namespace kit
