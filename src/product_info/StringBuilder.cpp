/*
 * Keeps text in one UTF-16 buffer whose first length_ units are the content; what lies beyond is
 * spare room that reads must leave out. Incoming text is converted from UTF-8, given room by
 * Reserve and written over existing units, and length_ moves last. toString and Find cut the
 * buffer at length_ before using it.
 */
#include "product_info/StringBuilder.h"

#include "product_info/Utf16.h"
#include "runtime/Errors.h"

namespace product_info {

namespace {

// Folds A-Z and U+00C0 to U+00DE by adding 32, except the multiplication sign U+00D7, which is no
// letter; other characters compare exactly.
char16_t Lower(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 32);
    return c;
}

}  // namespace

void cStringBuilder::SetChunkSize(long iChunkSize) {
    if (iChunkSize <= 0) vb::Raise(vb::err::InvalidProcedureCall);
    chunk_ = static_cast<size_t>(iChunkSize);
}

std::string cStringBuilder::toString() const {
    if (length_ == 0) return {};
    return Utf16ToUtf8(std::u16string_view(buffer_).substr(0, length_));
}

// Capacity grows from its current value in chunk_ steps: with 8192, a need of 8193 gives 16384.
// The loop ends because SetChunkSize refuses steps of 0 or less.
void cStringBuilder::Reserve(size_t needed) {
    if (needed <= capacity_) return;
    size_t capacity = capacity_;
    while (capacity < needed) capacity += chunk_;
    buffer_.resize(capacity, u' ');
    capacity_ = capacity;
}

void cStringBuilder::SetTheString(std::string_view sThis) {
    if (sThis.empty()) {
        Clear();
        return;
    }
    const std::u16string s = Utf8ToUtf16(sThis);
    Reserve(s.size());
    buffer_.replace(0, s.size(), s);
    length_ = s.size();
}

void cStringBuilder::Clear() {
    buffer_.clear();
    buffer_.shrink_to_fit();
    length_ = 0;
    capacity_ = 0;
}

void cStringBuilder::AppendUtf16(std::u16string_view s) {
    Reserve(length_ + s.size());
    buffer_.replace(length_, s.size(), s);
    length_ += s.size();
}

void cStringBuilder::Append(std::string_view sThis) { AppendUtf16(Utf8ToUtf16(sThis)); }

void cStringBuilder::AppendNL(std::string_view sThis) {
    Append(sThis);
    Append("\r\n");
}

void cStringBuilder::Insert(long iIndex, std::string_view sThis) {
    if (iIndex < 0 || iIndex > Length()) vb::Raise(vb::err::SubscriptOutOfRange);
    const std::u16string s = Utf8ToUtf16(sThis);
    Reserve(length_ + s.size());
    const size_t at = static_cast<size_t>(iIndex);
    // The tail moves right first, so that the new text cannot overwrite it: "XY" into "abcd" at 1
    // moves "bcd" to 3, then gives "aXYbcd".
    buffer_.replace(at + s.size(), length_ - at, buffer_, at, length_ - at);
    buffer_.replace(at, s.size(), s);
    length_ += s.size();
}

void cStringBuilder::Remove(long iIndex, long lLen) {
    if (iIndex < 0 || lLen < 0 || iIndex + lLen > Length()) vb::Raise(vb::err::SubscriptOutOfRange);
    const size_t at = static_cast<size_t>(iIndex), n = static_cast<size_t>(lLen);
    buffer_.replace(at, length_ - at - n, buffer_, at + n, length_ - at - n);
    length_ -= n;
    for (size_t i = length_; i < length_ + n; ++i) buffer_[i] = u' ';
}

long cStringBuilder::Find(std::string_view sToFind, long lStartIndex, int compare) const {
    std::u16string find = Utf8ToUtf16(sToFind);
    std::u16string content = buffer_.substr(0, length_);
    if (compare == 1) {
        for (auto& c : find) c = Lower(c);
        for (auto& c : content) c = Lower(c);
    }
    // The 1-based start 3 becomes offset 2, and a hit at offset 2 is returned as 3; a start past
    // the end finds nothing.
    const size_t from = lStartIndex <= 0 ? 0 : static_cast<size_t>(lStartIndex - 1);
    if (from > content.size()) return 0;
    const size_t at = content.find(find, from);
    return at == std::u16string::npos ? 0 : static_cast<long>(at + 1);
}

void cStringBuilder::HeapMinimize() {
    if (capacity_ - length_ <= chunk_) return;
    size_t capacity = capacity_;
    while (capacity - length_ > chunk_) capacity -= chunk_;
    capacity_ = capacity;
    buffer_.resize(capacity_);
    buffer_.shrink_to_fit();
}

}  // namespace product_info
