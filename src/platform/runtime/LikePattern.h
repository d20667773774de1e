#pragma once
// The pattern matcher behind both LIKE operators of the system: the
// language's Like (vb::LikeText) and SQL Server's LIKE as the SQLite
// provider registers it. One engine, so a pattern means the same in code
// and in a statement. Header only and free of the rest of the run-time: the
// loadable SQLite module compiles it too.
//
// Patterns and texts are sequences of code points already folded by the
// caller (lower case for a comparison that ignores case).
//
// Basic syntax: "?" one character, "*" any run, "#" a digit, "[a-z]" and
// "[!a-z]" a character in / not in the list; "[]" is an empty run. An
// unclosed "[" or a reversed range makes the pattern invalid.
//
// Sql syntax: "_" one character, "%" any run, "[a-z]" and "[^a-z]" a
// character in / not in the list ("[%]", "[_]" and "[[]" stand for the
// character itself; "-" first or last in a list is itself); the escape
// character, when given, makes the next character literal. A pattern is
// never invalid: an unclosed "[" or an empty list matches no character.
//
// Matching keeps one back-track point (the latest run), so it takes at most
// text length x pattern length steps whatever the pattern.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vb::likepattern {

enum class Syntax { Basic, Sql };

inline constexpr char32_t kNoEscape = 0xFFFFFFFF;

struct Item {
    enum Kind { Literal, AnyChar, AnyRun, Digit, Set };
    explicit Item(Kind k, char32_t c = 0) : kind(k), cp(c) {}
    Kind kind;
    char32_t cp = 0;
    bool negate = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;
};

using Pattern = std::vector<Item>;

// nullopt when a Basic pattern is invalid.
inline std::optional<Pattern> Compile(const std::u32string& p, Syntax syntax, char32_t escape = kNoEscape) {
    Pattern items;
    const bool sql = syntax == Syntax::Sql;
    for (size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        if (sql && c == escape) {
            // A trailing escape stands for itself.
            items.emplace_back(Item::Literal, i + 1 < p.size() ? p[++i] : c);
            continue;
        }
        if (c == (sql ? U'_' : U'?')) { items.emplace_back(Item::AnyChar); continue; }
        if (c == (sql ? U'%' : U'*')) {
            if (items.empty() || items.back().kind != Item::AnyRun) items.emplace_back(Item::AnyRun);
            continue;
        }
        if (!sql && c == U'#') { items.emplace_back(Item::Digit); continue; }
        if (c != U'[') { items.emplace_back(Item::Literal, c); continue; }

        Item set(Item::Set);
        size_t j = i + 1;
        if (j < p.size() && p[j] == (sql ? U'^' : U'!')) { set.negate = true; ++j; }
        const size_t first = j;
        while (j < p.size() && p[j] != U']') {
            char32_t lo = p[j], hi = p[j];
            if (j + 2 < p.size() && p[j + 1] == U'-' && p[j + 2] != U']') {
                hi = p[j + 2];
                j += 2;
                if (hi < lo && !sql) return std::nullopt;
            }
            set.ranges.emplace_back(lo, hi);
            ++j;
        }
        if (j >= p.size()) {
            if (!sql) return std::nullopt;
            items.emplace_back(Item::Set);   // no member: matches nothing
            break;
        }
        // Basic "[]" is the empty run: no item at all.
        if (sql || j > first || set.negate) items.push_back(std::move(set));
        i = j;
    }
    return items;
}

inline bool MatchesOne(const Item& item, char32_t c) {
    switch (item.kind) {
    case Item::Literal: return item.cp == c;
    case Item::AnyChar: return true;
    case Item::Digit: return c >= U'0' && c <= U'9';
    case Item::Set: {
        bool in = false;
        for (const auto& [lo, hi] : item.ranges) in = in || (c >= lo && c <= hi);
        return in != item.negate;
    }
    case Item::AnyRun: return true;
    }
    return false;
}

inline bool Match(const Pattern& items, const std::u32string& s) {
    size_t ti = 0, si = 0;
    size_t runItem = std::string::npos, runText = 0;
    while (si < s.size()) {
        if (ti < items.size() && items[ti].kind == Item::AnyRun) {
            runItem = ti++;
            runText = si;
        } else if (ti < items.size() && MatchesOne(items[ti], s[si])) {
            ++ti;
            ++si;
        } else if (runItem != std::string::npos) {
            ti = runItem + 1;
            si = ++runText;
        } else {
            return false;
        }
    }
    while (ti < items.size() && items[ti].kind == Item::AnyRun) ++ti;
    return ti == items.size();
}

}  // namespace vb::likepattern
