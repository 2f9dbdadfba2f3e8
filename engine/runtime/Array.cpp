/*
 * Implements the list as a chain of nodes whose head, tail and length are kept in step by each
 * operation that changes it. Adding at either end and joining two arrays only relink the ends, so
 * their cost does not grow with the length. Indexed work walks from the head through one helper
 * that can also yield the node before, which a singly linked chain needs for unlinking. Sorting
 * relinks the existing nodes and then sets both ends anew.
 */
#include "runtime/Array.h"

namespace {

ArrayNode* NewNode(void* data, ArrayNode* next)
{
    return new ArrayNode{data, next};
}

// The node at index, with the node before it (null for index 0); answers
// null when the index is at or beyond the length.
ArrayNode* NodeAt(const Array* a, uint32_t index, ArrayNode** previous)
{
    ArrayNode* before = nullptr;
    ArrayNode* node = a->head;
    for (uint32_t i = 0; node && i < index; ++i) {
        before = node;
        node = node->next;
    }
    if (previous)
        *previous = before;
    return node;
}

// Bottom-up merge sort of a node chain; answers the new first node and
// stores the new last node. Ties keep the earlier node first.
ArrayNode* ArrayNode_Sort(ArrayNode* list, ArrayCompare compare, ArrayNode** last)
{
    ArrayNode* tail = nullptr;
    // Each pass merges neighbouring runs of runLength nodes, then the length doubles. For 3, 1, 2
    // the first pass merges 3 with 1 and passes 2 through, giving 1, 3, 2; the second merges 1, 3
    // with 2 into 1, 2, 3. That pass needed a single merge, which ends the loop.
    for (uint32_t runLength = 1;; runLength *= 2) {
        ArrayNode* first = list;
        list = nullptr;
        tail = nullptr;
        uint32_t merges = 0;
        while (first) {
            ++merges;
            ArrayNode* second = first;
            uint32_t firstSize = 0;
            // Moves second up to runLength nodes past first and counts them, since the last run
            // may be short.
            for (uint32_t i = 0; i < runLength && second; ++i) {
                ++firstSize;
                second = second->next;
            }
            uint32_t secondSize = runLength;
            while (firstSize > 0 || (secondSize > 0 && second)) {
                ArrayNode* taken;
                if (firstSize == 0) {
                    taken = second;
                    second = second->next;
                    --secondSize;
                } else if (secondSize == 0 || !second) {
                    taken = first;
                    first = first->next;
                    --firstSize;
                } else if (compare(first->data, second->data) > 0) {
                    // Only a strictly positive comparison takes from the second run, which keeps
                    // equal entries in their order.
                    taken = second;
                    second = second->next;
                    --secondSize;
                } else {
                    taken = first;
                    first = first->next;
                    --firstSize;
                }
                if (tail)
                    tail->next = taken;
                else
                    list = taken;
                tail = taken;
            }
            first = second;
        }
        // The last node taken may still point at a node that now stands before it, so the chain is
        // closed here.
        if (tail)
            tail->next = nullptr;
        if (merges <= 1) {
            *last = tail;
            return list;
        }
    }
}

} // namespace

Array* Array_Alloc()
{
    return new Array{0, nullptr, nullptr};
}

Array* Array_Create(const Array* source)
{
    Array* a = Array_Alloc();
    for (ArrayNode* node = source ? source->head : nullptr; node; node = node->next)
        Array_AddLast(a, node->data);
    return a;
}

void Array_Free(Array* a)
{
    if (!a)
        return;
    Array_RemoveAll(a);
    delete a;
}

Array* Array_RemoveAll(Array* a)
{
    ArrayNode* node = a->head;
    while (node) {
        ArrayNode* next = node->next;
        delete node;
        node = next;
    }
    a->head = nullptr;
    a->tail = nullptr;
    a->length = 0;
    return a;
}

uint32_t Array_Length(const Array* a)
{
    return a->length;
}

void Array_AddLast(Array* a, void* data)
{
    ArrayNode* node = NewNode(data, nullptr);
    if (a->tail)
        a->tail->next = node;
    else
        a->head = node;
    a->tail = node;
    ++a->length;
}

void Array_AddFirst(Array* a, void* data)
{
    a->head = NewNode(data, a->head);
    // In an empty array the new node is the last as well as the first.
    if (!a->tail)
        a->tail = a->head;
    ++a->length;
}

