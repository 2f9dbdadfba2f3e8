/*
 * Looks up methods on a host object by name and signature, calls them with variadic arguments, and
 * checks how each argument is boxed. GetMethod answers an autoreleased array of type codes with
 * the selector last, so the tests that look methods up open a pool first. CallMethod follows those
 * codes to read its variadic arguments and hands the target one array of boxed values. Recorder
 * keeps that array and Describe turns it into text, so one string comparison covers count, order,
 * kind and value.
 */
#include "runtime/HostBridge.h"

#include "foundation/Array.h"
#include "foundation/AutoreleasePool.h"
#include "foundation/Data.h"
#include "foundation/Null.h"
#include "foundation/Number.h"
#include "foundation/String.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace foundation;

namespace {

// Describes boxed arguments as text: "Int(5) Null Data(3)".
std::string Describe(const Array* arguments)
{
    // An empty array gives an empty string, which stays distinct from the "(no array)" that
    // LastArguments answers when no array was recorded.
    std::string text;
    for (const Ref<Object>& element : *arguments) {
        if (!text.empty())
            text += ' ';
        char value[64];
        if (const Number* number = As<Number>(element.Get())) {
            switch (number->GetKind()) {
            case Number::Kind::Char: std::snprintf(value, sizeof value, "Char(%d)", number->CharValue()); break;
            case Number::Kind::Bool: std::snprintf(value, sizeof value, "Bool(%s)", number->BoolValue() ? "true" : "false"); break;
            case Number::Kind::Int: std::snprintf(value, sizeof value, "Int(%d)", number->IntValue()); break;
            case Number::Kind::LongLong: std::snprintf(value, sizeof value, "LongLong(%lld)", number->LongLongValue()); break;
            // Nine significant digits tell any two floats apart, and seventeen any two doubles, so
            // equal text means equal values.
            case Number::Kind::Float: std::snprintf(value, sizeof value, "Float(%.9g)", number->FloatValue()); break;
            case Number::Kind::Double: std::snprintf(value, sizeof value, "Double(%.17g)", number->DoubleValue()); break;
            }
            text += value;
        } else if (IsNullMarker(element.Get())) {
            text += "Null";
        } else if (const Data* data = As<Data>(element.Get())) {
            std::snprintf(value, sizeof value, "Data(%zu)", data->Length());
            text += value;
        } else {
            // Catches whatever is neither a number, a null marker nor Data, such as the String
            // passed under "[Z" further down.
            text += "Object";
        }
    }
    return text;
}

// A host object that records each call: which selector, and its arguments.
class Recorder : public Object {
    FOUNDATION_CLASS(Recorder)
    struct Call {
        std::string selector;
        // Holds its own reference, since the tests inspect the argument array after CallMethod has
        // returned.
        Ref<Object> argument;
    };
    std::vector<Call> calls;

    void Record(const char* selector, Object* argument) { calls.push_back({selector, RetainRef(argument)}); }
    // Its selector has no colon, yet the method takes an argument: the bridge passes an array here
    // too, an empty one.
    void Nothing(Object* argument) { Record("onNothing", argument); }
    void Layer(Object* argument) { Record("onLayerRawDataReady:", argument); }
    void Preset(Object* argument) { Record("onPresetLoaded:", argument); }
    void Tesselation(Object* argument) { Record("onTesselationNeeded:", argument); }
    void Probe(Object* argument) { Record("probe:", argument); }

    std::string LastArguments() const
    {
        // Only the latest call is examined. No call at all and an argument that is not an Array
        // both end in the same fallback text.
        const Array* arguments = calls.empty() ? nullptr : As<Array>(calls.back().argument.Get());
        return arguments ? Describe(arguments) : "(no array)";
    }
};

} // namespace

const Class* Recorder::StaticClass()
{
    // Built once, on first use. A selector missing from this table is not answered, which the null
    // cases of the lookup test rely on. The strings must agree with those passed to Record,
    // because the tests compare the two.
    static const Class type("Recorder", Object::StaticClass(), {
        Method("onNothing", &Recorder::Nothing),
        Method("onLayerRawDataReady:", &Recorder::Layer),
        Method("onPresetLoaded:", &Recorder::Preset),
        Method("onTesselationNeeded:", &Recorder::Tesselation),
        Method("probe:", &Recorder::Probe),
    });
    return &type;
}

