/*
 * Exercises a doubly linked list of borrowed pointers: appending, iterating, unlinking, moving a
 * node to another list and removing by element. Unlink only takes the node out, so whoever calls
 * it must delete the node or hand it to AppendNode. Elements gives the order as seen by the
 * iterator, and ExpectConsistent checks the links underneath, which a forward walk alone would not
 * prove.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/pointer_list.h"

namespace pointer_list_test {

namespace {

// The list never owns its elements; the fixture deletes the nodes that are
// left, the elements live in the fixture.
class PointerListTest : public ::testing::Test {
protected:
    // Each node is unlinked before it is deleted, so that first never points at freed memory. Some
    // tests also call this between their cases; it leaves both lists empty, so the automatic call
    // at the end finds nothing more to do.
    void TearDown() override {
        for (PointerList<std::string>* list : {&list_, &other_}) {
            while (list->first) {
                PointerListNode<std::string>* node = list->first;
                list->Unlink(node);
                delete node;
            }
        }
    }

    void Fill(std::initializer_list<std::string*> elements) {
        for (std::string* e : elements) list_.Append(e);
    }

    static std::vector<std::string*> Elements(const PointerList<std::string>& list) {
        std::vector<std::string*> out;
        PointerListIterator<std::string> it(list);
        while (std::string* e = it.Next()) out.push_back(e);
        return out;
    }

    // first, last, count and both directions of links agree.
    static void ExpectConsistent(const PointerList<std::string>& list) {
        // prev trails one node behind n. It is null at the first node and rests on the final node
        // after the loop, so an empty list must have a null last and a count of 0.
        int32_t forward = 0;
        PointerListNode<std::string>* prev = nullptr;
        for (PointerListNode<std::string>* n = list.first; n; n = n->next) {
            EXPECT_EQ(n->prev, prev);
            prev = n;
            ++forward;
        }
        EXPECT_EQ(list.last, prev);
        EXPECT_EQ(list.GetCount(), forward);
    }

    PointerList<std::string> list_;
    PointerList<std::string> other_;
    std::string a_ = "a", b_ = "b", c_ = "c";
};

TEST_F(PointerListTest, StartsEmptyAndIteratesInInsertionOrder) {
    EXPECT_EQ(list_.first, nullptr);
    EXPECT_EQ(list_.last, nullptr);
    EXPECT_EQ(list_.GetCount(), 0);
    EXPECT_TRUE(Elements(list_).empty());

    Fill({&a_, &b_, &c_});
    EXPECT_EQ(Elements(list_), (std::vector<std::string*>{&a_, &b_, &c_}));
    ExpectConsistent(list_);

    // Three calls use up the three elements. After that the iterator stays at its end and keeps
    // returning null.
    PointerListIterator<std::string> it(list_);
    for (int i = 0; i < 3; ++i) it.Next();
    EXPECT_EQ(it.Next(), nullptr);
    EXPECT_EQ(it.Next(), nullptr);
}

TEST_F(PointerListTest, UnlinkKeepsTheRestLinked) {
    // clang-format off
    struct Case { int unlink; std::vector<int> rest; };
    const Case cases[] = {
        {0, {1, 2}},
        {1, {0, 2}},
        {2, {0, 1}},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::string* items[] = {&a_, &b_, &c_};
        Fill({&a_, &b_, &c_});
        // With unlink = 1 the walk takes one step from a_ to the node of b_, and rest {0, 2} then
        // stands for a_ and c_.
        PointerListNode<std::string>* node = list_.first;
        for (int i = 0; i < c.unlink; ++i) node = node->next;

        list_.Unlink(node);
        EXPECT_EQ(node->next, nullptr) << c.unlink;
        EXPECT_EQ(node->prev, nullptr) << c.unlink;
        EXPECT_EQ(node->element, items[c.unlink]) << "the element stays with the node";
        std::vector<std::string*> expected;
        for (int i : c.rest) expected.push_back(items[i]);
        EXPECT_EQ(Elements(list_), expected) << c.unlink;
        ExpectConsistent(list_);

        // Once unlinked, the node can no longer be reached from the list, so TearDown would not
        // free it.
        delete node;
        TearDown();
    }
}

TEST_F(PointerListTest, UnlinkOfTheOnlyNodeEmptiesTheList) {
    Fill({&a_});
    PointerListNode<std::string>* node = list_.first;
    list_.Unlink(node);
    EXPECT_EQ(list_.first, nullptr);
    EXPECT_EQ(list_.last, nullptr);
    EXPECT_EQ(list_.GetCount(), 0);
    delete node;

    Fill({&b_});  // still usable afterwards
    EXPECT_EQ(Elements(list_), (std::vector<std::string*>{&b_}));
}

TEST_F(PointerListTest, AppendNodeMovesANodeBetweenLists) {
    Fill({&a_, &b_, &c_});
    // The target already has a node, so the moved one has to be linked behind it. c_ is now in
    // both lists at once, through two separate nodes.
    other_.Append(&c_);
    PointerListNode<std::string>* node = list_.first->next;

    list_.Unlink(node);
    other_.AppendNode(node);
    // The very same node is the new tail, not a copy; from here on it is freed through other_.
    EXPECT_EQ(other_.last, node);
    EXPECT_EQ(Elements(list_), (std::vector<std::string*>{&a_, &c_}));
    EXPECT_EQ(Elements(other_), (std::vector<std::string*>{&c_, &b_}));
    ExpectConsistent(list_);
    ExpectConsistent(other_);
}

TEST_F(PointerListTest, RemoveFindsTheElementByIdentity) {
    std::string sameText = "b";
    // clang-format off
    struct Case { std::string* remove; std::vector<std::string*> rest; };
    const Case cases[] = {
        {&a_, {&b_, &c_, &a_}},        // only the first node holding it
        {&c_, {&a_, &b_, &a_}},
        {&sameText, {&a_, &b_, &c_, &a_}},  // equal text, other pointer: not in the list
        {nullptr, {&a_, &b_, &c_, &a_}},
    };
    // clang-format on
    for (const Case& c : cases) {
        Fill({&a_, &b_, &c_, &a_});
        list_.Remove(c.remove);
        EXPECT_EQ(Elements(list_), c.rest);
        ExpectConsistent(list_);
        TearDown();
    }
}

TEST_F(PointerListTest, RemoveOnAnEmptyListDoesNothing) {
    list_.Remove(&a_);
    EXPECT_EQ(list_.first, nullptr);
    EXPECT_EQ(list_.GetCount(), 0);
}

TEST_F(PointerListTest, RemovingWhileIteratingTakesTheNextNodeFirst) {
    std::string d = "d";
    Fill({&a_, &b_, &c_, &d});
    for (PointerListNode<std::string>* node = list_.first; node;) {
        // Unlink clears node->next and delete frees the node, so the successor must be read first.
        // Taking out the neighbours b and c shows that the saved pointer stays valid after the
        // removal before it.
        PointerListNode<std::string>* next = node->next;
        if (*node->element == "b" || *node->element == "c") {
            list_.Unlink(node);
            delete node;
        }
        node = next;
    }
    EXPECT_EQ(Elements(list_), (std::vector<std::string*>{&a_, &d}));
    ExpectConsistent(list_);
}

}  // namespace

}  // namespace pointer_list_test
