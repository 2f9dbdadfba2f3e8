/*
 * Tests the basic value and container types: construction, equality, hashing, conversion,
 * ownership and file access. Equality and hashing are tested together because dictionaries find
 * keys by content, so equal keys have to hash alike. Several tests read retain counts to show when
 * a container takes or gives up a reference. Failure is mostly reported by a null Ref or false,
 * and the tests check that a refused call changes nothing.
 */
#include "foundation/Array.h"
#include "foundation/Data.h"
#include "foundation/Date.h"
#include "foundation/Dictionary.h"
#include "foundation/MutableData.h"
#include "foundation/Null.h"
#include "foundation/Number.h"
#include "foundation/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace foundation;

TEST(String, KeepsExactBytesAndEndsWithNul)
{
    // The last two bytes form one UTF-8 character, so the expected length of 5 counts bytes and
    // not characters.
    const char bytes[] = {'a', '\0', 'b', '\xc3', '\xa9'};
    Ref<String> string = String::Make(bytes, sizeof bytes);
    ASSERT_TRUE(string);
    EXPECT_EQ(string->Length(), 5u);
    // memcmp, since a string comparison would stop at the NUL in second place.
    EXPECT_EQ(std::memcmp(string->UTF8String(), bytes, 5), 0);
    EXPECT_EQ(string->UTF8String()[5], '\0');

    // "%p" text plus its NUL: the last character is NUL.
    char text[32];
    // snprintf returns the length without the NUL, so adding 1 makes the NUL part of the string.
    int length = std::snprintf(text, sizeof text, "%p", static_cast<void*>(text));
    Ref<String> withNul = String::Make(text, static_cast<size_t>(length) + 1);
    EXPECT_EQ(withNul->Length(), static_cast<size_t>(length) + 1);
    EXPECT_EQ(withNul->View().back(), '\0');

    // The cast picks the C-string form of Make. Null gives no object, while an empty text gives a
    // real string of length 0.
    EXPECT_FALSE(String::Make(static_cast<const char*>(nullptr)));
    Ref<String> empty = String::Make("");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Length(), 0u);
    EXPECT_STREQ(empty->UTF8String(), "");
}

TEST(String, EqualityIsByteExact)
{
    EXPECT_TRUE(String::Make("Key")->IsEqual(String::Make("Key").Get()));
    EXPECT_FALSE(String::Make("Key")->IsEqual(String::Make("key").Get()));
    // A NUL counts as content, so "a" and "a" followed by a NUL differ in length.
    EXPECT_FALSE(String::Make("a")->IsEqual(String::Make("a\0", 2).Get()));
    EXPECT_FALSE(String::Make("1")->IsEqual(Number::MakeInt(1).Get()));
    EXPECT_EQ(String::Make("abc")->Hash(), String::Make("abc")->Hash());
    // Only the sign is checked, as the size of the result carries no promise here.
    EXPECT_LT(String::Make("abc")->Compare(String::Make("abd").Get()), 0);
    EXPECT_EQ(String::Make("ab")->ByAppending("cd")->View(), "abcd");
}

