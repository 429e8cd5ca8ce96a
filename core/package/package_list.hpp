#pragma once
// A list of a package in memory: a std::vector, except that the index and
// resource lists of a package just read are built from its index only when
// something first uses them. A package loaded for a few lookups (the game's
// mesh packages, tens of thousands of entries each) so never builds them:
// the lookups read the index as stored.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

struct IndexEntry;
struct PackageResource;

namespace core::package {
class LoadedIndex;
std::size_t entryCount(const LoadedIndex& index);
void buildList(const LoadedIndex& index, std::vector<IndexEntry>& out);
void buildList(const LoadedIndex& index, std::vector<PackageResource>& out);
} // namespace core::package

template <class T>
class PackageList {
public:
    using value_type = T;
    using size_type = std::size_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    PackageList() = default;
    PackageList(std::initializer_list<T> items) : m_items(items) {}
    PackageList& operator=(std::initializer_list<T> items)
    {
        m_pending.reset();
        m_items = items;
        return *this;
    }

    /// The list as a vector, built first if it is still only in the index.
    const std::vector<T>& items() const
    {
        settle();
        return m_items;
    }
    std::vector<T>& items()
    {
        settle();
        return m_items;
    }
    operator const std::vector<T>&() const { return items(); }

    /// The reader's side: the list is the entries of index, built when first used.
    void defer(std::shared_ptr<const core::package::LoadedIndex> index)
    {
        m_items = {};
        m_pending = std::move(index);
    }
    /// The index the list is still to be built from, or null once built.
    const core::package::LoadedIndex* deferred() const { return m_pending.get(); }

    size_type size() const { return m_pending ? core::package::entryCount(*m_pending) : m_items.size(); }
    bool empty() const { return size() == 0; }

    const T& operator[](size_type k) const { return items()[k]; }
    T& operator[](size_type k) { return items()[k]; }
    const T& at(size_type k) const { return items().at(k); }
    T& at(size_type k) { return items().at(k); }
    const_iterator begin() const { return items().begin(); }
    const_iterator end() const { return items().end(); }
    iterator begin() { return items().begin(); }
    iterator end() { return items().end(); }

    void clear()
    {
        m_pending.reset();
        m_items.clear();
    }
    void reserve(size_type count) { items().reserve(count); }
    void push_back(const T& item) { items().push_back(item); }
    void push_back(T&& item) { items().push_back(std::move(item)); }
    iterator erase(const_iterator at) { return items().erase(at); }

private:
    // Like a std::vector, a list is not for first use from two threads at once.
    void settle() const
    {
        if (!m_pending)
            return;
        core::package::buildList(*m_pending, m_items);
        m_pending.reset();
    }

    mutable std::vector<T> m_items;
    mutable std::shared_ptr<const core::package::LoadedIndex> m_pending;
};
