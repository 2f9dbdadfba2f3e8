/*
 * Checks a linked array of pointer-sized entries by what its operations leave in the node chain,
 * head, tail and length. Numbers cast to pointers by Word stand in for real data and come back
 * through Value, so entries can be compared but are not dereferenced. ArrayOf builds an array by
 * appending, Apply runs one chosen operation, and ExpectArray compares the whole record with a
 * plain vector. A table of edge cases and a long random run share that path; the remaining tests
 * cover lookup, copying, iteration, predicate searches and sorting. Every test frees the arrays it
 * allocated.
 */
#include "runtime/Array.h"
#include "support/TestSeed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Turns a number into an entry. Word(0) is the null pointer, which ExpectArray also expects as the
// first and last entry of an empty array, so a stored 0 cannot be told from "no entry" there.
void* Word(uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

uintptr_t Value(void* word)
{
    return reinterpret_cast<uintptr_t>(word);
}

// Checks the chain against the expected entries and the record's invariants:
// length counts the chain, head/tail/length are empty together, tail is the
// last node and ends the chain.
void ExpectArray(const Array* a, const std::vector<uintptr_t>& expected)
{
    std::vector<uintptr_t> chain;
    const ArrayNode* last = nullptr;
    // The walk gives up at two nodes more than expected, so a chain that loops back on itself ends
    // as a mismatch instead of running forever. With two expected entries it stops after four
    // nodes.
    for (const ArrayNode* node = a->head; node && chain.size() <= expected.size() + 1; node = node->next) {
        chain.push_back(Value(node->data));
        last = node;
    }
    EXPECT_EQ(chain, expected);
    EXPECT_EQ(a->length, chain.size());
    // For an empty chain `last` is still null, so this also demands a null tail.
    EXPECT_EQ(a->tail, last);
    // EXPECT failures do not end the function, so the tail must be tested before it is followed.
    if (a->tail) {
        EXPECT_EQ(a->tail->next, nullptr);
    }
    EXPECT_EQ(a->head == nullptr, a->length == 0);
    EXPECT_EQ(a->tail == nullptr, a->length == 0);
    EXPECT_EQ(Value(Array_First(a)), expected.empty() ? 0 : expected.front());
    EXPECT_EQ(Value(Array_Last(a)), expected.empty() ? 0 : expected.back());
}

// The caller owns the result and must pass it to Array_Free. An empty list still gives an
// allocated array, of length 0.
Array* ArrayOf(const std::vector<uintptr_t>& values)
{
    Array* a = Array_Alloc();
    for (uintptr_t v : values)
        Array_AddLast(a, Word(v));
    return a;
}

// The random test casts the numbers 0 to 7 to this type, so a new operation also needs its
// modulus, its model switch and Apply extended.
enum class Op { AddLast, AddFirst, Insert, Remove, Replace, AddArrayFirst, AddArrayLast, RemoveAll };

// One row: apply `op` to an array holding `start` and compare with `expected`. The value handed to
// the operation is 9 in every row, so a 9 in `expected` marks the new entry.
struct EdgeCase {
    const char* what;
    std::vector<uintptr_t> start;
    Op op;
    uint32_t index;
    std::vector<uintptr_t> other; // the source array for the two moves
    std::vector<uintptr_t> expected;
};

// Runs one operation on `a`. Arguments the operation has no use for are ignored: `index` counts
// for insert, remove and replace, `other` for the two moves.
void Apply(Array* a, Op op, uintptr_t value, uint32_t index, Array* other)
{
    switch (op) {
    case Op::AddLast: Array_AddLast(a, Word(value)); break;
    case Op::AddFirst: Array_AddFirst(a, Word(value)); break;
    case Op::Insert: Array_Insert(a, Word(value), index); break;
    case Op::Remove: Array_Remove(a, index); break;
    case Op::Replace: Array_Replace(a, Word(value), index); break;
    case Op::AddArrayFirst: Array_AddArrayFirst(a, other); break;
    case Op::AddArrayLast: Array_AddArrayLast(a, other); break;
    case Op::RemoveAll: Array_RemoveAll(a); break;
    }
}

} // namespace

