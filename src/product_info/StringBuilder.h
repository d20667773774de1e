#pragma once
// cStringBuilder: a growable text buffer that grows in whole chunks, so that
// appending small pieces one at a time costs no reallocation per piece.
// Lengths, capacities and indexes count UTF-16 code units (characters for
// every text outside the supplementary planes); texts go in and out as UTF-8.

#include <string>
#include <string_view>

namespace product_info {

class cStringBuilder {
public:
    long Length() const { return static_cast<long>(length_); }
    long Capacity() const { return static_cast<long>(capacity_); }
    // Growth step in characters; 8192 for a new builder. Raises 5 for a step
    // of 0 or less.
    long ChunkSize() const { return static_cast<long>(chunk_); }
    void SetChunkSize(long iChunkSize);

    std::string toString() const;
    // Replaces the content; an empty text also drops the capacity to 0.
    void SetTheString(std::string_view sThis);
    void Clear();

    void Append(std::string_view sThis);
    void AppendByVal(std::string sThis) { Append(sThis); }
    void AppendNL(std::string_view sThis);
    void AppendUtf16(std::u16string_view sThis);
    // 0-based index from 0 to Length; otherwise raises 9 and changes nothing.
    void Insert(long iIndex, std::string_view sThis);
    void InsertByVal(long iIndex, std::string sThis) { Insert(iIndex, sThis); }
    // Removes lLen characters from the 0-based iIndex; a stretch outside the
    // content raises 9 and changes nothing.
    void Remove(long iIndex, long lLen);
    // 1-based position of the first occurrence wholly inside the content at
    // or after lStartIndex (from the start when 0 or less); compare 0 exact,
    // 1 without regard to case; 0 when there is none.
    long Find(std::string_view sToFind, long lStartIndex = 0, int compare = 0) const;
    // Gives back whole chunks of free room while more than one chunk is free.
    void HeapMinimize();

private:
    void Reserve(size_t needed);

    std::u16string buffer_;  // content, then blanks up to the capacity
    size_t length_ = 0;
    size_t capacity_ = 0;
    size_t chunk_ = 8192;
};

}  // namespace product_info
