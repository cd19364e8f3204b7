#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// A read-only window on a list of owned objects that hands out plain
// pointers: callers walk, index and count the list as if it held T*, while
// only the owner adds, removes or reorders. The view is only valid while the
// owner and its list live; anything that changes the list invalidates
// iterators, as with the vector itself.
template <typename T>
class OwnedView {
public:
    using List = std::vector<std::unique_ptr<T>>;

    class Iterator {
    public:
        explicit Iterator(typename List::const_iterator at) : mAt(at) {}
        T* operator*() const { return mAt->get(); }
        Iterator& operator++() {
            ++mAt;
            return *this;
        }
        bool operator==(const Iterator& other) const { return mAt == other.mAt; }
        bool operator!=(const Iterator& other) const { return mAt != other.mAt; }

    private:
        typename List::const_iterator mAt;
    };

    explicit OwnedView(const List& list) : mList(&list) {}

    Iterator begin() const { return Iterator(mList->begin()); }
    Iterator end() const { return Iterator(mList->end()); }
    size_t size() const { return mList->size(); }
    bool empty() const { return mList->empty(); }
    T* operator[](size_t i) const { return (*mList)[i].get(); }
    T* front() const { return mList->front().get(); }
    T* back() const { return mList->back().get(); }
    // The pointers as they are now (a list to keep while the owner changes).
    std::vector<T*> Snapshot() const {
        std::vector<T*> out;
        out.reserve(mList->size());
        for (const auto& item : *mList) out.push_back(item.get());
        return out;
    }

private:
    const List* mList;
};