TEST(String, PathComponentsJoinWithOneSlash)
{
    // Slashes on either side of the joint collapse into one, and a slash at the end of the
    // component is dropped. The root keeps its slash, and an empty side adds none.
    struct Case {
        const char* base;
        const char* component;
        const char* joined;
    } cases[] = {
        {"/a", "b", "/a/b"},
        {"/a/", "b", "/a/b"},
        {"/a", "/b", "/a/b"},
        {"/a//", "b/", "/a/b"},
        {"/", "b", "/b"},
        {"", "b", "b"},
        {"a", "", "a"},
        {"a", "b/c.png", "a/b/c.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " + " + c.component);
        EXPECT_EQ(String::Make(c.base)->ByAppendingPathComponent(c.component)->View(), c.joined);
    }
}

TEST(Number, RemembersItsKind)
{
    // Exactly one of the three flags holds for each kind. Char counts as an integer, but Bool does
    // not, which is how property lists tell true from 1.
    struct Case {
        Ref<Number> number;
        Number::Kind kind;
        bool isBool, isInteger, isReal;
    } cases[] = {
        {Number::MakeChar(-3), Number::Kind::Char, false, true, false},
        {Number::MakeBool(true), Number::Kind::Bool, true, false, false},
        {Number::MakeInt(7), Number::Kind::Int, false, true, false},
        {Number::MakeLongLong(1ll << 40), Number::Kind::LongLong, false, true, false},
        {Number::MakeFloat(0.5f), Number::Kind::Float, false, false, true},
        {Number::MakeDouble(2.25), Number::Kind::Double, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(c.number->GetKind(), c.kind);
        EXPECT_EQ(c.number->IsBool(), c.isBool);
        EXPECT_EQ(c.number->IsInteger(), c.isInteger);
        EXPECT_EQ(c.number->IsReal(), c.isReal);
    }
}

TEST(Number, ConvertsLikeCastsAndSaturatesReals)
{
    EXPECT_EQ(Number::MakeChar(-56)->IntValue(), -56);
    EXPECT_EQ(Number::MakeLongLong(1ll << 40)->LongLongValue(), 1ll << 40);
    // Reals are cut toward zero, so -2.75 gives -2 and not -3.
    EXPECT_EQ(Number::MakeDouble(-2.75)->IntValue(), -2);
    EXPECT_EQ(Number::MakeFloat(0.1f)->FloatValue(), 0.1f);
    // The float nearest to 0.1 is not the double nearest to it, so the expected value is widened
    // from the float as well.
    EXPECT_EQ(Number::MakeFloat(0.1f)->DoubleValue(), static_cast<double>(0.1f));
    // True although the integer value would be 0, so BoolValue must not go through an integer.
    EXPECT_TRUE(Number::MakeDouble(0.25)->BoolValue());
    EXPECT_FALSE(Number::MakeInt(0)->BoolValue());
    // A plain C++ cast of a real that is out of range is undefined. Number answers the nearest
    // limit instead, and 0 for NaN.
    EXPECT_EQ(Number::MakeDouble(1e300)->LongLongValue(), std::numeric_limits<long long>::max());
    EXPECT_EQ(Number::MakeDouble(-1e300)->LongLongValue(), std::numeric_limits<long long>::min());
    EXPECT_EQ(Number::MakeDouble(std::nan(""))->LongLongValue(), 0);
}

TEST(Number, EqualValuesAreEqualAcrossKinds)
{
    EXPECT_TRUE(Number::MakeInt(1)->IsEqual(Number::MakeDouble(1.0).Get()));
    // Numbers that are equal must hash alike whatever their kind, or one could not find a
    // dictionary entry stored under the other.
    EXPECT_EQ(Number::MakeInt(1)->Hash(), Number::MakeDouble(1.0)->Hash());
    EXPECT_TRUE(Number::MakeBool(true)->IsEqual(Number::MakeLongLong(1).Get()));
    EXPECT_FALSE(Number::MakeInt(1)->IsEqual(Number::MakeDouble(1.5).Get()));
    // The largest long long is 2^63 - 1 and turns into 2^63 when converted to double. Comparing
    // both sides as doubles would call them equal, so the comparison has to be exact.
    EXPECT_FALSE(Number::MakeLongLong(std::numeric_limits<long long>::max())
                     ->IsEqual(Number::MakeDouble(9223372036854775808.0).Get()));
    // Cutting 2.5 to an integer would make the two equal, so mixed kinds cannot be ordered as
    // integers.
    EXPECT_LT(Number::MakeInt(2)->Compare(Number::MakeFloat(2.5f).Get()), 0);
}

TEST(Data, CopiesOrBorrowsBytes)
{
    unsigned char bytes[4] = {1, 2, 3, 4};
    Ref<Data> copy = Data::Make(bytes, sizeof bytes);
    Ref<Data> borrowed = Data::MakeNoCopy(bytes, sizeof bytes);
    // Changing the array after both objects exist tells them apart: the copy still holds 1, while
    // the borrowed one shows 9.
    bytes[0] = 9;
    EXPECT_EQ(copy->Bytes()[0], 1);
    // The borrowed object uses the very same memory, so the array has to outlive it.
    EXPECT_EQ(borrowed->Bytes(), bytes);
    EXPECT_EQ(borrowed->Length(), 4u);
    EXPECT_FALSE(copy->IsEqual(borrowed.Get()));
    bytes[0] = 1;
    EXPECT_TRUE(copy->IsEqual(borrowed.Get()));
    // A null pointer is refused when the length claims bytes, but with length 0 it gives a valid
    // empty object.
    EXPECT_FALSE(Data::Make(nullptr, 3));
    Ref<Data> empty = Data::Make(nullptr, 0);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Length(), 0u);
    EXPECT_TRUE(empty->IsEqual(Data::Make("", 0).Get()));
}

TEST(MutableData, GrowsWithZerosAndAppendsItself)
{
    Ref<MutableData> data = MutableData::MakeCopy("ab", 2);
    ASSERT_TRUE(data->SetLength(4));
    // Growing from 2 to 4 bytes fills the new part with zeros and keeps the old one.
    EXPECT_EQ(std::memcmp(data->Bytes(), "ab\0\0", 4), 0);
    // The source lies in the buffer that is about to grow and may move, so its bytes must not be
    // read through the old address afterwards. The result is the 4 old bytes followed by "ab".
    ASSERT_TRUE(data->Append(data->Bytes(), 2)); // part of itself
    EXPECT_EQ(std::memcmp(data->Bytes(), "ab\0\0ab", 6), 0);
    data->MutableBytes()[0] = 'z';
    EXPECT_EQ(data->Bytes()[0], 'z');
    // Null with a length is refused and null with length 0 succeeds; neither changes the 6 bytes.
    EXPECT_FALSE(data->Append(nullptr, 1));
    EXPECT_TRUE(data->Append(nullptr, 0));
    EXPECT_EQ(data->Length(), 6u);
}

TEST(Date, CountsFromBothEpochs)
{
    Ref<Date> date = Date::MakeWithTimeIntervalSinceReferenceDate(10.5);
    // The reference date lies 978307200 seconds after the start of 1970, and 10.5 more gives this
    // value.
    EXPECT_DOUBLE_EQ(date->TimeIntervalSince1970(), 978307210.5);
    EXPECT_DOUBLE_EQ(date->TimeIntervalSinceReferenceDate(), 10.5);
    EXPECT_TRUE(date->IsEqual(Date::MakeWithTimeIntervalSince1970(978307210.5).Get()));
    EXPECT_GT(Date::MakeNow()->TimeIntervalSinceReferenceDate(), 0.0);
    EXPECT_LT(date->Compare(Date::MakeNow().Get()), 0);
}

TEST(Array, RefusesNullAndIndexesOutOfRange)
{
    Ref<Array> array = Array::Make();
    Ref<String> a = String::Make("a");
    Ref<String> b = String::Make("b");
    EXPECT_FALSE(array->AddObject(nullptr));
    EXPECT_TRUE(array->AddObject(a.Get()));
    EXPECT_TRUE(array->InsertObjectAtIndex(b.Get(), 0));
    // The array holds two objects, so 3 would leave a gap and is refused. Index 2, equal to the
    // count, is allowed on the next line and appends.
    EXPECT_FALSE(array->InsertObjectAtIndex(b.Get(), 3));
    EXPECT_TRUE(array->InsertObjectAtIndex(Null::Get(), 2));
    ASSERT_EQ(array->Count(), 3u);
    EXPECT_EQ(array->FirstObject(), b.Get());
    EXPECT_EQ(array->ObjectAtIndex(1), a.Get());
    EXPECT_EQ(array->LastObject(), Null::Get());
    EXPECT_EQ(array->ObjectAtIndex(3), nullptr);
    // The search goes by content: this is a new string and not the object stored at index 1.
    EXPECT_EQ(array->IndexOfObject(String::Make("a").Get()), 1u);
    EXPECT_EQ(array->IndexOfObject(String::Make("c").Get()), Array::NotFound);
    // One reference is held by the local Ref and one by the array; the replacement below gives up
    // the array's.
    EXPECT_EQ(a->RetainCount(), 2);
    EXPECT_TRUE(array->ReplaceObjectAtIndex(1, b.Get()));
    EXPECT_EQ(a->RetainCount(), 1);
    EXPECT_FALSE(array->RemoveObjectAtIndex(3));
    // After the replacement the array is b, b, Null. Removing the first and the last leaves a
    // single b, hence a count of 1 and two references to b.
    EXPECT_TRUE(array->RemoveObjectAtIndex(0));
    EXPECT_TRUE(array->RemoveLastObject());
    EXPECT_EQ(array->Count(), 1u);
    EXPECT_EQ(b->RetainCount(), 2);
    array->RemoveAllObjects();
    EXPECT_FALSE(array->RemoveLastObject());
    EXPECT_EQ(b->RetainCount(), 1);
}

TEST(Dictionary, LooksUpStringKeysExactly)
{
    Ref<Dictionary> dictionary = Dictionary::Make();
    Ref<Number> one = Number::MakeInt(1);
    Ref<Number> two = Number::MakeInt(2);
    EXPECT_TRUE(dictionary->SetObjectForKey(one.Get(), "Key"));
    // Stored through a String key and found below by a C string, so both forms must lead to the
    // same entry.
    EXPECT_TRUE(dictionary->SetObjectForKey(two.Get(), String::Make("key").Get()));
    EXPECT_FALSE(dictionary->SetObjectForKey(nullptr, "x"));
    // The cast picks the overload that takes an object as its key, so this tests a null key and
    // not a null text.
    EXPECT_FALSE(dictionary->SetObjectForKey(one.Get(), static_cast<Object*>(nullptr)));
    EXPECT_EQ(dictionary->Count(), 2u);
    EXPECT_EQ(dictionary->ObjectForKey("Key"), one.Get());
    EXPECT_EQ(dictionary->ObjectForKey(String::Make("Key").Get()), one.Get());
    EXPECT_EQ(dictionary->ObjectForKey("key"), two.Get());
    EXPECT_EQ(dictionary->ObjectForKey("KEY"), nullptr);
    EXPECT_EQ(dictionary->ObjectForKey("Key "), nullptr);

    // Replacing keeps one entry and releases the old value.
    EXPECT_TRUE(dictionary->SetObjectForKey(two.Get(), "Key"));
    EXPECT_EQ(dictionary->Count(), 2u);
    // Only the local Ref is left, so the dictionary has let go of the value it replaced.
    EXPECT_EQ(one->RetainCount(), 1);
    dictionary->RemoveObjectForKey("Key");
    EXPECT_EQ(dictionary->ObjectForKey("Key"), nullptr);
    EXPECT_EQ(dictionary->Count(), 1u);
}

TEST(Dictionary, NumberKeysAreNotStringKeys)
{
    Ref<Dictionary> dictionary = Dictionary::Make();
    Ref<String> screen = String::Make("screen");
    EXPECT_TRUE(dictionary->SetObjectForKey(screen.Get(), Number::MakeInt(1).Get()));
    // The integer key 1 is found by the real 1.0, which works only because equal numbers also hash
    // alike.
    EXPECT_EQ(dictionary->ObjectForKey(Number::MakeDouble(1.0).Get()), screen.Get());
    EXPECT_EQ(dictionary->ObjectForKey("1"), nullptr);
    // The text "1" becomes a second entry beside the number 1, and the Null marker is a value like
    // others here.
    EXPECT_TRUE(dictionary->SetObjectForKey(Null::Get(), "1"));
    EXPECT_EQ(dictionary->Count(), 2u);
}

TEST(Dictionary, CollectsKeysAndValuesAndComparesByContent)
{
    Ref<Dictionary> a = Dictionary::Make();
    Ref<Dictionary> b = Dictionary::Make();
    const char* keys[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        // The first dictionary gets x=0, y=1, z=2 and the second z=2.0, y=1.0, x=0.0. They must be
        // equal although the order of insertion and the number kinds differ.
        a->SetObjectForKey(Number::MakeInt(i).Get(), keys[i]);
        b->SetObjectForKey(Number::MakeDouble(2 - i).Get(), keys[2 - i]);
    }
    EXPECT_TRUE(a->IsEqual(b.Get()));
    Ref<Array> allKeys = a->AllKeys();
    Ref<Array> allValues = a->AllValues();
    ASSERT_EQ(allKeys->Count(), 3u);
    ASSERT_EQ(allValues->Count(), 3u);
    for (const char* key : keys)
        EXPECT_TRUE(allKeys->ContainsObject(String::Make(key).Get())) << key;
    int sum = 0;
    // The checks do not depend on the order of the visits: each key must lead back to its value,
    // and 0 + 1 + 2 = 3 shows that none was skipped.
    a->ForEach([&](Object* key, Object* value) {
        EXPECT_EQ(a->ObjectForKey(key), value);
        sum += As<Number>(value)->IntValue();
    });
    EXPECT_EQ(sum, 3);
    b->SetObjectForKey(Number::MakeInt(5).Get(), "z");
    EXPECT_FALSE(a->IsEqual(b.Get()));
    a->RemoveAllObjects();
    EXPECT_EQ(a->Count(), 0u);
}

TEST(Data, ReadsRegularFilesWholeAndWritesInPlaceOrAtomically)
{
    char pattern[] = "/tmp/penolith-data-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    std::string folder = pattern;
    std::string path = folder + "/file.bin";

    // The length is passed because the first byte is a NUL.
    Ref<Data> contents = Data::Make("\x00\x01\x02zz", 5);
    ASSERT_TRUE(contents->WriteToFile(path.c_str(), false));
    Ref<Data> read = Data::MakeWithContentsOfFile(path.c_str());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->IsEqual(contents.Get()));

    Ref<Data> shorter = Data::Make("ab", 2);
    ASSERT_TRUE(shorter->WriteToFile(path.c_str(), true));
    EXPECT_TRUE(Data::MakeWithContentsOfFile(path.c_str())->IsEqual(shorter.Get()));
    ASSERT_TRUE(contents->WriteToFile(path.c_str(), false)); // in place truncates first
    // Two bytes go over a file of five. Without the cut the last three old bytes would remain
    // behind "ab" and the comparison below would fail.
    ASSERT_TRUE(shorter->WriteToFile(path.c_str(), false));
    EXPECT_TRUE(Data::MakeWithContentsOfFile(path.c_str())->IsEqual(shorter.Get()));

    EXPECT_FALSE(Data::MakeWithContentsOfFile(folder.c_str()));          // a folder
    EXPECT_FALSE(Data::MakeWithContentsOfFile((folder + "/no").c_str())); // missing
    // A named pipe with no writer is refused at once instead of waiting for one
    // (a document package could hold one in place of a file).
    std::string pipe = folder + "/pipe";
    // Opening a pipe for reading normally blocks until a writer appears, so a plain open would
    // hang the test here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(Data::MakeWithContentsOfFile(pipe.c_str()));
    ::unlink(pipe.c_str());
    EXPECT_FALSE(Data::MakeWithContentsOfFile(nullptr));
    EXPECT_FALSE(shorter->WriteToFile((folder + "/no/such/folder").c_str(), true));
    EXPECT_FALSE(shorter->WriteToFile(folder.c_str(), true)); // cannot replace a folder

    // A file whose size the system does not know in advance is read to its end.
    Ref<Data> status = Data::MakeWithContentsOfFile("/proc/self/status");
    ASSERT_TRUE(status);
    // Such a file reports a size of 0, so a reader that trusts the reported size would answer
    // empty data.
    EXPECT_GT(status->Length(), 0u);

    std::remove(path.c_str());
    // rmdir fails on a folder that still holds anything, so a temporary file left over from the
    // atomic write would show here.
    EXPECT_EQ(::rmdir(folder.c_str()), 0); // no side files left behind
}
