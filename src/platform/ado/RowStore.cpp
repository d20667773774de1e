/*
 * Keeps rows as vectors in memory until one push takes the count past the limit, then encodes them
 * all into a temporary file and works from there. From then on appended rows and changed rows
 * share one route: they are encoded into a pending buffer that is written at the end of the file,
 * while the offset and length tables say where each row's current record lies. Reads decode one
 * page of consecutive rows, and leaving that page first re-encodes its changed rows. The order is
 * therefore fixed: page to buffer, buffer to file, then read.
 */
#include "ado/RowStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <system_error>

#include "runtime/Errors.h"
#include "runtime/SystemTemp.h"

namespace ado::detail {

namespace {

// Pending bytes that make append() write to the file. It is a threshold, not a cap: a single large
// record can take the buffer past it.
constexpr size_t kWriteBuffer = 1 << 20;

// Every failure of the store is error 7 with a text that names the folder,
// so the program's handlers show it like any other run-time error.
[[noreturn]] void storeFailed(const std::string& what) {
    throw vb::RuntimeError(vb::err::OutOfMemory, "No se pueden guardar las filas del resultado: " + what);
}

std::string inFolder(const std::string& folder) { return "la carpeta temporal \"" + folder + "\""; }

// Prefers the runtime's own wording for the matching file error and falls back to the system's
// message when it has none.
std::string systemText(int error) {
    const std::string text = vb::DescriptionOf(vb::FileErrorNumber(std::error_code(error, std::generic_category())));
    return text.empty() ? std::generic_category().message(error) : text;
}

// Internal signal that a record ends early or holds an unknown tag. It carries no text, because
// kept() supplies the message and the folder, so decoding has to run inside kept().
struct DamagedRecord {};

// Runs one operation of the store: a damaged record and a failed allocation
// (a value or a page too large for memory) become the store's error too.
template <class F>
void kept(const std::string& folder, F&& operation) {
    try {
        operation();
    } catch (const DamagedRecord&) {
        storeFailed(inFolder(folder) + ": el archivo temporal está dañado");
    } catch (const std::bad_alloc&) {
        storeFailed(vb::DescriptionOf(vb::err::OutOfMemory));
    } catch (const std::length_error&) {
        storeFailed(vb::DescriptionOf(vb::err::OutOfMemory));
    }
}

template <class T>
void put(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

// Checks the bytes left before copying and advances p, so successive calls walk the record. The
// copy through memcpy allows values at unaligned positions.
template <class T>
T take(const char*& p, const char* end) {
    if (static_cast<size_t>(end - p) < sizeof(T)) throw DamagedRecord{};
    T value;
    std::memcpy(&value, p, sizeof(T));
    p += sizeof(T);
    return value;
}

// A record is a 32-bit value count, then for each value a tag byte (its index in the variant) and
// its payload. A row of a 32-bit integer, a Null and the text "abc" takes 4 + (1+4) + 1 + (1+4+3)
// = 18 bytes.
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
                    if (x.size() > std::numeric_limits<uint32_t>::max()) throw std::length_error("value");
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
        // The case numbers are the variant's alternative indexes as encode() wrote them.
        // Reordering or adding alternatives in the variant requires the same change here, or
        // values come back as another type.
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
            // The length comes from the file, so it is compared with what remains before the
            // string is built from it.
            if (static_cast<size_t>(end - p) < n) throw DamagedRecord{};
            row.emplace_back(std::string(p, n));
            p += n;
            break;
        }
        default: throw DamagedRecord{};
        }
    }
    return row;
}

}  // namespace

// The file has no name by now, so closing its descriptor is what gives the disk space back.
RowStore::Spill::~Spill() {
    if (fd >= 0) ::close(fd);
}

RowStore::RowStore(std::initializer_list<NativeRow> rows) {
    for (const NativeRow& r : rows) push_back(r);
}

RowStore::~RowStore() = default;

// Copies row by row through the other store's page, so a large copy spills to a file of its own
// and the two share nothing. References into the other store's page do not survive this.
RowStore::RowStore(const RowStore& other) {
    for (size_t i = 0; i < other.size(); ++i) push_back(other[i]);
}

RowStore& RowStore::operator=(const RowStore& other) {
    if (this != &other) {
        // The copy is finished before this store is touched, so a failure while copying leaves the
        // old rows in place.
        RowStore copy(other);
        *this = std::move(copy);
    }
    return *this;
}

