// The entry point behind PESetDefaultTimeConstant: the time constant (in
// seconds) that PT1 filters created from now on take. Filters already built
// keep theirs. A single value written without the engine lock.
#include "api/EntryPoints.h"
#include "brushes/PT1.h"

extern "C" PE_API void PE_ENTRY(SetDefaultTimeConstant)(JNIEnv*, JClass, float timeConstant)
{
    PT1_SetDefaultTimeConstant(timeConstant);
}
