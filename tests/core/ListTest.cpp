#include "core/List.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Entries are pointers into this table; letters make failures readable.
char gItems[] = "abcdefghijklmnopqrstuvwxyz";
void* Item(char c) { return &gItems[c - 'a']; }
char Letter(void* p) { return *static_cast<char*>(p); }

void Fill(List& list, const char* letters) {
    for (const char* p = letters; *p; ++p) list.Append(Item(*p));
}
std::string Contents(const List& list) {
    std::string s;
    for (int i = 0; i < list.Count(); ++i) s += Letter(list.Get(i));
    return s;
}
}  // namespace

TEST(ListTest, InsertRemoveAndBounds) {
    List list;
    Fill(list, "ac");
    EXPECT_EQ(list.Insert(Item('b'), 1), 1);
    EXPECT_EQ(list.Insert(Item('d'), 99), 3);  // beyond count appends
    EXPECT_EQ(list.Insert(Item('z'), -4), 0);  // below 0 inserts at the front
    EXPECT_EQ(list.Insert(nullptr, 0), -1);
    EXPECT_EQ(Contents(list), "zabcd");
    EXPECT_EQ(list.Get(-1), nullptr);
    EXPECT_EQ(list.Get(5), nullptr);
    list.RemoveAt(5);  // count: nothing
    list.RemoveAt(-1);
    EXPECT_EQ(Contents(list), "zabcd");
    list.Append(Item('a'));
    list.Remove(Item('a'));  // first occurrence only
    EXPECT_EQ(Contents(list), "zbcda");
    list.Swap(Item('z'), Item('a'));
    EXPECT_EQ(Contents(list), "abcdz");
}

TEST(ListTest, UniqueAndFixedCapacity) {
    List unique;
    unique.SetUnique(true);
    Fill(unique, "ab");
    EXPECT_EQ(unique.Insert(Item('b'), 0), 1);
    EXPECT_EQ(Contents(unique), "ab");

    List fixed;
    fixed.SetCapacity(2);
    fixed.SetFixedCapacity(true);
    Fill(fixed, "abc");
    EXPECT_EQ(Contents(fixed), "ab");
    fixed.RemoveAt(0);
    fixed.RemoveAt(0);
    EXPECT_EQ(fixed.Capacity(), 2);  // a fixed array never shrinks
}

TEST(ListTest, ArrayGrowsByHalfAndShrinksWhenLessThanHalfUsed) {
    List list;
    list.Append(Item('a'));
    EXPECT_EQ(list.Capacity(), 1);
    list.Append(Item('b'));
    EXPECT_EQ(list.Capacity(), 2);  // 2 + 1/2
    list.Append(Item('c'));
    EXPECT_EQ(list.Capacity(), 4);  // 3 + 2/2
    Fill(list, "de");
    EXPECT_EQ(list.Capacity(), 7);  // 5 + 4/2
    list.RemoveAt(0);
    list.RemoveAt(0);
    EXPECT_EQ(list.Capacity(), 7);  // 3 of 7: not below half
    list.RemoveAt(0);
    EXPECT_EQ(list.Capacity(), 2);  // 2 < 7/2: cut to count
    list.RemoveAt(0);
    list.RemoveAt(0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 1);  // an emptied list keeps one slot
    list.Clear();
    EXPECT_EQ(list.Capacity(), 0);
}

// Runs a walk over "abcde"; at the entry `at`, `change` edits the list.
std::string WalkWith(char at, void (*change)(List&)) {
    List list;
    Fill(list, "abcde");
    std::string seen;
    for (List::Walk walk(list); void* entry = walk.Next();) {
        seen += Letter(entry);
        if (Letter(entry) == at) change(list);
    }
    return seen;
}

TEST(ListTest, WalksSurviveChangesInTheBody) {
    struct Case {
        const char* what;
        char at;
        void (*change)(List&);
        const char* seen;
    };
    const Case cases[] = {
        {"remove current", 'b', [](List& l) { l.Remove(Item('b')); }, "abcde"},
        {"remove the next", 'b', [](List& l) { l.Remove(Item('c')); }, "abde"},
        {"remove an earlier one", 'c', [](List& l) { l.Remove(Item('a')); }, "abcde"},
        {"insert at the front", 'c', [](List& l) { l.Insert(Item('z'), 0); }, "abcde"},
        {"insert right after", 'b', [](List& l) { l.Insert(Item('z'), 2); }, "abzcde"},
        {"append", 'e', [](List& l) { l.Append(Item('z')); }, "abcdez"},
        {"clear", 'b', [](List& l) { l.Clear(); }, "ab"},
    };
    for (const Case& c : cases) EXPECT_EQ(WalkWith(c.at, c.change), c.seen) << c.what;
}

TEST(ListTest, NestedWalksOfTheSameListKeepTheirOwnCursors) {
    List list;
    Fill(list, "abcd");
    std::string outer, inner;
    for (List::Walk walk(list); void* entry = walk.Next();) {
        outer += Letter(entry);
        if (Letter(entry) == 'b') {
            // A modal loop inside the body walks the same list to its end and
            // removes an entry on the way.
            for (List::Walk nested(list); void* e = nested.Next();) {
                inner += Letter(e);
                if (Letter(e) == 'a') list.Remove(e);
            }
        }
    }
    EXPECT_EQ(inner, "abcd");
    EXPECT_EQ(outer, "abcd");  // the outer walk still reaches c and d
    EXPECT_EQ(Contents(list), "bcd");
}

TEST(ListTest, AWalkEndsWhenItsListIsDestroyed) {
    auto* list = new List;
    Fill(*list, "ab");
    List::Walk walk(*list);
    EXPECT_EQ(Letter(walk.Next()), 'a');
    delete list;
    EXPECT_EQ(walk.Next(), nullptr);
}