RowStore::RowStore(RowStore&& other) noexcept
    : memory_(std::move(other.memory_)), spill_(std::move(other.spill_)) {
    // A moved-from vector has no guaranteed content; clearing it, with the file pointer already
    // null, leaves the other store empty and usable.
    other.memory_.clear();
}

RowStore& RowStore::operator=(RowStore&& other) noexcept {
    if (this == &other) return *this;
    memory_ = std::move(other.memory_);
    spill_ = std::move(other.spill_);
    other.memory_.clear();
    return *this;
}

const std::string& RowStore::folder() const {
    static const std::string none;
    return spill_ ? spill_->folder : none;
}

void RowStore::spill() {
    const vb::SystemTempFolder t = vb::SystemTemp();
    const std::string where = inFolder(t.path) + (t.variable.empty() ? "" : " (" + t.variable + ")");
    struct stat st {};
    // Looked at before creating the file so that a missing folder and a path that is not a folder
    // each get their own message.
    if (::stat(t.path.c_str(), &st) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) storeFailed(where + " no existe");
        storeFailed(where + ": " + systemText(error));
    }
    if (!S_ISDIR(st.st_mode)) storeFailed(where + " no es una carpeta");
    std::string pattern = t.path + "/ado-rows-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) storeFailed(where + ": " + systemText(errno));
    ::unlink(pattern.c_str());
    spill_ = std::make_unique<Spill>();
    spill_->fd = fd;
    spill_->folder = t.path;
    // The rows in memory are released only after every one has been appended, which is what makes
    // the way back possible.
    try {
        for (const NativeRow& row : memory_) append(row);
    } catch (...) {
        // Back to the rows in memory, as before the spill.
        spill_.reset();
        throw;
    }
    memory_.clear();
    memory_.shrink_to_fit();
}

void RowStore::append(const NativeRow& row) const {
    Spill& f = *spill_;
    const size_t before = f.pending.size();
    encode(f.pending, row);
    // The record's final place in the file, known before it is written: with 1000 bytes in the
    // file and 40 pending, it will start at 1040.
    f.offsets.push_back(f.fileEnd + before);
    f.lengths.push_back(static_cast<uint32_t>(f.pending.size() - before));
    if (f.pending.size() >= kWriteBuffer) flushWrites();
}

void RowStore::flushWrites() const {
    Spill& f = *spill_;
    size_t done = 0;
    // A write may take only part of the buffer, so it goes on from where it stopped. The file end
    // and the buffer change only once everything is out; after a failure, a later call writes the
    // same bytes at the same place.
    while (done < f.pending.size()) {
        const ssize_t n = ::pwrite(f.fd, f.pending.data() + done, f.pending.size() - done,
                                   static_cast<off_t>(f.fileEnd + done));
        if (n <= 0) storeFailed(inFolder(f.folder) + ": " + systemText(n < 0 ? errno : ENOSPC));
        done += static_cast<size_t>(n);
    }
    f.fileEnd += f.pending.size();
    f.pending.clear();
}

// Changed rows of the page go to the end of the file.
void RowStore::flushPage() const {
    Spill& f = *spill_;
    for (size_t k = 0; k < f.page.size(); ++k) {
        if (!f.dirty[k]) continue;
        const size_t at = f.pageStart + k;
        const size_t before = f.pending.size();
        encode(f.pending, f.page[k]);
        // The row now points to its new record. The old one stays in the file unused, so repeated
        // changes make the file grow.
        f.offsets[at] = f.fileEnd + before;
        f.lengths[at] = static_cast<uint32_t>(f.pending.size() - before);
        f.dirty[k] = false;
    }
}

// Changed rows must be encoded before the page is cleared, or their changes would be lost.
void RowStore::dropPage() const {
    flushPage();
    spill_->page.clear();
    spill_->dirty.clear();
    spill_->pageStart = 0;
}

