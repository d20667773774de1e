#include "ado/SqlTokens.h"

namespace ado::detail {

namespace {

// The character classes of the C locale, whatever locale the process runs in.
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(unsigned char c) { return isDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }
bool isSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
unsigned char lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }
unsigned char upper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

bool wordStart(unsigned char c) { return (lower(c) >= 'a' && lower(c) <= 'z') || c == '_' || c == '@' || c == '#' || c >= 0x80; }
bool wordChar(unsigned char c) { return wordStart(c) || isDigit(c) || c == '$'; }

// Index just past a quoted run that starts at i (the opening quote) and ends
// at close, where a doubled close stands for itself.
size_t skipQuoted(std::string_view s, size_t i, char close) {
    size_t j = i + 1;
    while (j < s.size()) {
        if (s[j] == close) {
            if (j + 1 < s.size() && s[j + 1] == close) { j += 2; continue; }
            return j + 1;
        }
        ++j;
    }
    return s.size();
}

}  // namespace

std::vector<Token> Tokenize(std::string_view s) {
    std::vector<Token> out;
    out.reserve(s.size() / 4 + 4);
    int params = 0;
    size_t i = 0;
    auto push = [&](Tok k, size_t from, size_t to) { out.push_back({k, std::string(s.data() + from, to - from)}); };
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t j = i + 1;
        if (isSpace(c)) {
            while (j < s.size() && isSpace(static_cast<unsigned char>(s[j]))) ++j;
            push(Tok::Space, i, j);
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            while (j < s.size() && s[j] != '\n') ++j;
            push(Tok::Comment, i, j);
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            size_t e = s.find("*/", i + 2);
            j = e == std::string_view::npos ? s.size() : e + 2;
            push(Tok::Comment, i, j);
        } else if (c == '\'') {
            j = skipQuoted(s, i, '\'');
            push(Tok::String, i, j);
        } else if ((c == 'N' || c == 'n') && i + 1 < s.size() && s[i + 1] == '\'') {
            j = skipQuoted(s, i + 1, '\'');
            push(Tok::String, i + 1, j);
        } else if (c == '[') {
            j = skipQuoted(s, i, ']');
            push(Tok::QuotedName, i, j);
        } else if (c == '"') {
            j = skipQuoted(s, i, '"');
            push(Tok::QuotedName, i, j);
        } else if (isDigit(c) || (c == '.' && i + 1 < s.size() && isDigit(static_cast<unsigned char>(s[i + 1])))) {
            if (c == '0' && j < s.size() && (s[j] == 'x' || s[j] == 'X')) {
                ++j;
                while (j < s.size() && isHexDigit(static_cast<unsigned char>(s[j]))) ++j;
            } else {
                while (j < s.size() && (isDigit(static_cast<unsigned char>(s[j])) || s[j] == '.')) ++j;
                if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
                    size_t k = j + 1;
                    if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
                    if (k < s.size() && isDigit(static_cast<unsigned char>(s[k]))) {
                        j = k;
                        while (j < s.size() && isDigit(static_cast<unsigned char>(s[j]))) ++j;
                    }
                }
            }
            push(Tok::Number, i, j);
        } else if (wordStart(c)) {
            while (j < s.size() && wordChar(static_cast<unsigned char>(s[j]))) ++j;
            push(Tok::Word, i, j);
        } else if (c == '?') {
            push(Tok::Param, i, j);
            out.back().param = params++;
        } else if (c == '(') {
            push(Tok::LParen, i, j);
        } else if (c == ')') {
            push(Tok::RParen, i, j);
        } else if (c == ',') {
            push(Tok::Comma, i, j);
        } else if (c == ';') {
            push(Tok::Semicolon, i, j);
        } else if (c == '.') {
            push(Tok::Dot, i, j);
        } else {
            static const char* twoChar[] = {"<>", "!=", ">=", "<=", "!<", "!>", "||"};
            for (const char* op : twoChar)
                if (s.substr(i, 2) == op) j = i + 2;
            push(Tok::Op, i, j);
        }
        i = j;
    }
    return out;
}

std::string Upper(std::string_view s) {
    std::string r(s);
    for (char& ch : r) ch = static_cast<char>(upper(static_cast<unsigned char>(ch)));
    return r;
}

std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& ch : r) ch = static_cast<char>(lower(static_cast<unsigned char>(ch)));
    return r;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool IsWord(const Token& t, std::string_view upperWord) { return t.kind == Tok::Word && EqualNoCase(t.text, upperWord); }

bool IsSpace(const Token& t) { return t.kind == Tok::Space || t.kind == Tok::Comment; }