TEST(HostBridge, GetMethodCodesAndSelectorFollowTheSignature)
{
    struct Case {
        const char* name;
        const char* signature;
        // An array type folds into one code, '[' * 256 plus the element letter: "[B" gives 91 *
        // 256 + 66 = 23362, which cannot collide with a single letter.
        std::vector<int> codes;
        const char* selector; // null: the target lacks the method
    } cases[] = {
        {"onNothing", "()V", {}, "onNothing"},
        {"onLayerRawDataReady", "(I[B)V", {'I', '[' * 256 + 'B'}, "onLayerRawDataReady:"},
        {"onPresetLoaded", "(ZFFFIZ)V", {'Z', 'F', 'F', 'F', 'I', 'Z'}, "onPresetLoaded:"},
        {"onTesselationNeeded", "([F)V", {'[' * 256 + 'F'}, "onTesselationNeeded:"},
        {"probe", "(II[B)V", {'I', 'I', '[' * 256 + 'B'}, "probe:"},
        {"probe", "(L)V", {'L'}, "probe:"},
        {"probe", "(I[)V", {'I'}, "probe:"},         // a dangling "[" ends the codes
        {"onNothing", "V", {}, "onNothing"},         // no parenthesis: no codes
        {"onNothing", "(I)V", {'I'}, nullptr},       // "onNothing:" is not answered
        {"probe", "()V", {}, nullptr},               // "probe" without colon is not answered
        {"missing", "(I)V", {'I'}, nullptr},
    };
    AutoreleasePool pool;
    Ref<Recorder> target = MakeRef<Recorder>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.signature);
        // The selector is the name plus one colon if the signature yields any code, however many:
        // "probe" with "(II[B)V" becomes "probe:", while "()V" leaves it bare.
        HostMethod method = GetMethod(nullptr, target.Get(), c.name, c.signature);
        if (!c.selector) {
            EXPECT_EQ(method, nullptr);
            continue;
        }
        ASSERT_NE(method, nullptr);
        // The extra element is the selector, which follows the codes.
        ASSERT_EQ(method->Count(), c.codes.size() + 1);
        for (size_t i = 0; i < c.codes.size(); ++i) {
            const Number* code = As<Number>(method->ObjectAtIndex(i));
            ASSERT_NE(code, nullptr);
            EXPECT_EQ(code->IntValue(), c.codes[i]) << "code " << i;
        }
        const String* selector = As<String>(method->LastObject());
        ASSERT_NE(selector, nullptr);
        EXPECT_STREQ(selector->UTF8String(), c.selector);
    }
    // Looking a method up must not invoke it.
    EXPECT_TRUE(target->calls.empty());
}

TEST(HostBridge, MethodIsAutoreleased)
{
    Ref<Recorder> target = MakeRef<Recorder>();
    AutoreleasePool pool;
    // Counted after the pool opens, so the difference below comes from GetMethod alone.
    size_t before = AutoreleasePool::PendingCount();
    HostMethod method = GetMethod(nullptr, target.Get(), "probe", "(I)V");
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(AutoreleasePool::PendingCount(), before + 1);
    // The single reference is the one the pool will release, so a caller who wants the method
    // beyond the pool has to retain it.
    EXPECT_EQ(method->RetainCount(), 1);
}

