/*
 * Maps keys to values in a binary search tree that is not rebalanced, ordered by a compare
 * callback. Lookup, insertion and removal share Descend, which finds both a node and the link
 * leading to it. Ordered listings and iterators share NextDescending, which temporarily threads
 * the tree, so the dictionary must not be searched or changed until such a walk has ended. Keys
 * are copied and freed through optional callbacks, while values are stored as plain pointers and
 * never freed here.
 */
#include "runtime/Dictionary.h"

#include "runtime/Array.h"
#include "runtime/String.h"

namespace {

void* StringKeyCopy(const void* key)
{
    return String_Copy(static_cast<const char*>(key));
}

void StringKeyFree(void* key)
{
    String_Free(static_cast<char*>(key));
}

int32_t StringKeyCompare(const void* storedKey, const void* givenKey)
{
    return String_Compare(static_cast<const char*>(storedKey), static_cast<const char*>(givenKey));
}

// Where a descent for key ends: the matching node (or null) and the link that
// holds it (the root link or a side of the last parent), so callers can hang
// a new node there or replace the found one.
struct Descent {
    DictionaryNode* node;
    DictionaryNode** link;
};

// A negative comparison means the stored key is below the given one, so the descent goes to the
// greater side. For an absent key the link ends at the null slot where that key belongs. The
// const_cast lets read-only lookups share the code; they do not write through the link.
Descent Descend(const Dictionary* d, const void* key)
{
    DictionaryNode** link = const_cast<DictionaryNode**>(&d->root);
    DictionaryNode* node = d->root;
    while (node) {
        int32_t order = d->compare(node->key, key);
        if (order == 0)
            break;
        link = order < 0 ? &node->greater : &node->lesser;
        node = *link;
    }
    return Descent{node, link};
}

// One step of the threaded in-order walk, greater side first (Morris
// traversal): answers the next node in descending order, or null at the end.
// Back-links made on the way down are removed on the way up, so a walk run to
// its end leaves the tree as it found it.
DictionaryNode* NextDescending(DictionaryNode** current)
{
    while (*current) {
        DictionaryNode* node = *current;
        // With nothing greater left, this node is next. Its lesser link may be a real child or a
        // back-link to an ancestor, and both are the right place to continue.
        if (!node->greater) {
            *current = node->lesser;
            return node;
        }
        // Finds the smallest key of the greater subtree, the node visited just before this one. A
        // null lesser link there means a first arrival: link back and go down. A link to this node
        // means that subtree is done: unlink and answer the node. For 2 with children 1 and 3, 3
        // is linked to 2, then 3, 2 and 1 come out.
        DictionaryNode* before = node->greater;
        while (before->lesser && before->lesser != node)
            before = before->lesser;
        if (!before->lesser) {
            before->lesser = node;
            *current = node->greater;
            continue;
        }
        before->lesser = nullptr;
        *current = node->lesser;
        return node;
    }
    return nullptr;
}

enum class Collect { Keys, Data };

// Prepends, walking in descending order, so result comes out ascending.
void CollectAscending(Dictionary* d, Array* result, Collect what, bool onlyValue, const void* value)
{
    if (!result)
        return;
    Array_RemoveAll(result);
    DictionaryNode* current = d->root;
    // The loop has no early exit, because stopping halfway would leave back-links in the tree. The
    // array receives the stored key pointers, not copies, so they die with their entries.
    while (DictionaryNode* node = NextDescending(&current)) {
        if (onlyValue && node->data != value)
            continue;
        Array_AddFirst(result, what == Collect::Keys ? node->key : node->data);
    }
}

void FreeNode(const Dictionary* d, DictionaryNode* node)
{
    if (d->keyFree)
        d->keyFree(node->key);
    delete node;
}

} // namespace

Dictionary* Dictionary_Create(DictionaryKeyCopy keyCopy, DictionaryKeyFree keyFree, DictionaryCompare compare)
{
    return new Dictionary{0, keyCopy, keyFree, compare, nullptr};
}

