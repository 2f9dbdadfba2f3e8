#include "runtime/HostBridge.h"

#include "foundation/Null.h"
#include "foundation/Number.h"
#include "foundation/String.h"

#include <cstdarg>
#include <string>

using foundation::Array;
using foundation::Number;
using foundation::Object;
using foundation::Ref;

namespace {

constexpr int ArrayCode = '[';

// Appends one boxed integer per argument code of the signature; answers how
// many were appended, or -1 when memory ran out.
int AppendArgumentCodes(Array* codes, const char* signature)
{
    if (!signature || signature[0] != '(')
        return 0;
    int count = 0;
    for (const char* scan = signature + 1; *scan && *scan != ')'; ++scan) {
        int code = static_cast<unsigned char>(*scan);
        if (code == ArrayCode) {
            // "[" joins the letter after it; a dangling "[" ends the list.
            if (!scan[1] || scan[1] == ')')
                break;
            ++scan;
            code = ArrayCode * 256 + static_cast<unsigned char>(*scan);
        }
        Ref<Number> boxed = Number::MakeInt(code);
        if (!boxed || !codes->AddObject(boxed.Get()))
            return -1;
        ++count;
    }
    return count;
}

// Boxes the next argument for one code; false when nothing is appended for
// lack of memory.
bool AppendArgument(Array* arguments, int code, va_list* list)
{
    Ref<Object> boxed;
    switch (code) {
    case 'B':
    case 'C':
        boxed = Number::MakeChar(static_cast<signed char>(va_arg(*list, int) & 0xff));
        break;
    case 'D':
        boxed = Number::MakeDouble(va_arg(*list, double));
        break;
    case 'F':
        boxed = Number::MakeFloat(static_cast<float>(va_arg(*list, double)));
        break;
    case 'I':
        boxed = Number::MakeInt(va_arg(*list, int));
        break;
    case 'J':
        boxed = Number::MakeLongLong(va_arg(*list, long long));
        break;
    case 'S':
        // A short arrives promoted to int, not as a 64-bit value.
        boxed = Number::MakeLongLong(va_arg(*list, int));
        break;
    case 'V':
        (void)va_arg(*list, void*);
        boxed = foundation::RetainRef<Object>(foundation::Null::Get());
        break;
    case 'Z':
        boxed = Number::MakeBool((va_arg(*list, int) & 0xff) != 0);
        break;
    case ArrayCode: {
        HostObject object = va_arg(*list, HostObject);
        boxed = foundation::RetainRef<Object>(object ? object : foundation::Null::Get());
        break;
    }
    default:
        return true; // unknown code: takes and boxes nothing
    }
    return boxed && arguments->AddObject(boxed.Get());
}

} // namespace

HostMethod GetMethod(JNIEnv*, HostObject target, const char* name, const char* signature)
{
    if (!target || !name)
        return nullptr;
    Ref<Array> method = Array::Make();
    if (!method)
        return nullptr;
    int codes = AppendArgumentCodes(method.Get(), signature);
    if (codes < 0)
        return nullptr;
    std::string selector(name);
    if (codes > 0)
        selector += ':';
    if (!target->RespondsToSelector(selector))
        return nullptr;
    Ref<foundation::String> selectorName = foundation::String::Make(selector);
    if (!selectorName || !method->AddObject(selectorName.Get()))
        return nullptr;
    return static_cast<HostMethod>(method.Autorelease());
}

HostObject CallMethod(JNIEnv*, HostObject target, HostMethod method, ...)
{
    if (!target || !method || method->Count() == 0)
        return nullptr;
    const foundation::String* selector = foundation::As<foundation::String>(method->LastObject());
    Ref<Array> arguments = Array::Make();
    if (!selector || !arguments)
        return nullptr;

    va_list list;
    va_start(list, method);
    bool boxed = true;
    for (size_t i = 0; boxed && i + 1 < method->Count(); ++i) {
        const Number* element = foundation::As<Number>(method->ObjectAtIndex(i));
        if (!element)
            continue;
        int value = element->IntValue();
        int code = (value >> 8) == ArrayCode ? ArrayCode : (value & 0xff);
        boxed = AppendArgument(arguments.Get(), code, &list);
    }
    va_end(list);
    if (!boxed)
        return nullptr; // out of memory: a call with missing arguments would mislead the callee

    // Keep the selector text alive even if the callee drops the method.
    Ref<foundation::String> keptSelector = foundation::RetainRef(const_cast<foundation::String*>(selector));
    return target->PerformSelector(keptSelector->View(), arguments.Get());
}

HostObject Retain(JNIEnv*, HostObject object)
{
    if (object)
        object->Retain();
    return object;
}

void Release(JNIEnv*, HostObject object)
{
    if (object)
        object->Release();
}

const char* GetUTF8String(JNIEnv*, HostObject string)
{
    const foundation::String* text = foundation::As<foundation::String>(string);
    return text ? text->UTF8String() : nullptr;
}

void ReleaseUTF8String(JNIEnv*, HostObject, const char*)
{
}