TEST(HostBridge, CallMethodBoxesByTheSignature)
{
    AutoreleasePool pool;
    Ref<Recorder> target = MakeRef<Recorder>();
    Ref<Data> bytes = Data::Make("abc", 3);
    auto call = [&](const char* name, const char* signature) {
        HostMethod method = GetMethod(nullptr, target.Get(), name, signature);
        // A non-fatal check, because the fatal ASSERT macros return without a value and cannot be
        // used in a lambda that returns one.
        EXPECT_NE(method, nullptr) << name << signature;
        return method;
    };

    CallMethod(nullptr, target.Get(), call("onNothing", "()V"), 42); // an extra argument is ignored
    ASSERT_EQ(target->calls.size(), 1u);
    EXPECT_EQ(target->calls.back().selector, "onNothing");
    EXPECT_EQ(target->LastArguments(), "");

    // A null object is boxed as a null marker and keeps its place in the array, so later arguments
    // do not shift.
    CallMethod(nullptr, target.Get(), call("onLayerRawDataReady", "(I[B)V"), 5, static_cast<HostObject>(nullptr));
    EXPECT_EQ(target->calls.back().selector, "onLayerRawDataReady:");
    EXPECT_EQ(target->LastArguments(), "Int(5) Null");

    CallMethod(nullptr, target.Get(), call("onLayerRawDataReady", "(I[B)V"), -7, static_cast<HostObject>(bytes.Get()));
    EXPECT_EQ(target->LastArguments(), "Int(-7) Data(3)");
    const Array* arguments = As<Array>(target->calls.back().argument.Get());
    // The very object passed in is placed in the array, not a copy of it.
    EXPECT_EQ(arguments->ObjectAtIndex(1), bytes.Get());

    // Variadic floats travel as doubles and booleans as ints, and the signature alone tells the
    // bridge to narrow them again.
    CallMethod(nullptr, target.Get(), call("onPresetLoaded", "(ZFFFIZ)V"), 1, 0.5, 0.1, -2.0, 9, 0);
    EXPECT_EQ(target->calls.back().selector, "onPresetLoaded:");
    char expected[200];
    // The text for 0.1 is made from 0.1f because narrowing shows at nine digits: it prints
    // 0.100000001.
    std::snprintf(expected, sizeof expected, "Bool(true) Float(0.5) Float(%.9g) Float(-2) Int(9) Bool(false)", 0.1f);
    EXPECT_EQ(target->LastArguments(), expected);
    const Number* tenth = As<Number>(As<Array>(target->calls.back().argument.Get())->ObjectAtIndex(2));
    EXPECT_EQ(tenth->FloatValue(), 0.1f); // the float nearest to 0.1
    EXPECT_TRUE(tenth->IsReal());

    // The length is given explicitly because the literal starts with a NUL byte, where a string
    // length would stop at zero.
    Ref<Data> floats = Data::Make("\0\0\x80?", 4);
    CallMethod(nullptr, target.Get(), call("onTesselationNeeded", "([F)V"), static_cast<HostObject>(floats.Get()));
    EXPECT_EQ(target->LastArguments(), "Data(4)");
    EXPECT_EQ(target->calls.size(), 5u);
}

TEST(HostBridge, CallMethodEdgeCodes)
{
    AutoreleasePool pool;
    Ref<Recorder> target = MakeRef<Recorder>();
    Ref<String> text = String::Make("x");
    auto probe = [&](const char* signature) { return GetMethod(nullptr, target.Get(), "probe", signature); };

    // 256 is 0x100 with low byte 0, and 257 is 0x101 with low byte 1.
    CallMethod(nullptr, target.Get(), probe("(ZZ)V"), 256, 257);
    EXPECT_EQ(target->LastArguments(), "Bool(false) Bool(true)"); // only the low byte counts

    // Both "B" and "C" box as a signed char, so 200 wraps to 200 - 256 = -56.
    CallMethod(nullptr, target.Get(), probe("(BC)V"), 200, 65);
    EXPECT_EQ(target->LastArguments(), "Char(-56) Char(65)");

    // The 5 belongs to "I". Had "L" taken an argument, "I" would have read past the end of the
    // list.
    CallMethod(nullptr, target.Get(), probe("(LI)V"), 5);
    EXPECT_EQ(target->LastArguments(), "Int(5)"); // "L" consumes and boxes nothing

    // The pointer is skipped and a null marker stands in for it although it is not null. The 7
    // behind it shows that reading stayed in step.
    CallMethod(nullptr, target.Get(), probe("(VI)V"), static_cast<void*>(text.Get()), 7);
    EXPECT_EQ(target->LastArguments(), "Null Int(7)"); // "V" consumes one argument

    // "S" boxes as LongLong, and the sign survives the widening.
    short small = -3;
    CallMethod(nullptr, target.Get(), probe("(SI)V"), small, 9); // a short arrives as an int
    EXPECT_EQ(target->LastArguments(), "LongLong(-3) Int(9)");

    // Mixes 64-bit and 32-bit arguments: 1 << 40 would lose its only set bit if read as an int,
    // and the trailing -1 shows that both wide values were consumed whole.
    CallMethod(nullptr, target.Get(), probe("(JDI)V"), static_cast<long long>(1) << 40, 0.25, -1);
    EXPECT_EQ(target->LastArguments(), "LongLong(1099511627776) Double(0.25) Int(-1)");

    // Each array code consumes one object pointer. The element letter is not checked against the
    // object, so a String passes under "[Z".
    CallMethod(nullptr, target.Get(), probe("([Z[I)V"), static_cast<HostObject>(text.Get()), static_cast<HostObject>(nullptr));
    EXPECT_EQ(target->LastArguments(), "Object Null");
    EXPECT_EQ(target->calls.size(), 7u);
}