Dictionary* Dictionary_CreateWithStringKeys()
{
    return Dictionary_Create(StringKeyCopy, StringKeyFree, StringKeyCompare);
}

Dictionary* Dictionary_CreateWithIntKeys()
{
    return Dictionary_Create(nullptr, nullptr, Int_Compare);
}

// Integer keys are held in the pointer value itself, and their low 32 bits are compared. Unsigned
// subtraction wraps without undefined behaviour: stored 5 against given 9 wraps to a value that
// reads as -4, so the search moves to the greater side.
int32_t Int_Compare(const void* storedKey, const void* givenKey)
{
    uint32_t stored = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(storedKey));
    uint32_t given = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(givenKey));
    return static_cast<int32_t>(stored - given);
}

void Dictionary_Free(Dictionary* d)
{
    if (!d)
        return;
    Dictionary_RemoveAll(d, nullptr);
    delete d;
}

void Dictionary_RemoveAll(Dictionary* d, Array* values)
{
    // The caller's array is cleared even when there is nothing to remove, so
    // it never hands back values from an earlier use.
    if (values)
        Array_RemoveAll(values);
    if (!d->root)
        return;
    // The tree is detached first, so the dictionary is already empty and consistent while its
    // nodes are being freed.
    DictionaryNode* root = d->root;
    d->root = nullptr;
    d->length = 0;
    Array* stack = Array_Alloc();
    Array_AddFirst(stack, root);
    while (Array_Length(stack) > 0) {
        DictionaryNode* node = static_cast<DictionaryNode*>(Array_Get(stack, 0));
        Array_Remove(stack, 0);
        // The children are stacked before the node is freed, since its links are gone afterwards.
        // The explicit stack spares recursion, which could run deep in a lopsided tree. Values
        // come out in no key order: 2 with children 1 and 3 yields the values of 3, 1, 2.
        if (node->greater)
            Array_AddFirst(stack, node->greater);
        if (node->lesser)
            Array_AddFirst(stack, node->lesser);
        if (values)
            Array_AddFirst(values, node->data);
        FreeNode(d, node);
    }
    Array_Free(stack);
}

uint32_t Dictionary_Length(const Dictionary* d)
{
    return d->length;
}

void* Dictionary_Set(Dictionary* d, const void* key, void* value)
{
    if (!d)
        return nullptr;
    Descent found = Descend(d, key);
    // An existing entry keeps its stored key, and the given key is not copied. The old value goes
    // back to the caller, who may have to release it; null means a new entry or an old value of
    // null.
    if (found.node) {
        void* old = found.node->data;
        found.node->data = value;
        return old;
    }
    void* stored = d->keyCopy ? d->keyCopy(key) : const_cast<void*>(key);
    *found.link = new DictionaryNode{stored, value, nullptr, nullptr};
    ++d->length;
    return nullptr;
}

void* Dictionary_Get(const Dictionary* d, const void* key)
{
    if (!d)
        return nullptr;
    DictionaryNode* node = Descend(d, key).node;
    // A stored null looks the same as a missing key here; Dictionary_Contains tells them apart.
    return node ? node->data : nullptr;
}

bool Dictionary_Contains(const Dictionary* d, const void* key)
{
    return d && Descend(d, key).node != nullptr;
}

void* Dictionary_Remove(Dictionary* d, const void* key)
{
    Descent found = Descend(d, key);
    DictionaryNode* removed = found.node;
    if (!removed)
        return nullptr;
    DictionaryNode* replacement;
    if (!removed->greater) {
        replacement = removed->lesser;
    } else if (!removed->lesser) {
        replacement = removed->greater;
    } else {
        // The greatest key of the lesser subtree takes the removed node's place.
        DictionaryNode* parent = nullptr;
        replacement = removed->lesser;
        while (replacement->greater) {
            parent = replacement;
            replacement = replacement->greater;
        }
        // Take 5 with children 2 and 7, where 2 has 1 and 4, and 4 has 3 on its lesser side. 4
        // replaces 5, 2 adopts 3 as its greater child, and 4 takes over 2 and 7. Without a parent
        // the replacement is the direct lesser child and keeps its own lesser subtree.
        if (parent) {
            parent->greater = replacement->lesser;
            replacement->lesser = removed->lesser;
        }
        replacement->greater = removed->greater;
    }
    *found.link = replacement;
    --d->length;
    // The value is read before FreeNode deletes the node.
    void* value = removed->data;
    FreeNode(d, removed);
    return value;
}

