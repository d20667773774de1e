#include <vector>

#include "Errors.h"
#include "Strings.h"

namespace vb {
namespace {

struct Token {
    enum Kind { Literal, AnyChar, AnyRun, Digit, Set };
    explicit Token(Kind k, char32_t c = 0) : kind(k), cp(c) {}
    Kind kind;
    char32_t cp;
    bool negate = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;
};

char32_t fold(char32_t c, Compare compare) {
    if (compare == Compare::Binary) return c;
    const std::string lower = LCase(Utf8Of(c));
    size_t pos = 0;
    return NextCodePoint(lower, pos);
}

std::vector<char32_t> codePoints(std::string_view s, Compare compare) {
    std::vector<char32_t> out;
    for (size_t pos = 0; pos < s.size();) out.push_back(fold(NextCodePoint(s, pos), compare));
    return out;
}

std::vector<Token> compile(std::string_view pattern, Compare compare) {
    const std::vector<char32_t> p = codePoints(pattern, compare);
    std::vector<Token> tokens;
    for (size_t i = 0; i < p.size(); ++i) {
        switch (p[i]) {
        case '?': tokens.emplace_back(Token::AnyChar); break;
        case '*': tokens.emplace_back(Token::AnyRun); break;
        case '#': tokens.emplace_back(Token::Digit); break;
        case '[': {
            Token t(Token::Set);
            size_t j = i + 1;
            if (j < p.size() && p[j] == '!') { t.negate = true; ++j; }
            const size_t first = j;
            while (j < p.size() && p[j] != ']') {
                char32_t lo = p[j], hi = p[j];
                if (j + 2 < p.size() && p[j + 1] == '-' && p[j + 2] != ']') {
                    hi = p[j + 2];
                    j += 2;
                    if (hi < lo) Raise(err::InvalidPatternString);
                }
                t.ranges.emplace_back(lo, hi);
                ++j;
            }
            if (j >= p.size()) Raise(err::InvalidPatternString);
            // "[]" matches nothing at all: the empty run, so it adds no token.
            if (j > first || t.negate) tokens.push_back(std::move(t));
            i = j;
            break;
        }
        default: tokens.emplace_back(Token::Literal, p[i]);
        }
    }
    return tokens;
}

bool matchOne(const Token& t, char32_t c) {
    switch (t.kind) {
    case Token::Literal: return t.cp == c;
    case Token::AnyChar: return true;
    case Token::Digit: return c >= '0' && c <= '9';
    case Token::Set: {
        bool in = false;
        for (const auto& [lo, hi] : t.ranges) in = in || (c >= lo && c <= hi);
        return in != t.negate;
    }
    case Token::AnyRun: return true;
    }
    return false;
}

}  // namespace

bool LikeText(std::string_view text, std::string_view pattern, Compare compare) {
    const std::vector<Token> tokens = compile(pattern, compare);
    const std::vector<char32_t> s = codePoints(text, compare);
    // Greedy matching with one back-track point: the latest "*".
    size_t ti = 0, si = 0;
    size_t starToken = std::string::npos, starText = 0;
    while (si < s.size()) {
        if (ti < tokens.size() && tokens[ti].kind == Token::AnyRun) {
            starToken = ti++;
            starText = si;
        } else if (ti < tokens.size() && matchOne(tokens[ti], s[si])) {
            ++ti;
            ++si;
        } else if (starToken != std::string::npos) {
            ti = starToken + 1;
            si = ++starText;
        } else {
            return false;
        }
    }
    while (ti < tokens.size() && tokens[ti].kind == Token::AnyRun) ++ti;
    return ti == tokens.size();
}

}  // namespace vb
