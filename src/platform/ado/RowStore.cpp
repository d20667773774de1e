#include "ado/RowStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "runtime/Errors.h"

namespace ado::detail {

namespace {

constexpr size_t kWriteBuffer = 1 << 20;

[[noreturn]] void storeFailed(const char* what) {
    throw vb::RuntimeError(vb::err::OutOfMemory, std::string("The rows of the result cannot be kept: ") + what);
}

template <class T>
void put(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

template <class T>
T take(const char*& p, const char* end) {
    if (static_cast<size_t>(end - p) < sizeof(T)) storeFailed("a damaged record");
    T value;
    std::memcpy(&value, p, sizeof(T));
    p += sizeof(T);
    return value;
}

void encode(std::string& out, const NativeRow& row) {
    put<uint32_t>(out, static_cast<uint32_t>(row.size()));
    for (const vb::Variant& v : row) {
        const auto& raw = v.raw();
        out.push_back(static_cast<char>(raw.index()));
        std::visit(
            [&](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::monostate> || std::is_same_v<T, vb::NullValue>) {
                } else if constexpr (std::is_same_v<T, bool>) {
                    out.push_back(x ? 1 : 0);
                } else if constexpr (std::is_same_v<T, vb::Currency>) {
                    put<int64_t>(out, x.raw());
                } else if constexpr (std::is_same_v<T, vb::DateTime>) {
                    put<double>(out, x.serial());
                } else if constexpr (std::is_same_v<T, std::string>) {
                    put<uint32_t>(out, static_cast<uint32_t>(x.size()));
                    out.append(x);
                } else {
                    put<T>(out, x);
                }
            },
            raw);
    }
}

NativeRow decode(const char* p, const char* end) {
    const uint32_t count = take<uint32_t>(p, end);
    NativeRow row;
    row.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        switch (take<uint8_t>(p, end)) {
        case 0: row.emplace_back(); break;
        case 1: row.emplace_back(vb::Null); break;
        case 2: row.emplace_back(take<uint8_t>(p, end) != 0); break;
        case 3: row.emplace_back(take<uint8_t>(p, end)); break;
        case 4: row.emplace_back(take<int16_t>(p, end)); break;
        case 5: row.emplace_back(take<int32_t>(p, end)); break;
        case 6: row.emplace_back(take<int64_t>(p, end)); break;
        case 7: row.emplace_back(take<float>(p, end)); break;
        case 8: row.emplace_back(take<double>(p, end)); break;
        case 9: row.emplace_back(vb::Currency::fromRaw(take<int64_t>(p, end))); break;
        case 10: row.emplace_back(vb::DateTime::fromSerial(take<double>(p, end))); break;
        case 11: {
            const uint32_t n = take<uint32_t>(p, end);
            if (static_cast<size_t>(end - p) < n) storeFailed("a damaged record");
            row.emplace_back(std::string(p, n));
            p += n;
            break;
        }
        default: storeFailed("a damaged record");
        }
    }
    return row;
}

}  // namespace

RowStore::RowStore(std::initializer_list<NativeRow> rows) {
    for (const NativeRow& r : rows) push_back(r);
}

RowStore::~RowStore() {
    if (fd_ >= 0) ::close(fd_);
}

RowStore::RowStore(const RowStore& other) {
    for (size_t i = 0; i < other.size(); ++i) push_back(other[i]);
}

RowStore& RowStore::operator=(const RowStore& other) {
    if (this != &other) {
        RowStore copy(other);
        *this = std::move(copy);
    }
    return *this;
}

RowStore::RowStore(RowStore&& other) noexcept { *this = std::move(other); }

RowStore& RowStore::operator=(RowStore&& other) noexcept {
    if (this == &other) return *this;
    if (fd_ >= 0) ::close(fd_);
    memory_ = std::move(other.memory_);
    fd_ = other.fd_;
    offsets_ = std::move(other.offsets_);
    lengths_ = std::move(other.lengths_);
    fileEnd_ = other.fileEnd_;
    pending_ = std::move(other.pending_);
    pageStart_ = other.pageStart_;
    page_ = std::move(other.page_);
    dirty_ = std::move(other.dirty_);
    other.fd_ = -1;
    other.memory_.clear();
    other.offsets_.clear();
    other.lengths_.clear();
    other.fileEnd_ = 0;
    other.pending_.clear();
    other.page_.clear();
    other.dirty_.clear();
    return *this;
}

