// Dictionary: the engine's ordered map over an unbalanced binary search tree.
//
// Keys and values are untyped pointer-sized words. A dictionary made with a
// key-copy function stores a copy of every new key and frees it through its
// key-free function when the entry goes; otherwise it stores the given word
// itself. Values are never owned, copied or interpreted: emptying or freeing a
// dictionary leaves them to the caller (`Dictionary_RemoveAll` hands them
// back in an array for that purpose).
//
// Ordering is the compare function's: compare(stored, given) is negative when
// the stored key orders before the given one. The tree is never rebalanced;
// its shape follows the order of insertion. `Dictionary_Set` on a present key
// replaces the value and keeps the stored key (the given key is not kept).
//
// Orders callers see:
//  - a walk (`Dictionary_Iterator`, `DictionaryIterator_Next`) delivers the
//    entries in descending key order, as does `Dictionary_ElementsPassingTest`;
//  - `Dictionary_AllKeys`, `Dictionary_AllData` and `Dictionary_Keys` answer
//    ascending key order.
// A walk threads temporary back-links through the tree, so while it runs the
// dictionary must not be changed, freed or walked again. A walk ends when
// `DictionaryIterator_Next` answers null, or early through
// `DictionaryIterator_Break`; either way the tree is as it was and the walk
// record is freed. A walk simply dropped leaves the tree corrupted.
//
// Two key kinds are ready-made: string keys (copied with `String_Copy`, freed
// with `String_Free`, ordered by `String_Compare`, null first) and integer
// keys (the word itself, not copied, ordered by `Int_Compare`).
//
// Memory: nodes, walks and key copies come from operator new; a failed
// allocation throws std::bad_alloc and ends the process.
//
// Not synchronised: callers hold the engine lock or own the dictionary alone.
#pragma once

#include <cstdint>

struct Array;

using DictionaryKeyCopy = void* (*)(const void* key);
using DictionaryKeyFree = void (*)(void* key);
using DictionaryCompare = int32_t (*)(const void* storedKey, const void* givenKey);

struct DictionaryNode {
    void* key;
    void* data;
    DictionaryNode* greater;
    DictionaryNode* lesser;
};

struct Dictionary {
    uint32_t length;
    DictionaryKeyCopy keyCopy;
    DictionaryKeyFree keyFree;
    DictionaryCompare compare;
    DictionaryNode* root;
};

// One walk; allocated by Dictionary_Iterator, freed when the walk ends.
struct DictionaryIterator {
    void* key;
    void* data;
    DictionaryNode* current;
};

// Argument record of a search predicate, built anew for each entry.
struct DictionaryTestArguments {
    void* key;
    void* data;
    void* context;
};
using DictionaryTest = bool (*)(const DictionaryTestArguments* arguments);

// keyCopy and keyFree may be null; compare may not.
Dictionary* Dictionary_Create(DictionaryKeyCopy keyCopy, DictionaryKeyFree keyFree, DictionaryCompare compare);
Dictionary* Dictionary_CreateWithStringKeys();
Dictionary* Dictionary_CreateWithIntKeys();
// Low 32 bits of the stored key minus those of the given key, as a wrapping
// signed 32-bit result (integer keys are expected within 2^31 of each other).
int32_t Int_Compare(const void* storedKey, const void* givenKey);

// Removes every entry (stored keys freed), then the record; null does nothing.
void Dictionary_Free(Dictionary* d);
// Clears values (when given), then removes every entry, appending each value
// to values in no promised order for the caller to release.
void Dictionary_RemoveAll(Dictionary* d, Array* values);
uint32_t Dictionary_Length(const Dictionary* d);

// Answers the replaced value, or null for a new key or a null d.
void* Dictionary_Set(Dictionary* d, const void* key, void* value);
// Null when absent or d is null.
void* Dictionary_Get(const Dictionary* d, const void* key);
bool Dictionary_Contains(const Dictionary* d, const void* key);
// Removes the entry (stored key freed) and answers its value; null if absent.
void* Dictionary_Remove(Dictionary* d, const void* key);

// The stored key of the first entry holding value in the order node, lesser
// subtree, greater subtree; null when none.
void* Dictionary_Key(const Dictionary* d, const void* value);
// Each of these clears result, then fills it in ascending key order; a null
// result does nothing. Keys are the dictionary's stored keys (borrowed).
void Dictionary_Keys(Dictionary* d, const void* value, Array* result);
void Dictionary_AllKeys(Dictionary* d, Array* result);
void Dictionary_AllData(Dictionary* d, Array* result);
// Empties result, then sets into it (under result's key rules) every entry of
// d the predicate accepts, testing in descending key order. result must not
// be d; a null result does nothing.
void Dictionary_ElementsPassingTest(Dictionary* d, DictionaryTest predicate, void* context, Dictionary* result);

// A walk on the greatest entry, or null when d is null or empty.
DictionaryIterator* Dictionary_Iterator(Dictionary* d);
bool DictionaryIterator_Continue(const DictionaryIterator* walk);
void* DictionaryIterator_GetKey(const DictionaryIterator* walk);
void* DictionaryIterator_GetData(const DictionaryIterator* walk);
// The walk on the next entry, or null after the last (the walk is then freed).
DictionaryIterator* DictionaryIterator_Next(DictionaryIterator* walk);
// Runs the walk to its end, restoring the tree and freeing the walk; answers
// null. Null does nothing.
DictionaryIterator* DictionaryIterator_Break(DictionaryIterator* walk);
