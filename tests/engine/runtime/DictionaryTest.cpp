/*
 * Exercises a dictionary kept as an unbalanced binary search tree, with either string or integer
 * keys. Keys and values travel as pointer-sized words, and small helpers turn trees, walks and
 * arrays into text or vectors that can be compared whole. Fixed cases read the nodes from the root
 * down to pin the exact shape, while the random tests run the same operations on a std::map and
 * compare the two. Walks yield keys in descending order and the array collectors in ascending
 * order, so expected lists differ in direction. Each test builds and frees its own dictionary, so
 * no state passes between tests.
 */
#include "runtime/Array.h"
#include "runtime/Dictionary.h"
#include "runtime/String.h"
#include "support/TestSeed.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Integers ride in the pointer itself and nothing is allocated. Zero becomes a null pointer, which
// is also what a lookup answers for an absent key, so the tests store nonzero values.
void* Word(uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

uintptr_t Value(void* word)
{
    return reinterpret_cast<uintptr_t>(word);
}

// The tree's shape as text, key(lesser,greater), "-" for no child: the shape
// is part of what callers observe (it fixes the cost and the reverse lookup's
// order), so tests compare it exactly.
std::string IntShape(const DictionaryNode* node)
{
    if (!node)
        return "-";
    std::string text = std::to_string(Value(node->key));
    // A leaf is written bare, so 50 with only a greater child 70 gives "50(-,70)" rather than
    // "50(-,70(-,-))".
    if (!node->lesser && !node->greater)
        return text;
    return text + "(" + IntShape(node->lesser) + "," + IntShape(node->greater) + ")";
}

// Unlike the integer version, leaves keep their brackets, as in "b(-,-)"; expected strings must be
// written that way.
std::string StringShape(const DictionaryNode* node)
{
    if (!node)
        return "-";
    std::string text = node->key ? static_cast<const char*>(node->key) : "<null>";
    return text + "(" + StringShape(node->lesser) + "," + StringShape(node->greater) + ")";
}

// Insertion order fixes the shape, since nothing rebalances: the first key becomes the root. Every
// value is ten times its key, so a value attached to the wrong key shows up. The caller frees the
// result.
Dictionary* IntDictionary(const std::vector<uintptr_t>& keys)
{
    Dictionary* d = Dictionary_CreateWithIntKeys();
    for (uintptr_t k : keys)
        Dictionary_Set(d, Word(k), Word(k * 10));
    return d;
}

std::vector<uintptr_t> WalkKeys(Dictionary* d)
{
    std::vector<uintptr_t> keys;
    // An empty dictionary gives a null iterator, which ends the loop at once. The walk runs to its
    // end here; one left early goes through DictionaryIterator_Break instead.
    for (DictionaryIterator* w = Dictionary_Iterator(d); DictionaryIterator_Continue(w); w = DictionaryIterator_Next(w))
        keys.push_back(Value(DictionaryIterator_GetKey(w)));
    return keys;
}

std::vector<std::string> ArrayOfTexts(const Array* a)
{
    std::vector<std::string> texts;
    for (ArrayIterator i = Array_Iterator(a); ArrayIterator_Continue(i); i = ArrayIterator_Next(i)) {
        const char* text = static_cast<const char*>(ArrayIterator_GetData(i));
        // Building a std::string from a null pointer is undefined, and the marker also keeps a
        // null key distinct from an empty one.
        texts.push_back(text ? text : "<null>");
    }
    return texts;
}

std::vector<uintptr_t> ArrayOfWords(const Array* a)
{
    std::vector<uintptr_t> words;
    for (ArrayIterator i = Array_Iterator(a); ArrayIterator_Continue(i); i = ArrayIterator_Next(i))
        words.push_back(Value(ArrayIterator_GetData(i)));
    return words;
}

// Every node's key lies strictly between the bounds its ancestors set.
bool IsSearchTree(const DictionaryNode* node, int64_t low, int64_t high, uint32_t* count)
{
    if (!node)
        return true;
    // Adds to the caller's counter, which must start at zero. The total is complete only when the
    // result is true, because a failed check skips the remaining nodes.
    ++*count;
    int64_t key = static_cast<int64_t>(Value(node->key));
    if (key <= low || key >= high)
        return false;
    // Bounds narrow on the way down: under 50, the lesser side is limited to (low, 50). Comparing
    // with the parent alone would accept 60 as the greater child of 30 in that subtree; the
    // inherited bound rejects it.
    return IsSearchTree(node->lesser, low, key, count) && IsSearchTree(node->greater, key, high, count);
}

} // namespace

