/*
 * Entries fill the front of a vector whose size is the capacity; the slots behind them are spare.
 * Running walks form a chain of cursors that starts in the list, and Insert, RemoveAt and Clear go
 * through that chain to correct positions. Destroying the list cuts its cursors loose, so either
 * side may go first.
 */
#include "core/List.h"

#include <cstddef>

using std::size_t;

List::Cursor::Cursor(List& list) : mList(&list), mNext(list.mCursors) { list.mCursors = this; }

List::Cursor::~Cursor() {
    if (mList == nullptr) return;
    for (Cursor** link = &mList->mCursors; *link != nullptr; link = &(*link)->mNext) {
        if (*link == this) {
            *link = mNext;
            break;
        }
    }
}

void* List::Walk::Next() {
    List* list = mCursor.mList;
    if (list == nullptr || mCursor.position < 0 || mCursor.position >= list->mCount) return nullptr;
    // The cursor moves on before the loop body runs, so removing the entry just given pulls it
    // back onto the following one.
    return list->mEntries[static_cast<size_t>(mCursor.position++)];
}

List::~List() {
    // A walk still running (its list destroyed under it) simply ends.
    for (Cursor* c = mCursors; c != nullptr; c = c->mNext) c->mList = nullptr;
}

void List::Resize(int capacity) {
    if (capacity < mCount) capacity = mCount;
    mEntries.resize(static_cast<size_t>(capacity));
    mEntries.shrink_to_fit();
}

int List::Insert(void* entry, int index) {
    if (entry == nullptr) return -1;
    if (mUnique) {
        int present = IndexOf(entry);
        if (present >= 0) return present;
    }
    if (mFixedCapacity) {
        if (mCount >= Capacity()) return -1;
    } else {
        // A full list of 4 grows to 5 + 4 / 2 = 7.
        Reserve(mCount + 1);
    }
    if (index < 0) index = 0;
    if (index > mCount) index = mCount;
    for (int i = mCount; i > index; --i) mEntries[static_cast<size_t>(i)] = mEntries[static_cast<size_t>(i - 1)];
    // With a cursor at 2, an insert at 1 moves it to 3 so that no entry repeats; an insert at 2
    // leaves it, and the new entry comes next.
    for (Cursor* c = mCursors; c != nullptr; c = c->mNext)
        if (c->position > index) ++c->position;
    mEntries[static_cast<size_t>(index)] = entry;
    ++mCount;
    return index;
}

void List::RemoveAt(int index) {
    if (index < 0 || index >= mCount) return;
    for (Cursor* c = mCursors; c != nullptr; c = c->mNext)
        if (c->position > index) --c->position;
    for (int i = index; i + 1 < mCount; ++i) mEntries[static_cast<size_t>(i)] = mEntries[static_cast<size_t>(i + 1)];
    --mCount;
    mEntries[static_cast<size_t>(mCount)] = nullptr;
    if (!mFixedCapacity && mCount < Capacity() / 2) Resize(mCount > 0 ? mCount : 1);
}

void List::Remove(void* entry) {
    int index = IndexOf(entry);
    if (index >= 0) RemoveAt(index);
}

int List::IndexOf(const void* entry) const {
    for (int i = 0; i < mCount; ++i)
        if (mEntries[static_cast<size_t>(i)] == entry) return i;
    return -1;
}

void* List::Get(int index) const {
    if (index < 0 || index >= mCount) return nullptr;
    return mEntries[static_cast<size_t>(index)];
}

void List::Swap(void* a, void* b) {
    int ia = IndexOf(a);
    int ib = IndexOf(b);
    if (ia < 0 || ib < 0) return;
    mEntries[static_cast<size_t>(ia)] = b;
    mEntries[static_cast<size_t>(ib)] = a;
}

void List::Clear() {
    // Capacity drops to 0, so a fixed list needs SetCapacity before it can store again.
    mEntries.clear();
    mEntries.shrink_to_fit();
    mCount = 0;
    for (Cursor* c = mCursors; c != nullptr; c = c->mNext) c->position = 0;
}

void List::Reserve(int n) {
    if (Capacity() < n) Resize(n + Capacity() / 2);
}

void List::SetCapacity(int n) {
    if (n > Capacity()) {
        // Reserve adds its margin here too: from capacity 4, asking for 10 gives 12.
        Reserve(n);
    } else {
        Resize(n > 1 ? n : 1);
    }
}
