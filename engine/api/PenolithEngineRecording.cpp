// The public PE functions of stroke recording and replay. Each forwards to
// its entry point with a null environment and a null class slot, narrowing
// longs to 32 bits. PERecordHandlerReturn, an answer a host gives inside a
// callback, is forwarded with the other answers.
#include "api/PenolithEngine.h"

#include "api/EntryPoints.h"
#include "api/Narrow.h"

void PEStartRecord(HostObject handler)
{
    PE_ENTRY(StartRecord)(nullptr, nullptr, handler);
}

void PEStopRecord(void)
{
    PE_ENTRY(StopRecord)(nullptr, nullptr);
}

long PEReplay(HostData record, HostObject handler)
{
    return PE_ENTRY(Replay)(nullptr, nullptr, record, handler);
}

long PEGetLastReplayedEvent(void)
{
    return PE_ENTRY(LastReplayedEvent)(nullptr, nullptr);
}

bool PEReplayShouldRefresh(void)
{
    return PE_ENTRY(ReplayShouldRefresh)(nullptr, nullptr);
}

void PESetReplayOrientation(long orientation)
{
    PE_ENTRY(SetReplayOrientation)(nullptr, nullptr, Narrow(orientation));
}

void PESetReplayDocumentOffset(long x, long y)
{
    PE_ENTRY(SetReplayDocumentOffset)(nullptr, nullptr, Narrow(x), Narrow(y));
}

void PESetReplayDocumentSize(long width, long height)
{
    PE_ENTRY(SetReplayDocumentSize)(nullptr, nullptr, Narrow(width), Narrow(height));
}
