/*
 * Empties lists of heap strings, freeing each string with its node; DeleteStringList does this
 * through ClearStrings and then deletes the list object.
 */
#include "engine/pointer_list.h"

#include "engine/heap_strings.h"

void ClearStrings(PointerList<char>& list, int& count) {
    PointerListNode<char>* node = list.first;
    while (node) {
        // Read before the node is deleted.
        PointerListNode<char>* next = node->next;
        FreeString(node->element);
        delete node;
        node = next;
    }
    list.first = nullptr;
    list.last = nullptr;
    list.count = 0;
    count = 0;
}

void DeleteStringList(PointerList<char>* list) {
    if (!list) return;
    int count = 0;
    ClearStrings(*list, count);
    delete list;
}