std::string NameOf(const Token& t) {
    if (t.kind != Tok::QuotedName || t.text.size() < 2) return t.text;
    char close = t.text[0] == '[' ? ']' : '"';
    std::string r;
    size_t end = t.text.back() == close ? t.text.size() - 1 : t.text.size();
    for (size_t i = 1; i < end; ++i) {
        r += t.text[i];
        if (t.text[i] == close && i + 1 < end && t.text[i + 1] == close) ++i;
    }
    return r;
}

std::string StringValue(const Token& t) {
    std::string r;
    size_t end = t.text.size() >= 2 && t.text.back() == '\'' ? t.text.size() - 1 : t.text.size();
    for (size_t i = 1; i < end; ++i) {
        r += t.text[i];
        if (t.text[i] == '\'' && i + 1 < end && t.text[i + 1] == '\'') ++i;
    }
    return r;
}

std::string QuoteString(std::string_view value) {
    std::string r = "'";
    for (char ch : value) {
        r += ch;
        if (ch == '\'') r += '\'';
    }
    return r + "'";
}

std::string Join(const std::vector<Token>& tokens) {
    std::string r;
    for (const auto& t : tokens) {
        // Rewritten tokens can meet where the text had a quote between
        // words ('x'WHERE): keep them apart.
        if (!r.empty() && !t.text.empty() && wordChar(static_cast<unsigned char>(r.back())) &&
            wordChar(static_cast<unsigned char>(t.text.front())))
            r += ' ';
        r += t.text;
    }
    return r;
}

std::vector<std::string> WrittenColumnNames(std::string_view sql) {
    std::vector<Token> tokens;
    for (Token& t : Tokenize(sql))
        if (!IsSpace(t)) tokens.push_back(std::move(t));
    size_t i = 0;
    if (i >= tokens.size() || !IsWord(tokens[i], "SELECT")) return {};
    ++i;
    if (i < tokens.size() && (IsWord(tokens[i], "DISTINCT") || IsWord(tokens[i], "ALL"))) ++i;
    auto isName = [](const Token& t) { return t.kind == Tok::QuotedName || t.kind == Tok::Word; };
    std::vector<std::string> names;
    std::vector<const Token*> item;
    auto close = [&] {
        // name (. name)*
        bool bare = !item.empty() && item.size() % 2 == 1;
        for (size_t k = 0; bare && k < item.size(); ++k)
            bare = k % 2 == 0 ? isName(*item[k]) : item[k]->kind == Tok::Dot;
        names.push_back(bare ? NameOf(*item.back()) : std::string());
        item.clear();
    };
    int depth = 0;
    for (; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Tok::LParen) ++depth;
        if (t.kind == Tok::RParen) --depth;
        if (depth == 0) {
            if (t.kind == Tok::Comma) {
                close();
                continue;
            }
            if (t.kind == Tok::Semicolon || IsWord(t, "FROM")) break;
        }
        item.push_back(&t);
    }
    close();
    return names;
}

std::vector<size_t> ValueLiterals(std::string_view sql, const std::vector<Token>& tokens) {
    std::vector<size_t> found;
    size_t length = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        length += t.text.size();
        if (t.kind == Tok::Comment) return {};
        // "?NNN" numbers its value: the order of the values would not tell.
        if (t.kind == Tok::Param && (t.text != "?" || (i + 1 < tokens.size() && (tokens[i + 1].kind == Tok::Number ||
                                                                                  tokens[i + 1].kind == Tok::Word))))
            return {};
        if (t.kind == Tok::Op && (t.text == "@" || t.text == ":" || t.text == "$")) return {};
    }
    if (length != sql.size()) return {};  // an N'' literal: its prefix is not in the tokens
    size_t first = 0;
    while (first < tokens.size() && IsSpace(tokens[first])) ++first;
    if (first == tokens.size() ||
        !(IsWord(tokens[first], "SELECT") || IsWord(tokens[first], "UPDATE") || IsWord(tokens[first], "DELETE")))
        return {};
    int depth = 0;
    bool active = false;
    const Token* previous = nullptr;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Tok::LParen) ++depth;
        else if (t.kind == Tok::RParen) --depth;
        else if (depth == 0 && (IsWord(t, "WHERE") || IsWord(t, "SET"))) active = true;
        else if (active && previous && previous->kind == Tok::Op && (previous->text == "=" || previous->text == "<>") &&
                 (t.kind == Tok::String || t.kind == Tok::Number) && found.size() < 100)
            found.push_back(i);
        if (!IsSpace(t)) previous = &t;
    }
    return found;
}

}  // namespace ado::detail
