// FakePECall: how the fake's PE functions record themselves (internal to
// libPenolithFakePE).
//
// FakePECall_Record(name, arguments...) writes one line to the call log and
// answers the call as a request (text, scalars, retained objects), which
// FakePECall_Queue hands to the next frame. The FakePECall_Answer* functions
// read the scripted answers of FakePE.h. Arrays that the header passes as
// pointers are recorded through the list wrappers with their length.
#pragma once

#include "fakepe/FakePE.h"

#include <cstddef>
#include <string>

struct FakePEFloatList {
    const float* values; // borrowed, `count` entries (null reads as empty)
    size_t count;
};

struct FakePEIntList {
    const int* values;
    size_t count;
};

struct FakePEObjectList {
    const HostObject* values;
    size_t count;
};

// Grain names as the engine counts them: up to the first null entry, at most three.
size_t FakePECall_GrainCount(const HostObject* names);

void FakePECall_Append(FakePERequest& call, long value);
void FakePECall_Append(FakePERequest& call, int value);
void FakePECall_Append(FakePERequest& call, bool value);
void FakePECall_Append(FakePERequest& call, float value);
void FakePECall_Append(FakePERequest& call, HostObject value);
void FakePECall_Append(FakePERequest& call, FakePEFloatList values);
void FakePECall_Append(FakePERequest& call, FakePEIntList values);
void FakePECall_Append(FakePERequest& call, FakePEObjectList values);

// Writes the finished line to the call log.
void FakePECall_Log(const std::string& line);
// Hands the call to its observer (FakePE_SetCallObserver), if any.
void FakePECall_Observe(const FakePERequest& call);

template <class... Arguments>
FakePERequest FakePECall_Record(const char* function, Arguments... arguments)
{
    FakePERequest call;
    call.function = function;
    call.text = function;
    call.text += '(';
    bool first = true;
    [[maybe_unused]] auto append = [&](auto argument) {
        if (!first)
            call.text += ", ";
        first = false;
        FakePECall_Append(call, argument);
    };
    (append(arguments), ...);
    call.text += ')';
    FakePECall_Log(call.text);
    FakePECall_Observe(call);
    return call;
}

void FakePECall_Queue(FakePERequest call);

bool FakePECall_AnswerBool(const char* function);
long FakePECall_AnswerLong(const char* function);
int FakePECall_AnswerInt(const char* function);
float FakePECall_AnswerFloat(const char* function);
PEPoint FakePECall_AnswerPoint(const char* function);
PESize FakePECall_AnswerSize(const char* function);
// Borrowed: the fake keeps the object while the answer stands.
HostObject FakePECall_AnswerObject(const char* function);

enum class FakePEHandlerSlot { UndoStack, Filling, Brush, Record };
// Retains the handler (may be null) and releases the one it replaces.
void FakePECall_SetHandler(FakePEHandlerSlot slot, HostObject handler);

// Runs the work queued for this frame (PEOnDrawFrame).
void FakePECall_RunFrame();

// Text of one scalar as the log writes it.
std::string FakePECall_Text(double value);
std::string FakePECall_Text(float value);

// Keeps the brush handler's answer (retained, replacing the previous one).
void FakePECall_KeepBrushHandlerAnswer(HostData positions);
