/*
 * Reads and writes the sheet's four remembered values, tolerating a null store: reading then gives
 * the struct's defaults and writing does nothing. The two helpers mirror each other, Stored
 * fitting an unsigned dimension into the signed store and Dimension turning non-positive values
 * back into none.
 */
#include "documents/document/PenolithNewDocumentDefaults.h"

#include "foundation/UserDefaults.h"

#include <climits>

namespace {

constexpr const char* SizeIndexKey = "USER_DEFAULTS_SELECTED_SIZE_INDEX_KEY";
constexpr const char* PaperIndexKey = "USER_DEFAULTS_SELECTED_PAPER_INDEX_KEY";
constexpr const char* CustomWidthKey = "USER_DEFAULTS_CUSTOM_WIDTH_INDEX_KEY";
constexpr const char* CustomHeightKey = "USER_DEFAULTS_CUSTOM_HEIGHT_INDEX_KEY";

std::optional<uint64_t> Dimension(const foundation::UserDefaults* defaults, const char* key)
{
    long long value = defaults->IntegerForKey(key);
    if (value <= 0)
        return std::nullopt;
    return static_cast<uint64_t>(value);
}

long long Stored(uint64_t value)
{
    // Clamped, since a plain cast of 2^63 would become negative and be read back as none; it is
    // stored as 2^63 - 1 instead.
    return value > static_cast<uint64_t>(LLONG_MAX) ? LLONG_MAX : static_cast<long long>(value);
}

} // namespace

PenolithNewDocumentDefaults PenolithNewDocumentDefaults_Read(const foundation::UserDefaults* defaults)
{
    PenolithNewDocumentDefaults read;
    if (!defaults)
        return read;
    read.sizeIndex = defaults->IntegerForKey(SizeIndexKey);
    // A missing integer reads as 0, which suits the size index but would replace the paper default
    // of 2, so presence is tested first.
    if (defaults->ObjectForKey(PaperIndexKey))
        read.paperIndex = defaults->IntegerForKey(PaperIndexKey);
    read.customWidth = Dimension(defaults, CustomWidthKey);
    read.customHeight = Dimension(defaults, CustomHeightKey);
    return read;
}

void PenolithNewDocumentDefaults_Write(foundation::UserDefaults* defaults, long long sizeIndex, long long paperIndex,
                                       uint64_t customWidth, uint64_t customHeight)
{
    if (!defaults)
        return;
    defaults->SetIntegerForKey(sizeIndex, SizeIndexKey);
    defaults->SetIntegerForKey(paperIndex, PaperIndexKey);
    defaults->SetIntegerForKey(Stored(customWidth), CustomWidthKey);
    defaults->SetIntegerForKey(Stored(customHeight), CustomHeightKey);
}
