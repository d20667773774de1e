/*
 * Exercises a string buffer whose storage grows in chunks and which reports bad arguments as
 * numbered runtime errors. Each test builds its own buffer and checks its state after every few
 * calls, so later expectations depend on the earlier edits.
 */
#include "product_info/StringBuilder.h"

#include <gtest/gtest.h>

#include "runtime/Errors.h"

using product_info::cStringBuilder;

namespace {

// Returns 0 when f finishes normally, so 0 stands for "no error"; exceptions of other types pass
// through to the test framework.
long ErrorNumber(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::RuntimeError& e) {
        return e.Number();
    }
    return 0;
}

TEST(StringBuilder, GrowsByWholeChunks) {
    cStringBuilder sb;
    EXPECT_EQ(sb.ChunkSize(), 8192);
    EXPECT_EQ(sb.Capacity(), 0);
    // One character more than a chunk holds, so a second is needed: 2 * 8192 = 16384.
    sb.Append(std::string(8193, 'x'));
    EXPECT_EQ(sb.Length(), 8193);
    EXPECT_EQ(sb.Capacity(), 16384);
    sb.Remove(0, 8000);
    sb.HeapMinimize();
    EXPECT_EQ(sb.Capacity(), 8192);
    sb.SetTheString("");
    EXPECT_EQ(sb.Capacity(), 0);
    EXPECT_EQ(sb.toString(), "");
    EXPECT_EQ(ErrorNumber([&] { sb.SetChunkSize(0); }), 5);
}

TEST(StringBuilder, InsertRemoveAndTheirBounds) {
    cStringBuilder sb;
    sb.Append("abc");
    sb.Insert(3, "d");  // at Length: appends
    EXPECT_EQ(sb.toString(), "abcd");
    EXPECT_EQ(ErrorNumber([&] { sb.Insert(5, "x"); }), 9);
    EXPECT_EQ(ErrorNumber([&] { sb.Insert(-1, "x"); }), 9);
    EXPECT_EQ(sb.toString(), "abcd");
    sb.Insert(1, "XY");
    EXPECT_EQ(sb.toString(), "aXYbcd");
    // Removing 3 from offset 4 would end at 7, past the six characters; the call is refused, not
    // shortened.
    EXPECT_EQ(ErrorNumber([&] { sb.Remove(4, 3); }), 9);
    EXPECT_EQ(sb.toString(), "aXYbcd");
    sb.Remove(1, 2);
    EXPECT_EQ(sb.toString(), "abcd");
    sb.AppendNL("é");
    EXPECT_EQ(sb.toString(), "abcdé\r\n");
    // Four letters, é and CR LF make 7, so é counts once although UTF-8 stores it in two bytes.
    EXPECT_EQ(sb.Length(), 7);
}

TEST(StringBuilder, FindLooksOnlyInsideTheContent) {
    cStringBuilder sb;
    sb.Append("abc");
    // Results count from 1, with 0 for not found, whereas Insert and Remove take offsets from 0.
    EXPECT_EQ(sb.Find("b", 0), 2);
    EXPECT_EQ(sb.Find("B", 0, 0), 0);
    EXPECT_EQ(sb.Find("B", 0, 1), 2);
    EXPECT_EQ(sb.Find("a", 2), 0);
    EXPECT_EQ(sb.Find("c", 3), 3);
    sb.SetTheString("ab");
    EXPECT_EQ(sb.Find(" "), 0);  // the blanks beyond the content do not count
}

}  // namespace
