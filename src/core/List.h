#pragma once

#include <cstdint>
#include <vector>

// The framework's growable list of pointers (it does not own what they
// point to). Walks over a list survive changes: each walk registers a
// cursor with the list for as long as it runs, and Insert/RemoveAt move
// every active cursor, so a loop body (or anything it calls, including a
// nested walk of the same list) may add and remove entries freely.
//
//   for (List::Walk walk(list); void* entry = walk.Next();) { ... }
//
// A walk visits each entry present when it began once (unless removed
// first), never visits an entry twice, and also visits entries appended
// during the walk. Null entries are never stored.
class List {
public:
    // One walk's position: the index of the next entry it will take.
    // Registered with the list for its lifetime.
    class Cursor {
    public:
        explicit Cursor(List& list);
        ~Cursor();
        Cursor(const Cursor&) = delete;
        Cursor& operator=(const Cursor&) = delete;

        int position = 0;

    private:
        friend class List;
        List* mList;
        Cursor* mNext = nullptr;
    };

    // The loop protocol: Next() gives the entry at the cursor and moves past
    // it, or nullptr when the walk is over.
    class Walk {
    public:
        explicit Walk(List& list) : mCursor(list) {}
        void* Next();

    private:
        Cursor mCursor;
    };

    List() = default;
    ~List();
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    // Insert of an entry already present does nothing and answers its index.
    void SetUnique(bool unique) { mUnique = unique; }
    // The array never grows or shrinks; Insert into a full list does nothing.
    void SetFixedCapacity(bool fixed) { mFixedCapacity = fixed; }

    // Stores entry at index (clamped to 0..Count). Answers the index, or -1
    // when nothing was stored (null entry, full fixed list).
    int Insert(void* entry, int index);
    int Append(void* entry) { return Insert(entry, mCount); }
    // Nothing unless 0 <= index < Count.
    void RemoveAt(int index);
    // Removes the first occurrence.
    void Remove(void* entry);
    int IndexOf(const void* entry) const;
    bool Contains(const void* entry) const { return IndexOf(entry) >= 0; }
    // The entry, or nullptr outside 0..Count-1.
    void* Get(int index) const;
    // Exchanges the places of two entries (both must be in the list).
    void Swap(void* a, void* b);
    // Frees the array; every active cursor goes back to 0.
    void Clear();
    // Grows the array to n + capacity/2 when capacity < n.
    void Reserve(int n);
    // Grows to n, or cuts the array to max(n, 1) entries (never below Count).
    void SetCapacity(int n);

    int Count() const { return mCount; }
    int Capacity() const { return static_cast<int>(mEntries.size()); }

private:
    void Resize(int capacity);

    std::vector<void*> mEntries;  // size() is the capacity
    int mCount = 0;
    bool mUnique = false;
    bool mFixedCapacity = false;
    Cursor* mCursors = nullptr;
};

// A typed view of List for entries of one type.
template <typename T>
class ListOf : public List {
public:
    class Walk {
    public:
        explicit Walk(ListOf& list) : mWalk(list) {}
        T* Next() { return static_cast<T*>(mWalk.Next()); }

    private:
        List::Walk mWalk;
    };
    int Insert(T* entry, int index) { return List::Insert(entry, index); }
    int Append(T* entry) { return List::Append(entry); }
    T* Get(int index) const { return static_cast<T*>(List::Get(index)); }
};