// Index limits differ by operation: insert accepts an index equal to the length and appends, while
// remove and replace do nothing there. For {1, 2}, index 2 is valid for insert but not for the
// other two.
TEST(Array, EdgeCasesKeepHeadTailAndLength)
{
    const EdgeCase cases[] = {
        {"add last to empty", {}, Op::AddLast, 0, {}, {9}},
        {"add first to empty", {}, Op::AddFirst, 0, {}, {9}},
        {"add first keeps tail", {1, 2}, Op::AddFirst, 0, {}, {9, 1, 2}},
        {"insert at 0", {1, 2}, Op::Insert, 0, {}, {9, 1, 2}},
        {"insert in the middle", {1, 2}, Op::Insert, 1, {}, {1, 9, 2}},
        {"insert at length appends", {1, 2}, Op::Insert, 2, {}, {1, 2, 9}},
        {"insert at length + 1 does nothing", {1, 2}, Op::Insert, 3, {}, {1, 2}},
        {"insert into empty at 0", {}, Op::Insert, 0, {}, {9}},
        {"insert into empty at 1 does nothing", {}, Op::Insert, 1, {}, {}},
        {"remove 0 of two", {1, 2}, Op::Remove, 0, {}, {2}},
        {"remove last of two", {1, 2}, Op::Remove, 1, {}, {1}},
        {"remove the only entry", {1}, Op::Remove, 0, {}, {}},
        {"remove in the middle", {1, 2, 3}, Op::Remove, 1, {}, {1, 3}},
        {"remove at length does nothing", {1, 2}, Op::Remove, 2, {}, {1, 2}},
        {"remove from empty does nothing", {}, Op::Remove, 0, {}, {}},
        {"replace first", {1, 2, 3}, Op::Replace, 0, {}, {9, 2, 3}},
        {"replace last becomes tail", {1, 2, 3}, Op::Replace, 2, {}, {1, 2, 9}},
        {"replace the only entry", {1}, Op::Replace, 0, {}, {9}},
        {"replace at length does nothing", {1, 2}, Op::Replace, 2, {}, {1, 2}},
        {"move first into empty", {}, Op::AddArrayFirst, 0, {4, 5}, {4, 5}},
        {"move first", {1, 2}, Op::AddArrayFirst, 0, {4, 5}, {4, 5, 1, 2}},
        {"move first of empty source", {1, 2}, Op::AddArrayFirst, 0, {}, {1, 2}},
        {"move last into empty", {}, Op::AddArrayLast, 0, {4, 5}, {4, 5}},
        {"move last", {1, 2}, Op::AddArrayLast, 0, {4, 5}, {1, 2, 4, 5}},
        {"move last of empty source", {1, 2}, Op::AddArrayLast, 0, {}, {1, 2}},
        {"remove all", {1, 2, 3}, Op::RemoveAll, 0, {}, {}},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Array* a = ArrayOf(c.start);
        // Built for every row, empty where the row has no source, so it can be freed without
        // looking at the operation.
        Array* other = ArrayOf(c.other);
        Apply(a, c.op, 9, c.index, other);
        ExpectArray(a, c.expected);
        // A move takes the entries out of the source, which must end up as a consistent empty
        // array that can still be freed.
        if (c.op == Op::AddArrayFirst || c.op == Op::AddArrayLast)
            ExpectArray(other, {});
        // Appending afterwards must land behind everything the operation left.
        std::vector<uintptr_t> appended = c.expected;
        appended.push_back(77);
        // An append goes through the tail, so this shows a tail that was left behind. After
        // "remove last of two" the chain has to read 1, 77.
        Array_AddLast(a, Word(77));
        ExpectArray(a, appended);
        Array_Free(other);
        Array_Free(a);
    }
}

