#include "RecordReplayFuzzEntry.h"

#include "EngineFuzzHost.h"

#include "api/PenolithEngine.h"

#include "foundation/AutoreleasePool.h"
#include "foundation/Data.h"

namespace {

// Some hundred records; each record is replayed from a copy of the bytes
// left, so an over-read past the input shows in the sanitizers.
constexpr size_t maximumBytes = 64 * 1024;
constexpr int recordsPerFrame = 4;

} // namespace

int RecordReplayFuzz_Run(const uint8_t* data, size_t size)
{
    if (size == 0 || size > maximumBytes)
        return 1;
    foundation::AutoreleasePool pool;
    EngineFuzzHost_Begin();
    bool refused = false;
    size_t offset = 0;
    for (int records = 1; offset < size; ++records) {
        auto record = foundation::Data::Make(data + offset, size - offset);
        long used = PEReplay(record.Get(), nullptr);
        if (used <= 0) {
            refused = true;
            break;
        }
        if (static_cast<size_t>(used) > size - offset)
            __builtin_trap();
        offset += static_cast<size_t>(used);
        if (records % recordsPerFrame == 0)
            EngineFuzzHost_Frame();
    }
    EngineFuzzHost_Frame();
    EngineFuzzHost_End();
    return refused ? 1 : 0;
}
