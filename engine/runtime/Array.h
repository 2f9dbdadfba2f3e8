// Array: the engine's list, a singly linked chain of untyped pointer-sized
// entries with its length and both ends.
//
// Entries are plain words: callers store pointers, small integers or float
// words. The array owns its nodes and never the entries: freeing or emptying
// it leaves every entry to the caller, who frees what it owns first (walk,
// free each entry, then free the array).
//
// Invariant after every operation: `length` is the number of nodes reachable
// from `head`; `head`, `tail` and `length` are null or zero together; `tail`
// is the last node and its `next` is null.
//
// Indices are unsigned and count from 0; an index out of range makes an
// operation do nothing or answer null (-1 for the index searches). Indexed
// access walks from the head, so it is linear; engine lists are short.
//
// Walking: `for (ArrayIterator i = Array_Iterator(a); ArrayIterator_Continue(i);
// i = ArrayIterator_Next(i)) ... ArrayIterator_GetData(i)`. Removing the
// current node while walking is the caller's fault.
//
// Memory: nodes come from operator new; a failed allocation throws
// std::bad_alloc, which nothing in the engine catches, so running out of
// memory ends the process instead of answering null.
//
// Not synchronised: callers hold the engine lock or own the array alone.
#pragma once

#include <cstdint>

struct ArrayNode {
    void* data;
    ArrayNode* next;
};

struct Array {
    uint32_t length;
    ArrayNode* head;
    ArrayNode* tail;
};

// A cursor on the current node, null past the end.
using ArrayIterator = ArrayNode*;

// Argument record of a search predicate, built anew for each entry.
struct ArrayTestArguments {
    void* data;
    void* context;
};
using ArrayTest = bool (*)(const ArrayTestArguments* arguments);

// Sort comparison of two entries (the words, not the nodes): positive when
// the first must come after the second.
using ArrayCompare = int (*)(void* first, void* second);

Array* Array_Alloc();
// A new array holding source's entries in the same order; source unchanged.
Array* Array_Create(const Array* source);
// Frees the nodes and the record (null does nothing); entries untouched.
void Array_Free(Array* a);
// Frees every node; answers a.
Array* Array_RemoveAll(Array* a);
uint32_t Array_Length(const Array* a);

void Array_AddLast(Array* a, void* data);
void Array_AddFirst(Array* a, void* data);
// The new entry gets this index; index == length appends; beyond does nothing.
void Array_Insert(Array* a, void* data, uint32_t index);
// Unlinks and frees the node at index (the entry is not touched).
void Array_Remove(Array* a, uint32_t index);
// Puts a new node holding data in place of the node at index.
void Array_Replace(Array* a, void* data, uint32_t index);
// Move all of source's nodes, in order, in front of / behind a's; source is
// left empty.
void Array_AddArrayFirst(Array* a, Array* source);
void Array_AddArrayLast(Array* a, Array* source);

void* Array_First(const Array* a);
void* Array_Last(const Array* a);
void* Array_Get(const Array* a, uint32_t index);
// Index of the first entry equal to data (the word is compared), -1 if absent.
int32_t Array_Index(const Array* a, const void* data);

bool Array_Test(const Array* a, ArrayTest predicate, void* context);
int32_t Array_IndexPassingTest(const Array* a, ArrayTest predicate, void* context);
// Clears result, then appends every accepted entry in order; null result
// does nothing.
void Array_DataPassingTest(const Array* a, ArrayTest predicate, void* context, Array* result);

// Stable bottom-up merge sort of the nodes in place; allocates nothing.
void Array_Sort(Array* a, ArrayCompare compare);

// a may be null: the cursor is then null.
ArrayIterator Array_Iterator(const Array* a);
bool ArrayIterator_Continue(ArrayIterator iterator);
void* ArrayIterator_GetData(ArrayIterator iterator);
ArrayIterator ArrayIterator_Next(ArrayIterator iterator);
