// HostBridge: how the engine calls and keeps application objects.
//
// The application's objects (callback targets, data, strings) are foundation
// objects. The engine finds a method by name and JNI-style signature
// (GetMethod) and sends it with its arguments boxed into one array
// (CallMethod); it keeps objects with Retain and drops them with Release.
// Every call takes a JNIEnv first, which is opaque, always null and never read.
//
// Signatures: "(" argument codes ")" result code, e.g. "(I[B)V". Each letter
// is one code; "[" with the letter after it is one array code. The selector
// is the name plus ":" when there is at least one code, else the name alone.
// CallMethod boxes the variable arguments by code, in order:
//   B C   int (promoted)   -> char number from the low 8 bits (signed)
//   D     double           -> double number
//   F     double (promoted)-> float number
//   I     int              -> int number
//   J     64-bit integer   -> long long number
//   S     int (promoted)   -> long long number
//   V     pointer, ignored -> the null marker
//   Z     int              -> bool number, true when the low 8 bits are not 0
//   [x    HostObject       -> the object, or the null marker for null
//   other nothing taken    -> nothing boxed
// Pass pointers as HostObject, integers as int / long long as listed.
// Extra trailing arguments are ignored.
//
// Ownership: a HostMethod is autoreleased (it lives until the caller's
// autorelease pool drains; never keep one). The arguments array lives for the
// call only; a callee that keeps an element retains it.
#pragma once

#include "foundation/Array.h"
#include "foundation/Object.h"

struct JNIEnv; // never defined: the pointer is always null

using HostObject = foundation::Object*;
// [boxed int code ..., selector string]; null when the target lacks the method.
using HostMethod = foundation::Array*;
using HostMethodArguments = foundation::Array*;

// Null for a null target or name, or when the target does not answer.
HostMethod GetMethod(JNIEnv* env, HostObject target, const char* name, const char* signature);
// Sends the method with the boxed arguments; no call (and null) for a null
// target or method. Answers what the method answers (borrowed).
HostObject CallMethod(JNIEnv* env, HostObject target, HostMethod method, ...);

// Both accept null. Retain answers the object.
HostObject Retain(JNIEnv* env, HostObject object);
void Release(JNIEnv* env, HostObject object);

// The string's UTF-8 bytes, NUL-terminated, valid while the string lives;
// null when the object is not a string.
const char* GetUTF8String(JNIEnv* env, HostObject string);
// Does nothing: the bytes belong to the string object.
void ReleaseUTF8String(JNIEnv* env, HostObject string, const char* bytes);