// Runs the same operation on the array and on a std::vector and compares the two after each step.
// Values count upwards and are not reused, so an entry that is lost, doubled or misplaced shows up
// by its number.
TEST(Array, RandomOperationsMatchAVectorModel)
{
    uint32_t seed = TestSeed_Get();
    std::mt19937 random(seed);
    Array* a = Array_Alloc();
    std::vector<uintptr_t> model;
    // Starts at 1 so that no entry is null, which would look like the answer of an empty array.
    uintptr_t next = 1;
    for (int step = 0; step < 3000; ++step) {
        Op op = static_cast<Op>(random() % 8);
        // One draw in eight is RemoveAll and one in eight of those is kept, so the array is
        // cleared in about one step of 64.
        if (op == Op::RemoveAll && random() % 8)
            op = Op::AddLast; // keep the array growing most of the time
        // Reaches up to two past the length, so invalid indices come up too. With four entries the
        // range is 0 to 6: insert appends at 4 and must do nothing at 5 and 6.
        uint32_t index = static_cast<uint32_t>(random() % (model.size() + 3));
        std::vector<uintptr_t> otherValues;
        // Zero to three source entries, so moves from an empty source are covered as well.
        for (uint32_t i = random() % 4; i > 0; --i)
            otherValues.push_back(next++);
        Array* other = ArrayOf(otherValues);
        uintptr_t value = next++;
        Apply(a, op, value, index, other);
        switch (op) {
        case Op::AddLast: model.push_back(value); break;
        case Op::AddFirst: model.insert(model.begin(), value); break;
        case Op::Insert:
            // Inclusive, unlike remove and replace below: an index equal to the size means append.
            if (index <= model.size())
                model.insert(model.begin() + index, value);
            break;
        case Op::Remove:
            if (index < model.size())
                model.erase(model.begin() + index);
            break;
        case Op::Replace:
            if (index < model.size())
                model[index] = value;
            break;
        case Op::AddArrayFirst: model.insert(model.begin(), otherValues.begin(), otherValues.end()); break;
        case Op::AddArrayLast: model.insert(model.end(), otherValues.begin(), otherValues.end()); break;
        case Op::RemoveAll: model.clear(); break;
        }
        // Declared after the switch, at loop level, so the trace is still in force when
        // ExpectArray reports.
        SCOPED_TRACE(testing::Message() << "step " << step << " op " << static_cast<int>(op) << " index " << index);
        ExpectArray(a, model);
        // Freed before the check that may leave the loop, so a failing step does not leak it.
        Array_Free(other);
        // Once array and model differ, later steps would just repeat the failure.
        if (testing::Test::HasFailure())
            break;
    }
    Array_Free(a);
}

// The value 5 is stored at positions 0 and 2, so the answer 0 shows that the search stops at the
// first match.
TEST(Array, GetAndIndexAnswerFirstMatchOrMinusOne)
{
    Array* a = ArrayOf({5, 6, 5, 7});
    EXPECT_EQ(Array_Index(a, Word(5)), 0);
    EXPECT_EQ(Array_Index(a, Word(7)), 3);
    EXPECT_EQ(Array_Index(a, Word(8)), -1);
    EXPECT_EQ(Value(Array_Get(a, 2)), 5u);
    // Index 4 equals the length, the first position out of range.
    EXPECT_EQ(Array_Get(a, 4), nullptr);
    Array* empty = Array_Alloc();
    EXPECT_EQ(Array_Index(empty, Word(5)), -1);
    EXPECT_EQ(Array_Get(empty, 0), nullptr);
    EXPECT_EQ(Array_Iterator(empty), nullptr);
    // A null array is accepted and gives the same null iterator as an empty one.
    EXPECT_EQ(Array_Iterator(nullptr), nullptr);
    Array_Free(empty);
    Array_Free(a);
}

TEST(Array, CreateCopiesEntriesAndLeavesSource)
{
    Array* source = ArrayOf({3, 1, 4});
    Array* copy = Array_Create(source);
    ExpectArray(copy, {3, 1, 4});
    ExpectArray(source, {3, 1, 4});
    // Different head nodes mean the two arrays do not share a chain, which is what allows both to
    // be freed below.
    EXPECT_NE(copy->head, source->head);
    Array_Free(copy);
    Array_Free(source);
}

TEST(Array, IteratorWalksHeadToTail)
{
    Array* a = ArrayOf({1, 2, 3});
    std::vector<uintptr_t> seen;
    // Continue is asked before GetData, so the body runs only while the iterator still stands on a
    // node.
    for (ArrayIterator i = Array_Iterator(a); ArrayIterator_Continue(i); i = ArrayIterator_Next(i))
        seen.push_back(Value(ArrayIterator_GetData(i)));
    EXPECT_EQ(seen, (std::vector<uintptr_t>{1, 2, 3}));
    Array_Free(a);
}

