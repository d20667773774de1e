/*
 * Tests a text against a pattern by turning both into code points, folded alike, and handing them
 * to the shared matcher; a malformed pattern raises error 93.
 */
#include <string>

#include "Errors.h"
#include "LikePattern.h"
#include "Strings.h"

namespace vb {
namespace {

char32_t fold(char32_t c, Compare compare) {
    if (compare == Compare::Binary) return c;
    const std::string lower = LCase(Utf8Of(c));
    size_t pos = 0;
    // Only the first code point of the lower-case text is kept, so one character stays one
    // element.
    return NextCodePoint(lower, pos);
}

std::u32string codePoints(std::string_view s, Compare compare) {
    std::u32string out;
    for (size_t pos = 0; pos < s.size();) out.push_back(fold(NextCodePoint(s, pos), compare));
    return out;
}

}  // namespace

bool LikeText(std::string_view text, std::string_view pattern, Compare compare) {
    const auto items = likepattern::Compile(codePoints(pattern, compare), likepattern::Syntax::Basic);
    if (!items) Raise(err::InvalidPatternString);
    return likepattern::Match(*items, codePoints(text, compare));
}

}  // namespace vb
