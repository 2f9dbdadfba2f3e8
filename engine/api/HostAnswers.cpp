/*
 * Copies a handler's answer out of the callback into global slots where the code that asked can
 * read it once the call returns. An answer function takes the engine lock, then swaps retained
 * host data through Keep, engine string copies through SetString and the grain list through
 * StoreGrains. Fill and record answers finish by signalling their semaphore, which tells the
 * requester that the slots are complete. The Clear functions empty the slots through the same
 * helpers or String_Free, so a slot reads null afterwards and can be cleared again.
 */
#include "api/HostAnswers.h"

#include "api/EntryPoints.h"
#include "renderer/EngineLock.h"
#include "runtime/Semaphore.h"
#include "runtime/String.h"

HostData fillingData = nullptr;
HostData fillingEdgePoints = nullptr;
bool fillingWillErase = false;
bool fillingAlphaLocked = false;
float fillingOpacity = 0.0f;
float fillingAngle = 0.0f;
float fillingScale = 1.0f;
char* fillingEdgePreset = nullptr;
// These three arrays run in parallel: index i of each describes one grain. Read them up to the
// first null name.
char* fillingGrains[FillingGrainSlots] = {nullptr, nullptr, nullptr};
float fillingGrainFactors[FillingGrainSlots] = {1.0f, 1.0f, 1.0f};
int32_t fillingGrainModes[FillingGrainSlots] = {0, 0, 0};
int32_t tesselationPathCount = 0;
HostData tesselationPathsPoints = nullptr;
HostData tesselationPathsInfo = nullptr;

HostData brushPositionData = nullptr;
HostData recordUserData = nullptr;

Semaphore* HostAnswers_FillingSemaphore()
{
    // The count starts at 0, so a try-wait fails until an answer has signalled. Both fill answer
    // functions signal this one semaphore, so it does not tell which of them answered.
    static Semaphore* const semaphore = Semaphore_Create(0);
    return semaphore;
}

Semaphore* HostAnswers_RecordSemaphore()
{
    static Semaphore* const semaphore = Semaphore_Create(0);
    return semaphore;
}

namespace {

void Keep(HostData* slot, HostData data)
{
    // Handing in the object already held changes no reference count. Without this test the slot
    // would still be right, but through a needless retain and release.
    if (*slot == data)
        return;
    // The slot points at the new object before the old one is released, so code run by that
    // release never finds a dying object here.
    HostData previous = *slot;
    *slot = Retain(nullptr, data);
    Release(nullptr, previous);
}

void SetString(char** slot, HostObject text)
{
    // The old copy goes first, whatever the new text is: a null object or one without UTF-8 bytes
    // leaves the slot null, not at its former value.
    String_Free(*slot);
    const char* bytes = text ? GetUTF8String(nullptr, text) : nullptr;
    *slot = bytes ? String_Copy(bytes) : nullptr;
}

// One grain element of an answer: a host string (or null, which ends the
// list), its factor and its mode.
struct GrainAnswer {
    HostObject name;
    float factor;
    int32_t mode;
};

// Fills the slots in order, stopping after the first element without a name.
template <class ElementAt>
void StoreGrains(ElementAt elementAt)
{
    // Every slot is emptied before any is filled, so a short list cannot leave grains of the
    // previous answer behind. Emptied factors are 0, not the initial 1.
    for (int32_t i = 0; i < FillingGrainSlots; ++i) {
        String_Free(fillingGrains[i]);
        fillingGrains[i] = nullptr;
        fillingGrainFactors[i] = 0.0f;
        fillingGrainModes[i] = 0;
    }
    for (int32_t i = 0; i < FillingGrainSlots; ++i) {
        GrainAnswer grain = elementAt(i);
        SetString(&fillingGrains[i], grain.name);
        // With the names "a", null, "c", slot 0 is filled, slot 1 ends the list and "c" is never
        // asked for.
        if (!fillingGrains[i])
            break;
        fillingGrainFactors[i] = grain.factor;
        fillingGrainModes[i] = grain.mode;
    }
}

void StoreSettings(bool willErase, bool alphaLocked, float opacity, float angle, float scale, HostObject edgePreset)
{
    fillingWillErase = willErase;
    fillingAlphaLocked = alphaLocked;
    fillingOpacity = opacity;
    fillingAngle = angle;
    fillingScale = scale;
    SetString(&fillingEdgePreset, edgePreset);
}

bool HasEntry(HostData data, int32_t index, int32_t entrySize)
{
    // Integer division counts whole entries only: 10 bytes of 4-byte entries give 2, so indexes 0
    // and 1 pass and 2 fails.
    return GetLength(nullptr, data) / entrySize > index;
}

} // namespace

