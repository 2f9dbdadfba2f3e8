// PenolithNewDocumentDefaults: what the new-document sheet remembers between
// runs, in the standard user defaults:
//   "USER_DEFAULTS_SELECTED_SIZE_INDEX_KEY"   the selected size preset item (absent: 0)
//   "USER_DEFAULTS_SELECTED_PAPER_INDEX_KEY"  the selected paper item (absent: 2)
//   "USER_DEFAULTS_CUSTOM_WIDTH_INDEX_KEY"    the custom width in pixels
//   "USER_DEFAULTS_CUSTOM_HEIGHT_INDEX_KEY"   the custom height in pixels
// A custom dimension that is absent, 0 or negative reads as none (the size
// list's own then holds). Writing stores all four without a synchronize
// (the store writes its file through at each change anyway). Main thread.
#pragma once

#include <cstdint>
#include <optional>

namespace foundation {
class UserDefaults;
}

struct PenolithNewDocumentDefaults {
    long long sizeIndex = 0;
    long long paperIndex = 2;
    std::optional<uint64_t> customWidth;
    std::optional<uint64_t> customHeight;
};

PenolithNewDocumentDefaults PenolithNewDocumentDefaults_Read(const foundation::UserDefaults* defaults);
// `customWidth` and `customHeight` as given (a none is stored as 0).
void PenolithNewDocumentDefaults_Write(foundation::UserDefaults* defaults, long long sizeIndex, long long paperIndex,
                                       uint64_t customWidth, uint64_t customHeight);