// Searches by value, so it may visit the whole tree. It uses a stack instead of the threaded walk
// because it stops at the first match. With several matches the answer is the first one met, not
// the smallest key; with integer keys, key 0 also reads as null.
void* Dictionary_Key(const Dictionary* d, const void* value)
{
    if (!d->root)
        return nullptr;
    void* key = nullptr;
    Array* stack = Array_Alloc();
    Array_AddFirst(stack, d->root);
    while (Array_Length(stack) > 0) {
        DictionaryNode* node = static_cast<DictionaryNode*>(Array_Get(stack, 0));
        Array_Remove(stack, 0);
        if (node->data == value) {
            key = node->key;
            break;
        }
        if (node->greater)
            Array_AddFirst(stack, node->greater);
        if (node->lesser)
            Array_AddFirst(stack, node->lesser);
    }
    Array_Free(stack);
    return key;
}

void Dictionary_Keys(Dictionary* d, const void* value, Array* result)
{
    CollectAscending(d, result, Collect::Keys, true, value);
}

void Dictionary_AllKeys(Dictionary* d, Array* result)
{
    CollectAscending(d, result, Collect::Keys, false, nullptr);
}

void Dictionary_AllData(Dictionary* d, Array* result)
{
    CollectAscending(d, result, Collect::Data, false, nullptr);
}

void Dictionary_ElementsPassingTest(Dictionary* d, DictionaryTest predicate, void* context, Dictionary* result)
{
    // Using the source as the result would empty it before it is read.
    if (!result || result == d)
        return;
    Dictionary_RemoveAll(result, nullptr);
    DictionaryNode* current = d->root;
    while (DictionaryNode* node = NextDescending(&current)) {
        DictionaryTestArguments arguments = {node->key, node->data, context};
        // The predicate runs in the middle of a threaded walk, so it must not use d. Accepted
        // entries are stored under the result's own copy and compare callbacks.
        if (predicate(&arguments))
            Dictionary_Set(result, node->key, node->data);
    }
}

// The first entry is loaded already, so callers read before they advance. Entries come in
// descending key order, and null stands for an empty dictionary.
DictionaryIterator* Dictionary_Iterator(Dictionary* d)
{
    if (!d || !d->root)
        return nullptr;
    DictionaryIterator* walk = new DictionaryIterator{nullptr, nullptr, d->root};
    return DictionaryIterator_Next(walk);
}

bool DictionaryIterator_Continue(const DictionaryIterator* walk)
{
    return walk != nullptr;
}

void* DictionaryIterator_GetKey(const DictionaryIterator* walk)
{
    return walk->key;
}

void* DictionaryIterator_GetData(const DictionaryIterator* walk)
{
    return walk->data;
}

// Frees the iterator when the walk ends, so callers must continue with the returned pointer and
// drop the old one.
DictionaryIterator* DictionaryIterator_Next(DictionaryIterator* walk)
{
    DictionaryNode* node = NextDescending(&walk->current);
    if (!node) {
        delete walk;
        return nullptr;
    }
    walk->key = node->key;
    walk->data = node->data;
    return walk;
}

// Leaving a loop early must go through here: running the walk to its end removes the remaining
// back-links and frees the iterator.
DictionaryIterator* DictionaryIterator_Break(DictionaryIterator* walk)
{
    while (walk)
        walk = DictionaryIterator_Next(walk);
    return nullptr;
}