namespace {

bool IsEven(const ArrayTestArguments* arguments)
{
    return Value(arguments->data) % 2 == 0;
}

// The threshold travels in the context pointer as a number: Word(5) asks for entries of 5 or more.
bool IsAtLeastContext(const ArrayTestArguments* arguments)
{
    return Value(arguments->data) >= Value(arguments->context);
}

} // namespace

// In {1, 4, 3, 6, 8} the first even entry is 4 at index 1 and the first of at least 5 is 6 at
// index 3. No entry reaches 9, so that search answers false and -1.
TEST(Array, PredicateSearches)
{
    Array* a = ArrayOf({1, 4, 3, 6, 8});
    EXPECT_TRUE(Array_Test(a, IsEven, nullptr));
    EXPECT_EQ(Array_IndexPassingTest(a, IsEven, nullptr), 1);
    EXPECT_EQ(Array_IndexPassingTest(a, IsAtLeastContext, Word(5)), 3);
    EXPECT_FALSE(Array_Test(a, IsAtLeastContext, Word(9)));
    EXPECT_EQ(Array_IndexPassingTest(a, IsAtLeastContext, Word(9)), -1);

    // Starts with unrelated entries to show that a search replaces the result's contents instead
    // of adding to them.
    Array* result = ArrayOf({99, 98});
    Array_DataPassingTest(a, IsEven, nullptr, result);
    ExpectArray(result, {4, 6, 8});
    // Nothing reaches 100, yet the 4, 6 and 8 of the previous search must go.
    Array_DataPassingTest(a, IsAtLeastContext, Word(100), result);
    ExpectArray(result, {});
    Array_DataPassingTest(a, IsEven, nullptr, nullptr); // a null result does nothing
    ExpectArray(a, {1, 4, 3, 6, 8});
    Array_Free(result);
    Array_Free(a);
}

namespace {

// Entries pack a sort key in the high bits and their original position in
// the low 16, so stability is visible.
int CompareHighBits(void* first, void* second)
{
    // Dropping the low 16 bits makes entries with equal keys compare as equal: (2 << 16) | 3 and
    // (2 << 16) | 7 both give 2.
    uintptr_t a = Value(first) >> 16, b = Value(second) >> 16;
    // Compares instead of subtracting, because 1 - 2 would wrap around in an unsigned type.
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

// The lengths take in the empty and single-entry array and neighbours of powers of two, such as 7,
// 8, 9 and 16, 17.
TEST(Array, SortIsStableForEveryLength)
{
    uint32_t seed = TestSeed_Get();
    std::mt19937 random(seed);
    for (uint32_t length : {0u, 1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 16u, 17u, 31u, 64u, 100u, 257u}) {
        SCOPED_TRACE(testing::Message() << "length " << length);
        std::vector<uintptr_t> values;
        // With only five possible keys, any length above five is sure to hold ties. The position
        // stays at or below 256, so it fits the low 16 bits and cannot disturb the key.
        for (uint32_t i = 0; i < length; ++i)
            values.push_back((static_cast<uintptr_t>(random() % 5) << 16) | i);
        Array* a = ArrayOf(values);
        Array_Sort(a, CompareHighBits);
        // The reference also compares keys alone, while ExpectArray compares whole values, so two
        // tied entries in swapped order fail.
        std::stable_sort(values.begin(), values.end(),
                         [](uintptr_t x, uintptr_t y) { return (x >> 16) < (y >> 16); });
        ExpectArray(a, values);
        Array_Free(a);
    }
}

// Sorting moves 3 << 16 from the front to the end, so the tail has to be updated with it. The 0
// appended next is the smallest value but still lands last, as appending does not sort.
TEST(Array, SortedArrayAppendsBehindTheGreatest)
{
    Array* a = ArrayOf({3u << 16, 1u << 16, 2u << 16});
    Array_Sort(a, CompareHighBits);
    EXPECT_EQ(Value(Array_Last(a)), 3u << 16);
    Array_AddLast(a, Word(0));
    ExpectArray(a, {1u << 16, 2u << 16, 3u << 16, 0});
    Array_Free(a);
}
