// PointerList: the one doubly linked list of element pointers, for records,
// heap strings, streams and plug-in entries alike. A list never owns its
// elements: its owner frees them before or while it empties the list.
#pragma once

#include <cstdint>

template <typename T>
struct PointerListNode {
    PointerListNode* next;
    PointerListNode* prev;
    T* element;
};

template <typename T>
struct PointerList {
    PointerListNode<T>* first = nullptr;
    PointerListNode<T>* last = nullptr;
    int32_t count = 0;

    void Append(T* element);
    void AppendNode(PointerListNode<T>* node);
    void Unlink(PointerListNode<T>* node);
    void Remove(T* element);
    int32_t GetCount() const { return count; }
};

template <typename T>
struct PointerListIterator {
    explicit PointerListIterator(const PointerList<T>& list) : current(list.first) {}
    // Each element in insertion order, then null.
    T* Next() {
        if (!current) return nullptr;
        T* element = current->element;
        current = current->next;
        return element;
    }
    PointerListNode<T>* current;
};

template <typename T>
void PointerList<T>::Append(T* element) {
    AppendNode(new PointerListNode<T>{nullptr, nullptr, element});
}

template <typename T>
void PointerList<T>::AppendNode(PointerListNode<T>* node) {
    node->next = nullptr;
    node->prev = last;
    if (last)
        last->next = node;
    else
        first = node;
    last = node;
    ++count;
}

template <typename T>
void PointerList<T>::Unlink(PointerListNode<T>* node) {
    if (node->prev)
        node->prev->next = node->next;
    else
        first = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        last = node->prev;
    node->next = nullptr;
    node->prev = nullptr;
    --count;
}

template <typename T>
void PointerList<T>::Remove(T* element) {
    for (PointerListNode<T>* node = first; node; node = node->next) {
        if (node->element == element) {
            Unlink(node);
            delete node;
            return;
        }
    }
}

// Lists of heap strings: the list's owner frees the strings with the nodes.
// Frees every string and node of list and sets count to 0.
void ClearStrings(PointerList<char>& list, int& count);
// Frees the strings, the nodes and the list itself (null: nothing).
void DeleteStringList(PointerList<char>* list);