void HostAnswers_ClearTesselation()
{
    Keep(&tesselationPathsPoints, nullptr);
    Keep(&tesselationPathsInfo, nullptr);
    tesselationPathCount = 0;
}

void HostAnswers_ClearFillingNames()
{
    String_Free(fillingEdgePreset);
    fillingEdgePreset = nullptr;
    // Factors and modes keep their values here; a null name is what marks a grain as absent.
    for (char*& grain : fillingGrains) {
        String_Free(grain);
        grain = nullptr;
    }
}

void HostAnswers_ClearFillingData()
{
    Keep(&fillingData, nullptr);
}

void HostAnswers_ClearBrushPositions()
{
    Keep(&brushPositionData, nullptr);
}

void HostAnswers_ClearRecordUserData()
{
    Keep(&recordUserData, nullptr);
}

void PE_ENTRY(TesselationHandlerReturn)(JNIEnv* env, JClass, bool willErase, bool alphaLocked, int32_t pathCount,
                                        HostData pathsPoints, float opacity, float angle, float scale,
                                        HostData pathsInfo, HostObject edgePreset, HostData grainNames,
                                        HostData grainFactors, HostData grainModes)
{
    EngineLockScope lock;
    StoreSettings(willErase, alphaLocked, opacity, angle, scale, edgePreset);
    tesselationPathCount = pathCount;
    Keep(&tesselationPathsPoints, pathsPoints);
    Keep(&tesselationPathsInfo, pathsInfo);
    const float* factors = GetFloats(env, grainFactors);
    const int32_t* modes = GetInts(env, grainModes);
    StoreGrains([&](int32_t i) {
        GrainAnswer grain{GetObjectArrayAtIndex(env, grainNames, i), 0.0f, 0};
        // Factors and modes the host left out read as 0 rather than past the data.
        if (factors && HasEntry(grainFactors, i, 4))
            grain.factor = factors[i];
        if (modes && HasEntry(grainModes, i, 4))
            grain.mode = modes[i];
        return grain;
    });
    // Signalled last, when every slot is written, and still under the lock, which is let go at the
    // closing brace.
    Semaphore_Signal(HostAnswers_FillingSemaphore());
}

void PE_ENTRY(FillingHandlerReturn)(JNIEnv*, JClass, HostData pixels, bool willErase, bool alphaLocked,
                                    HostData edgePoints, float opacity, float angle, float scale,
                                    HostObject edgePreset, const HostObject* grainNames, const float* grainFactors,
                                    const int32_t* grainModes)
{
    EngineLockScope lock;
    Keep(&fillingData, pixels);
    Keep(&fillingEdgePoints, edgePoints);
    StoreSettings(willErase, alphaLocked, opacity, angle, scale, edgePreset);
    StoreGrains([&](int32_t i) {
        // A host array with fewer than three names must end in null, because reading stops only
        // there or after the third.
        GrainAnswer grain{grainNames ? grainNames[i] : nullptr, 0.0f, 0};
        // Factors and modes are read only beside a name, so those arrays need no entry for the
        // terminating null.
        if (grain.name) {
            grain.factor = grainFactors ? grainFactors[i] : 0.0f;
            grain.mode = grainModes ? grainModes[i] : 0;
        }
        return grain;
    });
    Semaphore_Signal(HostAnswers_FillingSemaphore());
}

HostData PE_ENTRY(GetBrushHandlerData)(JNIEnv*, JClass)
{
    // The caller gets the slot's own pointer with no added reference, so it lasts until the next
    // answer or clear unless the caller retains it.
    return brushPositionData;
}

void PE_ENTRY(BrushHandlerReturn)(JNIEnv*, JClass, HostData positions)
{
    EngineLockScope lock;
    Keep(&brushPositionData, positions);
}

void PE_ENTRY(RecordHandlerReturn)(JNIEnv*, JClass, HostData userData)
{
    EngineLockScope lock;
    Keep(&recordUserData, userData);
    // A null userData still signals, so the requester counts it as an answer.
    Semaphore_Signal(HostAnswers_RecordSemaphore());
}