// A node with at most one child is replaced by that child, or by nothing. With two children, the
// greatest node of the lesser subtree takes its place and that node's own lesser child moves up.
// Removing 50 from 50(30(20,40(35,-)),70) lifts 40 to the root and puts 35 where 40 was, giving
// 40(30(20,35),70).
TEST(Dictionary, RemovalReplacesNodeAsTheTreeRuleSays)
{
    struct Case {
        const char* what;
        std::vector<uintptr_t> inserted;
        uintptr_t removed;
        const char* shape;
    };
    const Case cases[] = {
        {"leaf", {50, 30, 70}, 30, "50(-,70)"},
        {"the only node", {50}, 50, "-"},
        {"only a lesser child", {50, 30, 20}, 30, "50(20,-)"},
        {"only a greater child", {50, 30, 40}, 30, "50(40,-)"},
        {"root with only a greater child", {50, 70, 60}, 50, "70(60,-)"},
        {"two children, lesser child is the greatest", {50, 30, 70, 20, 40}, 30, "50(20(-,40),70)"},
        {"two children, greatest deeper down", {50, 30, 70, 20, 40, 35}, 50, "40(30(20,35),70)"},
        {"two children, greatest has no lesser", {50, 30, 70, 40}, 50, "40(30,70)"},
        {"absent key changes nothing", {50, 30, 70}, 60, "50(30,70)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dictionary* d = IntDictionary(c.inserted);
        void* value = Dictionary_Remove(d, Word(c.removed));
        // Presence decides both expectations below: a removed key answers its value and shortens
        // the dictionary by one, an absent key answers null and leaves the length alone.
        bool present = std::find(c.inserted.begin(), c.inserted.end(), c.removed) != c.inserted.end();
        EXPECT_EQ(Value(value), present ? c.removed * 10 : 0u);
        EXPECT_EQ(IntShape(d->root), c.shape);
        // The list size equals the number of entries only because no case inserts a key twice.
        EXPECT_EQ(Dictionary_Length(d), c.inserted.size() - (present ? 1 : 0));
        Dictionary_Free(d);
    }
}

TEST(Dictionary, StringKeysWalkDescendingAndCollectAscending)
{
    Dictionary* d = Dictionary_CreateWithStringKeys();
    Dictionary_Set(d, "a", Word(1));
    Dictionary_Set(d, "c", Word(3));
    Dictionary_Set(d, "b", Word(2));
    std::vector<std::string> walked;
    for (DictionaryIterator* w = Dictionary_Iterator(d); DictionaryIterator_Continue(w); w = DictionaryIterator_Next(w))
        walked.push_back(static_cast<const char*>(DictionaryIterator_GetKey(w)));
    EXPECT_EQ(walked, (std::vector<std::string>{"c", "b", "a"}));

    Array* result = Array_Alloc();
    Dictionary_AllKeys(d, result);
    EXPECT_EQ(ArrayOfTexts(result), (std::vector<std::string>{"a", "b", "c"}));
    // The same array is reused without clearing it, so the exact comparison also proves that
    // collecting replaces the earlier contents.
    Dictionary_AllData(d, result);
    EXPECT_EQ(ArrayOfWords(result), (std::vector<uintptr_t>{1, 2, 3}));
    EXPECT_EQ(StringShape(d->root), "a(-,c(b(-,-),-))");
    Array_Free(result);
    Dictionary_Free(d);
}

// The order is null, then the empty string, then other text. Null is a usable key of its own, and
// removing it must not be confused with the entry for "".
TEST(Dictionary, NullStringKeyOrdersFirst)
{
    EXPECT_LT(String_Compare(nullptr, ""), 0);
    EXPECT_GT(String_Compare("", nullptr), 0);
    EXPECT_EQ(String_Compare(nullptr, nullptr), 0);
    Dictionary* d = Dictionary_CreateWithStringKeys();
    Dictionary_Set(d, "m", Word(1));
    Dictionary_Set(d, "", Word(2));
    Dictionary_Set(d, nullptr, Word(3));
    Array* keys = Array_Alloc();
    Dictionary_AllKeys(d, keys);
    EXPECT_EQ(ArrayOfTexts(keys), (std::vector<std::string>{"<null>", "", "m"}));
    EXPECT_EQ(Value(Dictionary_Get(d, nullptr)), 3u);
    EXPECT_EQ(Value(Dictionary_Remove(d, nullptr)), 3u);
    EXPECT_FALSE(Dictionary_Contains(d, nullptr));
    Array_Free(keys);
    Dictionary_Free(d);
}

TEST(Dictionary, SetOfPresentKeyKeepsStoredKeyAndAnswersOldValue)
{
    Dictionary* d = Dictionary_CreateWithStringKeys();
    char* first = String_Copy("name");
    EXPECT_EQ(Dictionary_Set(d, first, Word(1)), nullptr);
    String_Free(first); // the dictionary keeps its own copy
    // Remembering the address lets the test tell a kept key from one replaced by an equal copy,
    // which a text comparison could not do.
    void* stored = d->root->key;
    char second[] = "name";
    EXPECT_EQ(Value(Dictionary_Set(d, second, Word(2))), 1u);
    EXPECT_EQ(d->root->key, stored);
    EXPECT_NE(d->root->key, static_cast<void*>(second));
    EXPECT_EQ(Value(Dictionary_Get(d, "name")), 2u);
    EXPECT_EQ(Dictionary_Length(d), 1u);
    Dictionary_Free(d);
}

TEST(Dictionary, IntegerKeysAreNotCopied)
{
    Dictionary* d = Dictionary_CreateWithIntKeys();
    Dictionary_Set(d, Word(7), Word(70));
    EXPECT_EQ(Value(d->root->key), 7u);
    // Wrapping 32-bit comparison: only the low 32 bits decide.
    EXPECT_LT(Int_Compare(Word(1), Word(2)), 0);
    // The wrapped difference is 1, so the first word orders later whether the bits are read as
    // unsigned or as -1 and -2.
    EXPECT_GT(Int_Compare(Word(0xFFFFFFFFu), Word(0xFFFFFFFEu)), 0);
    EXPECT_EQ(Int_Compare(Word(0x100000005ull), Word(5)), 0);
    Dictionary_Free(d);
}

TEST(Dictionary, NullDictionaryAnswersNothing)
{
    EXPECT_EQ(Dictionary_Set(nullptr, Word(1), Word(2)), nullptr);
    EXPECT_EQ(Dictionary_Get(nullptr, Word(1)), nullptr);
    EXPECT_FALSE(Dictionary_Contains(nullptr, Word(1)));
    EXPECT_EQ(Dictionary_Iterator(nullptr), nullptr);
    Dictionary* empty = Dictionary_CreateWithIntKeys();
    // An empty dictionary and a null one answer alike, so callers need no separate check before a
    // walk.
    EXPECT_EQ(Dictionary_Iterator(empty), nullptr);
    EXPECT_EQ(Dictionary_Key(empty, Word(1)), nullptr);
    Dictionary_Free(empty);
}

TEST(Dictionary, ReverseLookupsFollowTheirOrders)
{
    // Shape 50(30(20,40),70(60,-)); values: 20->1, 40->1, 60->1, others 2.
    Dictionary* d = IntDictionary({50, 30, 70, 20, 40, 60});
    // Setting a present key changes its value but not its node, so the shape noted above still
    // holds; it is checked again at the end.
    for (uintptr_t k : {20, 40, 60})
        Dictionary_Set(d, Word(k), Word(1));
    for (uintptr_t k : {50, 30, 70})
        Dictionary_Set(d, Word(k), Word(2));
    // Pre-order node, lesser, greater: 50, 30, 20 ... so 20 is the first "1".
    EXPECT_EQ(Value(Dictionary_Key(d, Word(1))), 20u);
    // The keys 30, 50 and 70 all hold 2. An ascending search would answer 30, so 50 proves that
    // the root is looked at before its lesser side.
    EXPECT_EQ(Value(Dictionary_Key(d, Word(2))), 50u);
    EXPECT_EQ(Dictionary_Key(d, Word(3)), nullptr);
    Array* keys = Array_Alloc();
    // A leftover entry that matches nothing, so its absence below shows that the array is cleared
    // before it is filled. The search without a match must leave it empty too.
    Array_AddLast(keys, Word(999));
    Dictionary_Keys(d, Word(1), keys);
    EXPECT_EQ(ArrayOfWords(keys), (std::vector<uintptr_t>{20, 40, 60}));
    Dictionary_Keys(d, Word(3), keys);
    EXPECT_TRUE(ArrayOfWords(keys).empty());
    EXPECT_EQ(IntShape(d->root), "50(30(20,40),70(60,-))");
    Array_Free(keys);
    Dictionary_Free(d);
}

TEST(Dictionary, RemoveAllClearsTheArrayAndHandsBackEveryValueOnce)
{
    Array* values = Array_Alloc();
    Array_AddLast(values, Word(12345));
    Dictionary* d = Dictionary_CreateWithStringKeys();
    // An empty dictionary still clears the caller's array.
    Dictionary_RemoveAll(d, values);
    EXPECT_EQ(Array_Length(values), 0u);

    // This order builds m(c(a,e(d,-)),x(-,z)), which has leaves, nodes with one child on either
    // side and nodes with two.
    const char* names[] = {"m", "c", "x", "a", "e", "z", "d"};
    for (uintptr_t i = 0; i < 7; ++i)
        Dictionary_Set(d, names[i], Word(i + 1));
    Array_AddLast(values, Word(12345));
    Dictionary_RemoveAll(d, values);
    std::vector<uintptr_t> got = ArrayOfWords(values);
    // Sorting leaves the hand-back order open: the test fixes only that each value comes back
    // exactly once.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<uintptr_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Dictionary_Length(d), 0u);
    EXPECT_EQ(d->root, nullptr);
    // The emptied dictionary must still accept entries.
    Dictionary_Set(d, "again", Word(1));
    EXPECT_EQ(Dictionary_Length(d), 1u);
    Array_Free(values);
    Dictionary_Free(d);
}

namespace {

// The context pointer carries the caller's vector, which records each key as it is tested, so the
// visiting order can be checked apart from the outcome.
bool KeyIsOdd(const DictionaryTestArguments* arguments)
{
    auto* order = static_cast<std::vector<uintptr_t>*>(arguments->context);
    order->push_back(Value(arguments->key));
    return Value(arguments->key) % 2 == 1;
}

} // namespace

TEST(Dictionary, ElementsPassingTestTestsDescendingAndRefillsResult)
{
    Dictionary* d = IntDictionary({4, 2, 6, 1, 3, 5, 7});
    // Starts with unrelated entries; neither 100 nor 200 may remain after the call.
    Dictionary* result = IntDictionary({100, 200});
    std::vector<uintptr_t> order;
    Dictionary_ElementsPassingTest(d, KeyIsOdd, &order, result);
    EXPECT_EQ(order, (std::vector<uintptr_t>{7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(WalkKeys(result), (std::vector<uintptr_t>{7, 5, 3, 1}));
    EXPECT_EQ(Value(Dictionary_Get(result, Word(5))), 50u);
    // Set in descending order, the result is a chain down the lesser side.
    EXPECT_EQ(IntShape(result->root), "7(5(3(1,-),-),-)");
    EXPECT_EQ(IntShape(d->root), "4(2(1,3),6(5,7))");
    Dictionary_Free(result);
    Dictionary_Free(d);
}

TEST(Dictionary, BreakingAWalkLeavesTheTreeIntact)
{
    Dictionary* d = IntDictionary({50, 30, 70, 20, 40, 60, 80, 35, 45, 65});
    const std::string shape = IntShape(d->root);
    // Zero breaks on the first key, 80. Ten steps over ten keys run past 20, the last, so Break is
    // also tried on a finished walk.
    for (size_t stopAfter = 0; stopAfter <= 10; ++stopAfter) {
        SCOPED_TRACE(testing::Message() << "stop after " << stopAfter);
        DictionaryIterator* w = Dictionary_Iterator(d);
        // The null check keeps Next from being called once the walk has ended.
        for (size_t i = 0; i < stopAfter && w; ++i)
            w = DictionaryIterator_Next(w);
        EXPECT_EQ(DictionaryIterator_Break(w), nullptr);
        EXPECT_EQ(IntShape(d->root), shape);
        EXPECT_EQ(WalkKeys(d), (std::vector<uintptr_t>{80, 70, 65, 60, 50, 45, 40, 35, 30, 20}));
    }
    EXPECT_EQ(DictionaryIterator_Break(nullptr), nullptr);
    Dictionary_Free(d);
}

TEST(Dictionary, RandomSetAndRemoveMatchAMapModel)
{
    uint32_t seed = TestSeed_Get();
    std::mt19937 random(seed);
    Dictionary* d = Dictionary_CreateWithStringKeys();
    std::map<std::string, uintptr_t> model;
    Array* collected = Array_Alloc();
    for (int step = 0; step < 4000; ++step) {
        std::string key = "k" + std::to_string(random() % 200);
        // Starting at 1 keeps stored values apart from the zero that stands for an absent key.
        uintptr_t value = static_cast<uintptr_t>(step + 1);
        auto it = model.find(key);
        if (random() % 3) {
            void* old = Dictionary_Set(d, key.c_str(), Word(value));
            // Must come before the model is updated, because the iterator refers to the live entry
            // and would then show the new value.
            EXPECT_EQ(Value(old), it == model.end() ? 0u : it->second);
            model[key] = value;
        } else {
            void* removed = Dictionary_Remove(d, key.c_str());
            EXPECT_EQ(Value(removed), it == model.end() ? 0u : it->second);
            if (it != model.end())
                model.erase(it);
        }
        ASSERT_EQ(Dictionary_Length(d), model.size()) << "step " << step;
        // The full comparison runs at steps 0, 50, 100 and so on; the other steps check only the
        // returned value and the length.
        if (step % 50 != 0)
            continue;
        // Walk order is descending, the collected arrays ascending.
        std::vector<std::string> ascending;
        std::vector<uintptr_t> values;
        // The map sorts keys as text, so "k10" comes before "k2", and the dictionary must order
        // them the same way.
        for (auto& [k, v] : model) {
            ascending.push_back(k);
            values.push_back(v);
        }
        std::vector<std::string> walked;
        for (DictionaryIterator* w = Dictionary_Iterator(d); DictionaryIterator_Continue(w); w = DictionaryIterator_Next(w)) {
            walked.push_back(static_cast<const char*>(DictionaryIterator_GetKey(w)));
            EXPECT_EQ(Value(DictionaryIterator_GetData(w)), model[walked.back()]);
        }
        EXPECT_EQ(walked, std::vector<std::string>(ascending.rbegin(), ascending.rend())) << "step " << step;
        Dictionary_AllKeys(d, collected);
        EXPECT_EQ(ArrayOfTexts(collected), ascending) << "step " << step;
        Dictionary_AllData(d, collected);
        EXPECT_EQ(ArrayOfWords(collected), values) << "step " << step;
        // Probes draw from the same generator as the steps, so changing their number alters every
        // later operation for a given seed.
        for (int probe = 0; probe < 20; ++probe) {
            std::string k = "k" + std::to_string(random() % 200);
            auto m = model.find(k);
            EXPECT_EQ(Dictionary_Contains(d, k.c_str()), m != model.end());
            EXPECT_EQ(Value(Dictionary_Get(d, k.c_str())), m == model.end() ? 0u : m->second);
        }
    }
    Array_Free(collected);
    Dictionary_Free(d);
}

TEST(Dictionary, RandomRemovalsKeepASearchTree)
{
    uint32_t seed = TestSeed_Get();
    std::mt19937 random(seed);
    Dictionary* d = Dictionary_CreateWithIntKeys();
    std::map<uintptr_t, uintptr_t> model;
    for (int step = 0; step < 3000; ++step) {
        // Keys run from 1 to 300, strictly inside the bounds 0 and 1000 given to the tree check,
        // which rejects a key equal to a bound.
        uintptr_t key = 1 + random() % 300;
        if (random() % 2) {
            Dictionary_Set(d, Word(key), Word(key + 1));
            model[key] = key + 1;
        } else {
            Dictionary_Remove(d, Word(key));
            model.erase(key);
        }
        uint32_t count = 0;
        ASSERT_TRUE(IsSearchTree(d->root, 0, 1000, &count)) << "step " << step;
        // Matching counts catch a subtree lost during removal, which would still leave a correctly
        // ordered tree.
        ASSERT_EQ(count, model.size()) << "step " << step;
    }
    std::vector<uintptr_t> expected;
    for (auto it = model.rbegin(); it != model.rend(); ++it)
        expected.push_back(it->first);
    EXPECT_EQ(WalkKeys(d), expected);
    Dictionary_Free(d);
}