TEST(HostBridge, MissingMethodOrTargetMakesNoCall)
{
    AutoreleasePool pool;
    Ref<Recorder> target = MakeRef<Recorder>();
    Ref<Recorder> other = MakeRef<Recorder>();
    EXPECT_EQ(GetMethod(nullptr, nullptr, "probe", "(I)V"), nullptr);
    EXPECT_EQ(GetMethod(nullptr, target.Get(), nullptr, "(I)V"), nullptr);
    HostMethod missing = GetMethod(nullptr, target.Get(), "absent", "(I)V");
    EXPECT_EQ(missing, nullptr);
    // A failed lookup can be handed straight to CallMethod, which then answers null and calls
    // nothing.
    EXPECT_EQ(CallMethod(nullptr, target.Get(), missing, 1), nullptr);
    // The method holds codes and a selector but no target, which is why the same one serves
    // several objects below.
    HostMethod method = GetMethod(nullptr, target.Get(), "probe", "(I)V");
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(CallMethod(nullptr, nullptr, method, 1), nullptr);
    EXPECT_TRUE(target->calls.empty());
    // A method found on one object works on another that answers it.
    CallMethod(nullptr, other.Get(), method, 3);
    EXPECT_EQ(other->LastArguments(), "Int(3)");
    // An object that does not answer the selector gets nothing.
    Ref<String> plain = String::Make("plain");
    EXPECT_EQ(CallMethod(nullptr, plain.Get(), method, 3), nullptr);
}

TEST(HostBridge, RetainReleaseAndStrings)
{
    Ref<String> string = String::Make("shaders/brush.fsh");
    // Retain answers its argument and raises the count from 1 to 2. Release then brings it back,
    // leaving the Ref as sole owner.
    EXPECT_EQ(Retain(nullptr, string.Get()), string.Get());
    EXPECT_EQ(string->RetainCount(), 2);
    Release(nullptr, string.Get());
    EXPECT_EQ(string->RetainCount(), 1);
    EXPECT_EQ(Retain(nullptr, nullptr), nullptr);
    Release(nullptr, nullptr);

    const char* bytes = GetUTF8String(nullptr, string.Get());
    EXPECT_STREQ(bytes, "shaders/brush.fsh");
    // Giving the bytes back leaves the string's text intact, as the next read shows.
    ReleaseUTF8String(nullptr, string.Get(), bytes);
    EXPECT_STREQ(GetUTF8String(nullptr, string.Get()), "shaders/brush.fsh");
    EXPECT_EQ(GetUTF8String(nullptr, nullptr), nullptr);
    // An object that is not a String answers null. The temporary number lives until the end of
    // this statement, so the pointer is valid during the call.
    EXPECT_EQ(GetUTF8String(nullptr, Number::MakeInt(1).Get()), nullptr);
}