void Array_Insert(Array* a, void* data, uint32_t index)
{
    if (index > a->length)
        return;
    if (index == 0) {
        Array_AddFirst(a, data);
        return;
    }
    if (index == a->length) {
        Array_AddLast(a, data);
        return;
    }
    // Both ends are handled above, so index lies between 1 and length - 1 and previous cannot be
    // null.
    ArrayNode* previous = nullptr;
    ArrayNode* node = NodeAt(a, index, &previous);
    previous->next = NewNode(data, node);
    ++a->length;
}

void Array_Remove(Array* a, uint32_t index)
{
    ArrayNode* previous = nullptr;
    ArrayNode* node = NodeAt(a, index, &previous);
    if (!node)
        return;
    if (previous)
        previous->next = node->next;
    else
        a->head = node->next;
    // Removing the last node makes the one before it the tail; for a single node that is null,
    // matching the head.
    if (a->tail == node)
        a->tail = previous;
    delete node;
    --a->length;
}

void Array_Replace(Array* a, void* data, uint32_t index)
{
    ArrayNode* previous = nullptr;
    ArrayNode* node = NodeAt(a, index, &previous);
    if (!node)
        return;
    // The new node takes over the link before the old one is freed; the length does not change.
    ArrayNode* replacement = NewNode(data, node->next);
    if (previous)
        previous->next = replacement;
    else
        a->head = replacement;
    if (a->tail == node)
        a->tail = replacement;
    delete node;
}

void Array_AddArrayFirst(Array* a, Array* source)
{
    // Joining an array to itself would close its chain into a ring, so that case is left alone, as
    // is an empty source.
    if (!source->head || source == a)
        return;
    source->tail->next = a->head;
    a->head = source->head;
    if (!a->tail)
        a->tail = source->tail;
    a->length += source->length;
    // The nodes now belong to a; source must let go of them, or freeing both arrays would delete
    // them twice.
    source->head = nullptr;
    source->tail = nullptr;
    source->length = 0;
}

void Array_AddArrayLast(Array* a, Array* source)
{
    if (!source->head || source == a)
        return;
    if (a->tail)
        a->tail->next = source->head;
    else
        a->head = source->head;
    a->tail = source->tail;
    a->length += source->length;
    source->head = nullptr;
    source->tail = nullptr;
    source->length = 0;
}

void* Array_First(const Array* a)
{
    return a->head ? a->head->data : nullptr;
}

void* Array_Last(const Array* a)
{
    return a->tail ? a->tail->data : nullptr;
}

void* Array_Get(const Array* a, uint32_t index)
{
    ArrayNode* node = NodeAt(a, index, nullptr);
    // A stored null looks the same as an index out of range; compare with Array_Length to tell
    // them apart.
    return node ? node->data : nullptr;
}

int32_t Array_Index(const Array* a, const void* data)
{
    int32_t index = 0;
    for (ArrayNode* node = a->head; node; node = node->next, ++index) {
        if (node->data == data)
            return index;
    }
    return -1;
}

int32_t Array_IndexPassingTest(const Array* a, ArrayTest predicate, void* context)
{
    int32_t index = 0;
    for (ArrayNode* node = a->head; node; node = node->next, ++index) {
        ArrayTestArguments arguments = {node->data, context};
        // The search stops at the first accepted entry, so the predicate is not called for later
        // ones.
        if (predicate(&arguments))
            return index;
    }
    return -1;
}

bool Array_Test(const Array* a, ArrayTest predicate, void* context)
{
    return Array_IndexPassingTest(a, predicate, context) >= 0;
}

void Array_DataPassingTest(const Array* a, ArrayTest predicate, void* context, Array* result)
{
    if (!result)
        return;
    // Emptied before the walk starts, so result must be a different array from the one searched.
    Array_RemoveAll(result);
    for (ArrayNode* node = a->head; node; node = node->next) {
        ArrayTestArguments arguments = {node->data, context};
        if (predicate(&arguments))
            Array_AddLast(result, node->data);
    }
}

void Array_Sort(Array* a, ArrayCompare compare)
{
    if (!a->head)
        return;
    ArrayNode* last = nullptr;
    // Sorting can change which node is first and which is last, so both ends are replaced.
    a->head = ArrayNode_Sort(a->head, compare, &last);
    a->tail = last;
}

ArrayIterator Array_Iterator(const Array* a)
{
    return a ? a->head : nullptr;
}

bool ArrayIterator_Continue(ArrayIterator iterator)
{
    return iterator != nullptr;
}

void* ArrayIterator_GetData(ArrayIterator iterator)
{
    return iterator->data;
}

ArrayIterator ArrayIterator_Next(ArrayIterator iterator)
{
    // Reads the node itself, so the iterator must be non-null and its node not yet freed.
    return iterator->next;
}
