#pragma once
// The rows of a result. A small result lives in memory; past a few thousand
// rows the rows go to an unlinked temporary file and come back a page at a
// time, so a client cursor over a million rows holds one page, the file
// offsets and nothing more. Reading a row gives a reference that stays
// valid until another page is read; changing a row goes through modify().
// A store that cannot keep its rows (no usable temporary folder, a failed
// write or read, too little memory) raises error 7 naming the folder.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Variant.h"

namespace ado::detail {

using NativeRow = std::vector<vb::Variant>;

class RowStore {
public:
    // Rows kept in memory before the store moves to its file, and rows per page.
    static constexpr size_t kInMemory = 4096;
    static constexpr size_t kPage = 1024;

    RowStore() = default;
    RowStore(std::initializer_list<NativeRow> rows);
    ~RowStore();
    RowStore(const RowStore& other);
    RowStore& operator=(const RowStore& other);
    RowStore(RowStore&& other) noexcept;
    RowStore& operator=(RowStore&& other) noexcept;

    size_t size() const { return spill_ ? spill_->offsets.size() : memory_.size(); }
    bool empty() const { return size() == 0; }
    bool spilled() const { return spill_ != nullptr; }

    const NativeRow& operator[](size_t i) const { return spill_ ? fromFile(i) : memory_[i]; }
    const NativeRow& back() const { return (*this)[size() - 1]; }
    NativeRow& modify(size_t i);   // the row, written back when its page is left

    void push_back(NativeRow row);
    void pop_back();
    void erase(size_t i);
    void clear();

    class const_iterator {
    public:
        const_iterator(const RowStore* store, size_t i) : store_(store), i_(i) {}
        const NativeRow& operator*() const { return (*store_)[i_]; }
        const_iterator& operator++() { ++i_; return *this; }
        bool operator!=(const const_iterator& o) const { return i_ != o.i_; }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }

    private:
        const RowStore* store_;
        size_t i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    // The rows gone to the file: where each row's record lies in it, and
    // the page of rows read back.
    struct Spill {
        int fd = -1;
        std::string folder;                // where the file is, for the messages
        std::vector<uint64_t> offsets;
        std::vector<uint32_t> lengths;
        uint64_t fileEnd = 0;
        std::string pending;               // appended records not yet written
        size_t pageStart = 0;
        std::vector<NativeRow> page;       // rows [pageStart, pageStart + page.size())
        std::vector<bool> dirty;
        Spill() = default;
        Spill(const Spill&) = delete;
        Spill& operator=(const Spill&) = delete;
        ~Spill();
    };

    const std::string& folder() const;
    const NativeRow& fromFile(size_t i) const;
    void spill();
    void append(const NativeRow& row) const;
    void flushWrites() const;
    void flushPage() const;
    void loadPage(size_t i) const;
    void dropPage() const;

    std::vector<NativeRow> memory_;   // every row while not spilled
    std::unique_ptr<Spill> spill_;    // none while the rows are in memory
};

}  // namespace ado::detail