void RowStore::spill() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ado-rows-XXXXXX").string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) storeFailed("no temporary file");
    ::unlink(pattern.c_str());
    fd_ = fd;
    for (const NativeRow& row : memory_) append(row);
    memory_.clear();
    memory_.shrink_to_fit();
}

void RowStore::append(const NativeRow& row) const {
    const size_t before = pending_.size();
    encode(pending_, row);
    offsets_.push_back(fileEnd_ + before);
    lengths_.push_back(static_cast<uint32_t>(pending_.size() - before));
    if (pending_.size() >= kWriteBuffer) flushWrites();
}

void RowStore::flushWrites() const {
    size_t done = 0;
    while (done < pending_.size()) {
        const ssize_t n = ::pwrite(fd_, pending_.data() + done, pending_.size() - done,
                                   static_cast<off_t>(fileEnd_ + done));
        if (n <= 0) storeFailed("the temporary file cannot be written");
        done += static_cast<size_t>(n);
    }
    fileEnd_ += pending_.size();
    pending_.clear();
}

// Changed rows of the page go to the end of the file.
void RowStore::flushPage() const {
    for (size_t k = 0; k < page_.size(); ++k) {
        if (!dirty_[k]) continue;
        const size_t at = pageStart_ + k;
        const size_t before = pending_.size();
        encode(pending_, page_[k]);
        offsets_[at] = fileEnd_ + before;
        lengths_[at] = static_cast<uint32_t>(pending_.size() - before);
        dirty_[k] = false;
    }
}

void RowStore::dropPage() const {
    flushPage();
    page_.clear();
    dirty_.clear();
    pageStart_ = 0;
}

void RowStore::loadPage(size_t i) const {
    dropPage();
    flushWrites();
    const size_t start = i / kPage * kPage;
    const size_t count = std::min(kPage, offsets_.size() - start);
    uint64_t lo = UINT64_MAX, hi = 0, total = 0;
    for (size_t k = start; k < start + count; ++k) {
        lo = std::min(lo, offsets_[k]);
        hi = std::max(hi, offsets_[k] + lengths_[k]);
        total += lengths_[k];
    }
    auto readAt = [&](char* into, size_t length, uint64_t offset) {
        size_t done = 0;
        while (done < length) {
            const ssize_t n = ::pread(fd_, into + done, length - done, static_cast<off_t>(offset + done));
            if (n <= 0) storeFailed("the temporary file cannot be read");
            done += static_cast<size_t>(n);
        }
    };
    page_.reserve(count);
    std::string buffer;
    if (hi - lo <= 2 * total + (64u << 10)) {
        // The page's records lie together (rows rarely change): one read.
        buffer.resize(hi - lo);
        readAt(buffer.data(), buffer.size(), lo);
        for (size_t k = start; k < start + count; ++k) {
            const char* p = buffer.data() + (offsets_[k] - lo);
            page_.push_back(decode(p, p + lengths_[k]));
        }
    } else {
        for (size_t k = start; k < start + count; ++k) {
            buffer.resize(lengths_[k]);
            readAt(buffer.data(), buffer.size(), offsets_[k]);
            page_.push_back(decode(buffer.data(), buffer.data() + buffer.size()));
        }
    }
    dirty_.assign(count, false);
    pageStart_ = start;
}

const NativeRow& RowStore::operator[](size_t i) const {
    if (!spilled()) return memory_[i];
    if (page_.empty() || i < pageStart_ || i >= pageStart_ + page_.size()) loadPage(i);
    return page_[i - pageStart_];
}

NativeRow& RowStore::modify(size_t i) {
    if (!spilled()) return memory_[i];
    (*this)[i];
    dirty_[i - pageStart_] = true;
    return page_[i - pageStart_];
}

void RowStore::push_back(NativeRow row) {
    if (!spilled()) {
        memory_.push_back(std::move(row));
        if (memory_.size() > kInMemory) spill();
        return;
    }
    // A page ending at the old last row would miss the new one.
    if (!page_.empty() && pageStart_ + page_.size() == offsets_.size() && page_.size() < kPage) dropPage();
    append(row);
}

void RowStore::pop_back() {
    if (!spilled()) {
        memory_.pop_back();
        return;
    }
    dropPage();
    offsets_.pop_back();
    lengths_.pop_back();
}

void RowStore::erase(size_t i) {
    if (!spilled()) {
        memory_.erase(memory_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
    dropPage();
    offsets_.erase(offsets_.begin() + static_cast<std::ptrdiff_t>(i));
    lengths_.erase(lengths_.begin() + static_cast<std::ptrdiff_t>(i));
}

void RowStore::clear() { *this = RowStore(); }

}  // namespace ado::detail