void RowStore::loadPage(size_t i) const {
    Spill& f = *spill_;
    kept(f.folder, [&] {
        dropPage();
        flushWrites();
        // Starts after both flushes, so a failure to save changed rows does not reach the handler
        // that clears the page.
        try {
            // Pages start at multiples of the page size: with 3000 rows, row 2500 loads the page
            // starting at 2048, which holds the remaining 952.
            const size_t start = i / kPage * kPage;
            const size_t count = std::min(kPage, f.offsets.size() - start);
            uint64_t lo = UINT64_MAX, hi = 0, total = 0;
            for (size_t k = start; k < start + count; ++k) {
                lo = std::min(lo, f.offsets[k]);
                hi = std::max(hi, f.offsets[k] + f.lengths[k]);
                total += f.lengths[k];
            }
            auto readAt = [&](char* into, size_t length, uint64_t offset) {
                size_t done = 0;
                while (done < length) {
                    const ssize_t n = ::pread(f.fd, into + done, length - done, static_cast<off_t>(offset + done));
                    if (n < 0) storeFailed(inFolder(f.folder) + ": " + systemText(errno));
                    if (n == 0) throw DamagedRecord{};
                    done += static_cast<size_t>(n);
                }
            };
            f.page.reserve(count);
            std::string buffer;
            // Reads the whole span unless gaps dominate it. Records totalling 100 KiB are read at
            // once if they span up to 264 KiB; one changed row moved far to the end exceeds that,
            // and each record is then read separately.
            if (hi - lo <= 2 * total + (64u << 10)) {
                // The page's records lie together (rows rarely change): one read.
                buffer.resize(hi - lo);
                readAt(buffer.data(), buffer.size(), lo);
                for (size_t k = start; k < start + count; ++k) {
                    const char* p = buffer.data() + (f.offsets[k] - lo);
                    f.page.push_back(decode(p, p + f.lengths[k]));
                }
            } else {
                for (size_t k = start; k < start + count; ++k) {
                    buffer.resize(f.lengths[k]);
                    readAt(buffer.data(), buffer.size(), f.offsets[k]);
                    f.page.push_back(decode(buffer.data(), buffer.data() + buffer.size()));
                }
            }
            f.dirty.assign(count, false);
            f.pageStart = start;
        } catch (...) {
            // No half page may pass for the rows it starts at.
            f.page.clear();
            f.dirty.clear();
            f.pageStart = 0;
            throw;
        }
    });
}

// Even a const read can replace the page, so simultaneous reads of one store need outside locking.
// The index must be below size().
const NativeRow& RowStore::fromFile(size_t i) const {
    const Spill& f = *spill_;
    if (f.page.empty() || i < f.pageStart || i >= f.pageStart + f.page.size()) loadPage(i);
    return f.page[i - f.pageStart];
}

// The read through operator[] is there to bring in the row's page. The row is marked changed
// before the caller touches it, so the change must be made before another page is read; later ones
// would not reach the file.
NativeRow& RowStore::modify(size_t i) {
    if (!spill_) return memory_[i];
    (*this)[i];
    Spill& f = *spill_;
    f.dirty[i - f.pageStart] = true;
    return f.page[i - f.pageStart];
}

// The row is taken by value, so it may come from this store's own page, which can be dropped
// below.
void RowStore::push_back(NativeRow row) {
    kept(folder(), [&] {
        if (!spill_) {
            memory_.push_back(std::move(row));
            // With the limit at 4096, the 4097th row moves all of them to the file.
            if (memory_.size() > kInMemory) spill();
            return;
        }
        // A page ending at the old last row would miss the new one.
        const Spill& f = *spill_;
        if (!f.page.empty() && f.pageStart + f.page.size() == f.offsets.size() && f.page.size() < kPage) dropPage();
        append(row);
    });
}

// The store must not be empty. The page goes first, while the last row still has its table
// entries, since a changed row is recorded through them.
void RowStore::pop_back() {
    if (!spill_) {
        memory_.pop_back();
        return;
    }
    kept(spill_->folder, [&] { dropPage(); });
    spill_->offsets.pop_back();
    spill_->lengths.pop_back();
}

void RowStore::erase(size_t i) {
    if (!spill_) {
        memory_.erase(memory_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
    // Rows after i move down by one, so a page kept here would answer with the wrong rows, and its
    // changes would be saved under the wrong indexes.
    kept(spill_->folder, [&] { dropPage(); });
    spill_->offsets.erase(spill_->offsets.begin() + static_cast<std::ptrdiff_t>(i));
    spill_->lengths.erase(spill_->lengths.begin() + static_cast<std::ptrdiff_t>(i));
}

// Also closes the file and returns the store to memory, which removing rows one at a time does not
// do.
void RowStore::clear() { *this = RowStore(); }

}  // namespace ado::detail
