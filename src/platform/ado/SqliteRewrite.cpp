// Expression rewrites of the SQLite dialect.
//
// Rules for "+": SQL Server adds numbers and joins texts with the same sign;
// SQLite joins with "||". A chain of operands joined by "+" becomes a
// chain of "||" when any of its operands is text: a string literal, a column
// the schema declares as text, a text function (LTRIM, SUBSTRING, CONVERT to
// a character type ...), ISNULL/COALESCE of a text, or a parenthesis holding
// such a chain. An operand made of several terms ("a * 2") is a number.
//
// Literals and placeholders: on the server every text comparison follows
// the database's collation, also LTRIM(col) = 'x' or 'a' = 'A'; SQLite
// compares a function's result in binary. So outside DDL each string
// literal and placeholder gets COLLATE CI_AS, which decides any comparison
// it takes part in (a number compares as before).
//
// The left operand of IN that is not a plain column gets COLLATE CI_AS
// too: SQLite compares "x IN (...)" under x's collation alone.
//
// Date literals: a string compared with (or assigned to, or inserted into) a
// column the schema declares as a date is read as SQL Server reads it
// ('yyyymmdd', ISO, or 'dd/mm/yyyy' or 'dd/mm/yy' in the data source's date
// order) and written as 'yyyy-mm-dd hh:mm:ss', the form dates are stored
// in; a text that is no date is refused with the server's error 241, never
// compared as text.

#include <cctype>
#include <map>
#include <set>

#include "ado/Collation.h"
#include "ado/SqliteTranslate.h"
#include "ado/Types.h"

namespace ado::detail {

// Counts depth from the "(" at open and returns the index of its partner, so in "(a (b) c)" the
// inner pair is passed over. With no partner it returns end, which is not a token of the range:
// callers clamp it or test for it before reading.
size_t MatchParen(const Tokens& t, size_t open, size_t end) {
    int depth = 0;
    for (size_t i = open; i < end; ++i) {
        if (t[i].kind == Tok::LParen) ++depth;
        else if (t[i].kind == Tok::RParen && --depth == 0) return i;
    }
    return end;
}

// Returns end when nothing but space is left, so a caller compares the result with its own end
// before reading the token.
size_t NextSignificant(const Tokens& t, size_t i, size_t end) {
    while (i < end && IsSpace(t[i])) ++i;
    return i;
}

namespace {

enum class TypeClass { Text, Integer, Real, Date, Other };

// A length of -1 means the type gave no number; convertTo cuts a text when the length is above
// zero.
struct SqlType {
    TypeClass cls = TypeClass::Other;
    int length = -1;
};

// Reads a type from tokens [b, e): "VARCHAR(10)" gives Text with length 10. In "VARCHAR(MAX)" the
// token after "(" is no number, so the length stays -1 and nothing is cut. An unlisted name stays
// Other, and convertTo then writes the type out instead of choosing one.
SqlType typeOf(const Tokens& t, size_t b, size_t e) {
    SqlType r;
    size_t i = NextSignificant(t, b, e);
    if (i >= e || t[i].kind != Tok::Word) return r;
    std::string base = Upper(t[i].text);
    static const std::map<std::string, TypeClass> classes = {
        {"CHAR", TypeClass::Text},       {"VARCHAR", TypeClass::Text},     {"NCHAR", TypeClass::Text},
        {"NVARCHAR", TypeClass::Text},   {"TEXT", TypeClass::Text},        {"NTEXT", TypeClass::Text},
        {"SYSNAME", TypeClass::Text},    {"INT", TypeClass::Integer},      {"INTEGER", TypeClass::Integer},
        {"SMALLINT", TypeClass::Integer}, {"TINYINT", TypeClass::Integer}, {"BIGINT", TypeClass::Integer},
        {"BIT", TypeClass::Integer},     {"FLOAT", TypeClass::Real},       {"REAL", TypeClass::Real},
        {"MONEY", TypeClass::Real},      {"SMALLMONEY", TypeClass::Real},  {"DECIMAL", TypeClass::Real},
        {"NUMERIC", TypeClass::Real},    {"DEC", TypeClass::Real},         {"DATETIME", TypeClass::Date},
        {"SMALLDATETIME", TypeClass::Date}, {"DATE", TypeClass::Date},     {"DATETIME2", TypeClass::Date}};
    auto it = classes.find(base);
    if (it != classes.end()) r.cls = it->second;
    size_t j = NextSignificant(t, i + 1, e);
    if (j < e && t[j].kind == Tok::LParen) {
        size_t k = NextSignificant(t, j + 1, e);
        if (k < e && t[k].kind == Tok::Number) r.length = std::atoi(t[k].text.c_str());
    }
    return r;
}

// Maps a CONVERT style to a strftime format. A null result, also for the -1 that stands for no
// style, makes convertTo use a plain CAST to TEXT.
const char* strftimeFormat(int style) {
    switch (style) {
    case 1: return "%m/%d/%y";
    case 3: return "%d/%m/%y";
    case 23: return "%Y-%m-%d";
    case 101: return "%m/%d/%Y";
    case 102: return "%Y.%m.%d";
    case 103: return "%d/%m/%Y";
    case 104: return "%d.%m.%Y";
    case 105: return "%d-%m-%Y";
    case 108: return "%H:%M:%S";
    case 111: return "%Y/%m/%d";
    case 112: return "%Y%m%d";
    case 120: return "%Y-%m-%d %H:%M:%S";
    case 121: return "%Y-%m-%d %H:%M:%f";
    default: return nullptr;
    }
}

// Word tokens also carry whole pieces of finished SQL, such as ") AS INTEGER)". That works because
// the rewriter reads from t_ and does not scan its own output again.
Token word(std::string text) { return Token{Tok::Word, std::move(text)}; }

// These words end a chain of operands. LEFT and RIGHT are function names too, so elementsOf asks
// isFunctionCall before it treats a word from this list as a boundary.
bool isKeyword(const std::string& upper) {
    static const std::set<std::string> words = {
        "SELECT", "FROM",  "WHERE", "AND",    "OR",      "NOT",    "AS",     "ON",     "THEN",   "ELSE",
        "WHEN",   "CASE",  "END",   "IN",     "IS",      "LIKE",   "BETWEEN", "SET",   "VALUES", "ORDER",
        "GROUP",  "BY",    "HAVING", "UNION", "ALL",     "JOIN",   "INNER",  "LEFT",   "RIGHT",  "OUTER",
        "CROSS",  "INTO",  "INSERT", "UPDATE", "DELETE", "DISTINCT", "TOP",  "EXISTS", "NULL",   "ASC",
        "DESC",   "LIMIT", "ESCAPE", "COLLATE", "EXCEPT", "INTERSECT", "FULL", "USING", "WITH",  "PERCENT"};
    return words.count(upper) > 0;
}

// Works in two passes over one token list. The marking pass stores its decisions by token index in
// replace_ and collateAfter_; the writing pass, rewrite, looks them up while it builds the output.
// Indexes always refer to the original tokens, so t_ must not change in between.
class Rewriter {
public:
    Rewriter(const Tokens& t, const SchemaHints& hints, DateOrder order, bool collate)
        : t_(t), hints_(hints), order_(order), collate_(collate), replace_(t.size()), collateAfter_(t.size()) {}

    // Both marking steps must come before rewrite, which reads their results. A refused date is
    // thrown from the marking, before any output exists.
    Tokens run() {
        markLevel(0, t_.size());
        markInsertDates();
        return rewrite(0, t_.size());
    }

private:
    // Element of one nesting level, for the "+" and date analysis.
    struct Element {
        // Boundary and Compare both end a chain of operands; Compare is kept apart because date
        // literals are looked for beside it. Arith stays inside the chain and turns its term into
        // a number.
        enum Kind { Atom, Plus, Arith, Compare, Boundary } kind;
        size_t begin, end;   // tokens [begin, end)
    };

    // Splits one nesting level into elements. A parenthesis, a function call with its arguments
    // and a CASE up to its END are one Atom each, so "a + LTRIM(b) = 'x'" gives Atom, Plus, Atom,
    // Compare, Atom. What stands inside parentheses is a level of its own, visited by markLevel.
    std::vector<Element> elementsOf(size_t b, size_t e) {
        std::vector<Element> out;
        size_t i = b;
        while (i < e) {
            const Token& tk = t_[i];
            if (IsSpace(tk)) { ++i; continue; }
            if (tk.kind == Tok::LParen) {
                size_t close = MatchParen(t_, i, e);
                // Without a closing parenthesis close equals e; the clamp keeps the element inside
                // the range, and the next i lies past e and ends the loop.
                out.push_back({Element::Atom, i, std::min(close + 1, e)});
                i = close + 1;
            } else if (tk.kind == Tok::Word && isKeyword(Upper(tk.text)) && !isFunctionCall(i, e)) {
                if (IsWord(tk, "CASE")) {
                    // As one Atom, a CASE can be an operand of "+" without its WHEN and THEN
                    // cutting the surrounding chain.
                    size_t end = caseEnd(i, e);
                    out.push_back({Element::Atom, i, end});
                    i = end;
                } else {
                    out.push_back({Element::Boundary, i, i + 1});
                    ++i;
                }
            } else if (tk.kind == Tok::Word || tk.kind == Tok::QuotedName) {
                size_t j = i + 1;
                if (isFunctionCall(i, e)) {
                    size_t lp = NextSignificant(t_, i + 1, e);
                    j = std::min(MatchParen(t_, lp, e) + 1, e);
                } else {
                    // Takes a qualified name as one operand: "o.name" is three tokens and one
                    // Atom, whose last token is the column.
                    while (j + 1 < e && t_[j].kind == Tok::Dot &&
                           (t_[j + 1].kind == Tok::Word || t_[j + 1].kind == Tok::QuotedName))
                        j += 2;
                }
                out.push_back({Element::Atom, i, j});
                i = j;
            } else if (tk.kind == Tok::String || tk.kind == Tok::Number || tk.kind == Tok::Param) {
                out.push_back({Element::Atom, i, i + 1});
                ++i;
            } else if (tk.kind == Tok::Op) {
                if (tk.text == "+") out.push_back({Element::Plus, i, i + 1});
                else if (tk.text == "-" || tk.text == "*" || tk.text == "/" || tk.text == "%")
                    out.push_back({Element::Arith, i, i + 1});
                else if (tk.text == "=" || tk.text == "<" || tk.text == ">" || tk.text == "<>" || tk.text == "!=" ||
                         tk.text == "<=" || tk.text == ">=" || tk.text == "!<" || tk.text == "!>")
                    out.push_back({Element::Compare, i, i + 1});
                else out.push_back({Element::Boundary, i, i + 1});
                ++i;
            } else {
                out.push_back({Element::Boundary, i, i + 1});
                ++i;
            }
        }
        return out;
    }

    // Space between the name and "(" is allowed. "LEFT (x, 2)" is a call, while "LEFT JOIN" is
    // not, as no parenthesis follows. The table in "INSERT INTO t (a)" passes as a call too;
    // rewriteCall returns false for names it does not know, so such a name is written as it
    // stands.
    bool isFunctionCall(size_t i, size_t e) const {
        if (t_[i].kind != Tok::Word) return false;
        size_t j = NextSignificant(t_, i + 1, e);
        if (j >= e || t_[j].kind != Tok::LParen) return false;
        std::string u = Upper(t_[i].text);
        // Keywords that take a parenthesis without being functions.
        static const std::set<std::string> notCalls = {"IN", "EXISTS", "VALUES", "AS", "ON", "AND", "OR", "NOT",
                                                       "FROM", "JOIN", "WHERE", "SELECT", "INTO", "THEN", "ELSE",
                                                       "WHEN", "USING", "OVER", "TABLE", "BY", "UNION", "ALL"};
        return notCalls.count(u) == 0;
    }

    // Returns the index after the END that closes the CASE at i. Nested CASEs raise the depth, so
    // their END does not stop the search; without a closing END the result is e.
    size_t caseEnd(size_t i, size_t e) const {
        int depth = 0;
        for (size_t k = i; k < e; ++k) {
            if (t_[k].kind == Tok::LParen) { k = MatchParen(t_, k, e); continue; }
            if (IsWord(t_[k], "CASE")) ++depth;
            else if (IsWord(t_[k], "END") && --depth == 0) return k + 1;
        }
        return e;
    }

    // Gives the column part in lower case: "o.OrderDate" becomes "orderdate". The hints are
    // therefore searched with lower-case names, and the qualifier plays no part in the match.
    std::string lastName(const Element& el) const {
        size_t k = el.end;
        while (k > el.begin && IsSpace(t_[k - 1])) --k;
        return Lower(NameOf(t_[k - 1]));
    }

    bool isIdentifier(const Element& el) const {
        return el.kind == Element::Atom && (t_[el.begin].kind == Tok::Word || t_[el.begin].kind == Tok::QuotedName) &&
               !isFunctionCall(el.begin, el.end) && !IsWord(t_[el.begin], "CASE");
    }

    bool isDateColumn(const Element& el) const {
        return isIdentifier(el) && hints_.dateColumns.count(lastName(el)) > 0;
    }

    // Each atom is asked about from every level above it: the answer is
    // kept, so nested parentheses cost linear time.
    bool isTextAtom(const Element& el) {
        // Zero, the map's default, means not asked yet. The reference stays valid although
        // findTextAtom may come back here and insert more atoms, because a std::map does not move
        // its elements; a vector would.
        auto& known = textAtom_[el.begin];
        if (known == 0) known = findTextAtom(el) ? 1 : 2;
        return known == 1;
    }

    // Decides by the atom's first token. A number or placeholder does not count as text by itself,
    // but "'a' + ?" is still a text chain because of the literal.
    bool findTextAtom(const Element& el) {
        const Token& first = t_[el.begin];
        if (first.kind == Tok::String) return true;
        // The range leaves out the two parentheses, so the content is judged as an expression of
        // its own.
        if (first.kind == Tok::LParen) return isTextExpression(el.begin + 1, el.end - 1);
        if (isIdentifier(el)) return hints_.textColumns.count(lastName(el)) > 0;
        if (first.kind != Tok::Word || !isFunctionCall(el.begin, el.end)) return false;
        std::string name = Upper(first.text);
        static const std::set<std::string> textFunctions = {"LTRIM", "RTRIM", "LEFT", "RIGHT", "SUBSTRING", "SUBSTR",
                                                            "UPPER", "LOWER", "REPLACE", "REPLICATE", "SPACE",
                                                            "CHAR", "NCHAR", "STR", "TRIM"};
        if (textFunctions.count(name)) return true;
        size_t lp = NextSignificant(t_, el.begin + 1, el.end);
        size_t rp = MatchParen(t_, lp, el.end);
        auto args = splitArgs(lp + 1, rp);
        // The type is CONVERT's first argument, whereas CAST has it after AS.
        if (name == "CONVERT" && !args.empty()) return typeOf(t_, args[0].first, args[0].second).cls == TypeClass::Text;
        if (name == "CAST") {
            size_t as = findWord(lp + 1, rp, "AS");
            return as < rp && typeOf(t_, as + 1, rp).cls == TypeClass::Text;
        }
        // The first argument alone decides: ISNULL(name, 0) is text when name is a text column.
        if ((name == "ISNULL" || name == "COALESCE" || name == "IFNULL") && !args.empty())
            return isTextExpression(args[0].first, args[0].second);
        return false;
    }

    // A lone operand is judged by itself, since forEachChain reports nothing without a "+".
    // Otherwise one text chain in the range is enough, so "'a' + b" is text and "a * 2" is not.
    bool isTextExpression(size_t b, size_t e) {
        auto els = elementsOf(b, e);
        bool any = false;
        forEachChain(els, [&](const std::vector<size_t>&, bool text) { any = any || text; });
        if (els.size() == 1 && els[0].kind == Element::Atom) return isTextAtom(els[0]);
        return any;
    }

    // Calls f(plus positions, chain is text) for every chain joined by "+".
    template <class F>
    void forEachChain(const std::vector<Element>& els, F f) {
        // Each round of the loop handles one chain, the elements up to the next Boundary or
        // Compare. One text term makes the entire chain text, because all its "+" signs must
        // become the same operator.
        size_t i = 0;
        while (i < els.size()) {
            if (els[i].kind == Element::Boundary || els[i].kind == Element::Compare) { ++i; continue; }
            std::vector<size_t> pluses;
            bool text = false;
            size_t atoms = 0;
            bool arith = false;
            const Element* single = nullptr;
            // Called at each "+" and at the end of the chain. For "a * 2 + 'x'" the first term has
            // two atoms and an Arith and counts as a number; the second is a single text atom and
            // sets text. The counters then start afresh for the next term.
            auto closeTerm = [&] {
                if (atoms == 1 && !arith && isTextAtom(*single)) text = true;
                atoms = 0, arith = false, single = nullptr;
            };
            for (; i < els.size(); ++i) {
                const Element& el = els[i];
                if (el.kind == Element::Boundary || el.kind == Element::Compare) break;
                if (el.kind == Element::Plus) { closeTerm(); pluses.push_back(el.begin); continue; }
                if (el.kind == Element::Arith) { arith = true; continue; }
                ++atoms;
                single = &el;
            }
            // The last term has no "+" behind it, so it is closed here; without this call "a +
            // 'x'" would not be seen as text.
            closeTerm();
            if (!pluses.empty()) f(pluses, text);
        }
    }

    // Splits at the commas of this level; commas in nested parentheses are skipped, so "a,
    // ISNULL(b, 0)" gives two ranges. An empty or blank list gives none, which is how GETDATE() is
    // recognised. The ranges keep the spaces around an argument.
    std::vector<std::pair<size_t, size_t>> splitArgs(size_t b, size_t e) const {
        std::vector<std::pair<size_t, size_t>> args;
        size_t start = b;
        for (size_t i = b; i < e; ++i) {
            if (t_[i].kind == Tok::LParen) { i = MatchParen(t_, i, e); continue; }
            if (t_[i].kind == Tok::Comma) { args.push_back({start, i}); start = i + 1; }
        }
        if (NextSignificant(t_, start, e) < e || !args.empty()) args.push_back({start, e});
        return args;
    }

    // Skips nested parentheses, so in "CAST(x AS INT) AS VARCHAR" the outer AS is found and not
    // the inner one. Returns e when the word is absent.
    size_t findWord(size_t b, size_t e, std::string_view w) const {
        for (size_t i = b; i < e; ++i) {
            if (t_[i].kind == Tok::LParen) { i = MatchParen(t_, i, e); continue; }
            if (IsWord(t_[i], w)) return i;
        }
        return e;
    }

    // A text next to a date column is read as a date, or refused as the
    // server refuses it: compared as text it would give other rows.
    void markDate(size_t stringIndex) {
        // Anything but a string literal stays as written, so callers may pass a number, a
        // placeholder or a name.
        if (t_[stringIndex].kind != Tok::String) return;
        auto iso = IsoDateText(StringValue(t_[stringIndex]), order_);
        if (!iso)
            throw RefusedBatch(native::DateConversion, "22007",
                               "Conversion failed when converting date and/or time from character string.");
        replace_[stringIndex] = QuoteString(*iso);
    }

    // Goes into each parenthesis first and then studies its own level, where that parenthesis is a
    // single operand. Subqueries and argument lists are thus covered by the same rules as the
    // outer statement.
    void markLevel(size_t b, size_t e) {
        for (size_t i = b; i < e; ++i)
            if (t_[i].kind == Tok::LParen) {
                size_t close = MatchParen(t_, i, e);
                markLevel(i + 1, close);
                i = close;
            }
        auto els = elementsOf(b, e);
        forEachChain(els, [&](const std::vector<size_t>& pluses, bool text) {
            if (text)
                for (size_t p : pluses) replace_[p] = "||";
        });
        for (size_t k = 0; k < els.size(); ++k) {
            // The index tests keep both neighbours inside the list. The literal may stand on
            // either side of the sign, and it must be an operand of one token. The "=" of UPDATE
            // ... SET is a Compare too, so assignments to date columns pass through here.
            if (els[k].kind == Element::Compare && k > 0 && k + 1 < els.size()) {
                if (isDateColumn(els[k - 1]) && els[k + 1].end - els[k + 1].begin == 1) markDate(els[k + 1].begin);
                if (isDateColumn(els[k + 1]) && els[k - 1].end - els[k - 1].begin == 1) markDate(els[k - 1].begin);
            }
            // x IN (...) compares under x's collation alone: an expression
            // (LTRIM(col), CASE ...) has none of its own in SQLite.
            if (els[k].kind == Element::Boundary && IsWord(t_[els[k].begin], "IN") && collate_) {
                // In "LTRIM(a) NOT IN ('x')" the element before IN is NOT, so one more step back
                // reaches the operand. The mark goes on the operand's last token, here the ")",
                // after which rewrite writes the collation.
                size_t left = k;
                if (left > 0 && els[left - 1].kind == Element::Boundary && IsWord(t_[els[left - 1].begin], "NOT")) --left;
                if (left > 0 && els[left - 1].kind == Element::Atom && !isIdentifier(els[left - 1]))
                    collateAfter_[els[left - 1].end - 1] = true;
            }
            // With bounds of one element each, "d BETWEEN '20240101' AND '20240131'" has the low
            // bound at k + 1, AND at k + 2 and the high bound at k + 3.
            if (els[k].kind == Element::Boundary && IsWord(t_[els[k].begin], "BETWEEN") && k > 0 &&
                k + 3 < els.size() && isDateColumn(els[k - 1])) {
                markDate(els[k + 1].begin);
                markDate(els[k + 3].begin);
            }
        }
    }

    // INSERT INTO t (a, b) VALUES ('20240101', ...): values of date columns.
    void markInsertDates() {
        // Values are matched to columns by position. For "(a, d) VALUES (1, '20240101')", with d a
        // date column, dateColumn is {false, true} and the second value of a row is marked.
        size_t e = t_.size();
        size_t i = NextSignificant(t_, 0, e);
        if (i >= e || !IsWord(t_[i], "INSERT")) return;
        // The search stops at VALUES so that the first row of "INSERT INTO t VALUES (...)" is not
        // taken for a column list. Without a list the positions have no names, and nothing is
        // marked.
        size_t lp = i;
        while (lp < e && t_[lp].kind != Tok::LParen && !IsWord(t_[lp], "VALUES")) ++lp;
        if (lp >= e || t_[lp].kind != Tok::LParen) return;
        size_t rp = MatchParen(t_, lp, e);
        std::vector<bool> dateColumn;
        for (auto [ab, ae] : splitArgs(lp + 1, rp)) {
            size_t k = NextSignificant(t_, ab, ae);
            dateColumn.push_back(k < ae && hints_.dateColumns.count(Lower(NameOf(t_[k]))) > 0);
        }
        size_t v = NextSignificant(t_, rp + 1, e);
        // INSERT ... SELECT leaves here, as it has no rows of literals.
        if (v >= e || !IsWord(t_[v], "VALUES")) return;
        // Goes through all the rows of a multi-row VALUES; setting g to the row's closing
        // parenthesis moves on to the next one.
        for (size_t g = v + 1; g < e; ++g) {
            if (t_[g].kind != Tok::LParen) continue;
            size_t ge = MatchParen(t_, g, e);
            auto args = splitArgs(g + 1, ge);
            for (size_t a = 0; a < args.size() && a < dateColumn.size(); ++a) {
                size_t k = NextSignificant(t_, args[a].first, args[a].second);
                // The value must be a single token: the second test checks that nothing but space
                // follows it, so an expression that starts with a literal is left alone.
                if (dateColumn[a] && k < args[a].second && NextSignificant(t_, k + 1, args[a].second) == args[a].second)
                    markDate(k);
            }
            g = ge;
        }
    }

    void append(Tokens& out, const Tokens& more) { out.insert(out.end(), more.begin(), more.end()); }

    static Tokens join(std::initializer_list<Tokens> parts) {
        Tokens r;
        for (const auto& p : parts) r.insert(r.end(), p.begin(), p.end());
        return r;
    }

    // Arguments go through the full rewrite before they are wrapped, so nested calls are
    // translated too. The marks still fit, because the range holds original token indexes.
    Tokens rewriteArg(std::pair<size_t, size_t> a) { return rewrite(a.first, a.second); }

    // Rewrites a function call at i (name) .. rp; returns false to keep it.
    bool rewriteCall(size_t i, size_t lp, size_t rp, Tokens& out) {
        // A call is translated when both its name and its number of arguments fit. The paths that
        // return false have not touched out; rewrite then writes the name unchanged and handles
        // the parenthesis as the next token, so the arguments are still translated.
        std::string name = Upper(t_[i].text);
        auto args = splitArgs(lp + 1, rp);
        auto call = [&](const std::string& fn, std::initializer_list<Tokens> parts) {
            out.push_back(word(fn));
            out.push_back({Tok::LParen, "("});
            bool first = true;
            for (const auto& p : parts) {
                if (!first) out.push_back({Tok::Comma, ", "});
                first = false;
                append(out, p);
            }
            out.push_back({Tok::RParen, ")"});
        };
        auto text = [](std::string s) { return Tokens{word(std::move(s))}; };
        if (name == "GETDATE" && args.empty()) {
            // SQLite's datetime('now') is in UTC; 'localtime' turns it into local time, which
            // GETDATE returns.
            out.push_back(word("datetime('now','localtime')"));
        } else if (name == "ISNULL" && args.size() == 2) {
            call("IFNULL", {rewriteArg(args[0]), rewriteArg(args[1])});
        } else if (name == "LEN" && args.size() == 1) {
            // LEN does not count trailing spaces but LENGTH does, so LEN('ab  ') needs the RTRIM
            // to give 2. As call writes to out, the swaps lend it an empty list for the inner call
            // and then put the earlier output back.
            Tokens inner;
            std::swap(out, inner);
            call("RTRIM", {rewriteArg(args[0])});
            std::swap(out, inner);
            call("LENGTH", {inner});
        } else if (name == "SUBSTRING" && args.size() == 3) {
            call("SUBSTR", {rewriteArg(args[0]), rewriteArg(args[1]), rewriteArg(args[2])});
        } else if (name == "LEFT" && args.size() == 2) {
            call("SUBSTR", {rewriteArg(args[0]), text("1"), rewriteArg(args[1])});
        } else if (name == "RIGHT" && args.size() == 2) {
            // For x = 'abc' and n = 2 the result is SUBSTR('abc', -2), 'bc'; for n = 5, MIN(5, 3)
            // gives SUBSTR('abc', -3), the entire text.
            Tokens x = rewriteArg(args[0]), n = rewriteArg(args[1]);
            // SUBSTR(x, -n) misreads n = 0 and n beyond the length.
            append(out, join({text("(CASE WHEN ("), n, text(") <= 0 THEN '' ELSE SUBSTR("), x, text(", -MIN(("), n,
                              text("), LENGTH("), x, text("))) END)")}));
        } else if (name == "CHARINDEX" && (args.size() == 2 || args.size() == 3)) {
            // The operands change places: CHARINDEX takes the sought text first, INSTR takes it
            // second. INSTR compares exactly, so both sides are put in upper case.
            Tokens find = rewriteArg(args[0]), in = rewriteArg(args[1]);
            auto upper = [&](const Tokens& x) { return join({text("UPPER("), x, text(")")}); };
            if (args.size() == 2) {
                call("INSTR", {upper(in), upper(find)});
            } else {
                // Searches the text from start onwards and shifts the hit back: for CHARINDEX('b',
                // 'abcb', 3) the tail is 'CB', the hit is 2, and 2 + 3 - 1 gives 4. The CASE keeps
                // "not found" at 0, which the shift would otherwise turn into start - 1.
                Tokens start = rewriteArg(args[2]);
                Tokens tail = join({text("SUBSTR("), upper(in), text(", "), start, text(")")});
                Tokens pos = join({text("INSTR("), tail, text(", "), upper(find), text(")")});
                append(out, join({text("(CASE WHEN "), pos, text(" > 0 THEN "), pos, text(" + ("), start,
                                  text(") - 1 ELSE 0 END)")}));
            }
        } else if ((name == "YEAR" || name == "MONTH" || name == "DAY") && args.size() == 1) {
            // strftime returns text with leading zeros; the cast turns '03' into the number 3.
            const char* fmt = name == "YEAR" ? "'%Y'" : name == "MONTH" ? "'%m'" : "'%d'";
            append(out, join({text(std::string("CAST(strftime(") + fmt + ", "), rewriteArg(args[0]),
                              text(") AS INTEGER)")}));
        } else if (name == "CONVERT" && (args.size() == 2 || args.size() == 3)) {
            // A style is read when its argument starts with a number; any other argument leaves
            // -1, the same as no style.
            int style = -1;
            if (args.size() == 3) {
                size_t k = NextSignificant(t_, args[2].first, args[2].second);
                if (k < args[2].second && t_[k].kind == Tok::Number) style = std::atoi(t_[k].text.c_str());
            }
            convertTo(typeOf(t_, args[0].first, args[0].second), args[1], style, args[0], out);
        } else if (name == "CAST") {
            size_t as = findWord(lp + 1, rp, "AS");
            if (as >= rp) return false;
            convertTo(typeOf(t_, as + 1, rp), {lp + 1, as}, -1, {as + 1, rp}, out);
        } else {
            return false;
        }
        return true;
    }

    // Shared by CONVERT and CAST, which differ in where type and expression stand. The result is
    // built in r and appended at the end, because the Text case may still have to put SUBSTR in
    // front of it.
    void convertTo(SqlType type, std::pair<size_t, size_t> exprRange, int style, std::pair<size_t, size_t> typeRange,
                   Tokens& out) {
        Tokens expr = rewriteArg(exprRange);
        auto text = [](std::string s) { return Token{Tok::Word, std::move(s)}; };
        Tokens r;
        switch (type.cls) {
        case TypeClass::Text: {
            const char* fmt = strftimeFormat(style);
            r.push_back(text(fmt ? std::string("strftime('") + fmt + "', " : std::string("CAST(")));
            append(r, expr);
            r.push_back(text(fmt ? ")" : " AS TEXT)"));
            // The cut comes after the formatting: CONVERT(VARCHAR(10), d, 120) formats date and
            // time and keeps the first 10 characters, as in '2024-01-31'.
            if (type.length > 0) {
                r.insert(r.begin(), text("SUBSTR("));
                r.push_back(text(", 1, " + std::to_string(type.length) + ")"));
            }
            break;
        }
        case TypeClass::Integer:
        case TypeClass::Real:
            r.push_back(text("CAST("));
            append(r, expr);
            r.push_back(text(type.cls == TypeClass::Integer ? " AS INTEGER)" : " AS REAL)"));
            break;
        case TypeClass::Date: {
            size_t k = NextSignificant(t_, exprRange.first, exprRange.second);
            if (k < exprRange.second && t_[k].kind == Tok::String &&
                NextSignificant(t_, k + 1, exprRange.second) == exprRange.second) {
                // Styles 101 and 103 override the data source's date order: '01/02/2024' is 2
                // January under 101 and 1 February under 103. A literal that IsoDateText reads is
                // written directly and the break leaves the switch; otherwise the datetime() call
                // below is used.
                DateOrder order = style == 101 ? DateOrder::MDY : style == 103 ? DateOrder::DMY : order_;
                if (auto iso = IsoDateText(StringValue(t_[k]), order)) {
                    r.push_back({Tok::String, QuoteString(*iso)});
                    break;
                }
            }
            r.push_back(text("datetime("));
            append(r, expr);
            r.push_back(text(")"));
            break;
        }
        case TypeClass::Other:
            r.push_back(text("CAST("));
            append(r, expr);
            r.push_back(text(" AS "));
            append(r, rewriteArg(typeRange));
            r.push_back(text(")"));
            break;
        }
        append(out, r);
    }

    // TOP n after SELECT [DISTINCT|ALL] at i; returns the index after it and
    // the limit's tokens (empty for TOP 100 PERCENT).
    size_t takeTop(size_t i, size_t e, Tokens& out, std::optional<Tokens>& limit) {
        // On success the TOP clause is missing from out and its value is in limit. The early
        // returns give back an index at or before TOP, so rewrite copies the clause as it stands.
        size_t j = NextSignificant(t_, i, e);
        if (j < e && (IsWord(t_[j], "DISTINCT") || IsWord(t_[j], "ALL"))) {
            // Copies the space and the word; i then stands after DISTINCT or ALL, where TOP may
            // follow.
            for (; i <= j; ++i) out.push_back(t_[i]);
            j = NextSignificant(t_, i, e);
        }
        if (j >= e || !IsWord(t_[j], "TOP")) return i;
        size_t n = NextSignificant(t_, j + 1, e);
        if (n >= e) return i;
        Tokens value;
        size_t after;
        if (t_[n].kind == Tok::LParen) {
            size_t rp = MatchParen(t_, n, e);
            value = rewrite(n + 1, rp);
            after = rp + 1;
        } else if (t_[n].kind == Tok::Number || t_[n].kind == Tok::Param) {
            value = {t_[n]};
            after = n + 1;
        } else {
            return i;
        }
        size_t p = NextSignificant(t_, after, e);
        if (p < e && IsWord(t_[p], "PERCENT")) {
            // Only the whole set can be asked for by percentage here.
            if (Join(value) != "100") return i;
            after = p + 1;
            value.clear();
        }
        size_t w = NextSignificant(t_, after, e);
        if (w < e && IsWord(t_[w], "WITH")) {
            size_t ties = NextSignificant(t_, w + 1, e);
            if (ties < e && IsWord(t_[ties], "TIES")) after = ties + 1;
        }
        // An empty value comes from 100 PERCENT: the clause is removed and no LIMIT is written.
        if (!value.empty()) limit = value;
        return after;
    }

    // The index is that of the operand's last original token, even when the call was rewritten
    // into another shape. It equals e when a closing parenthesis is absent, hence the range test.
    void collateAfter(size_t last, size_t e, Tokens& out) const {
        if (last < e && collateAfter_[last]) out.push_back(word(std::string(" COLLATE ") + kCollationName));
    }

    // Writes tokens [b, e) with the marks applied. Each parenthesis is a call of its own with its
    // own limit, so the LIMIT of a subquery's TOP ends up inside that subquery's parentheses.
    Tokens rewrite(size_t b, size_t e) {
        Tokens out;
        std::optional<Tokens> limit;
        size_t i = b;
        while (i < e) {
            const Token& tk = t_[i];
            if (tk.kind == Tok::LParen) {
                size_t close = MatchParen(t_, i, e);
                out.push_back(tk);
                append(out, rewrite(i + 1, close));
                if (close < e) out.push_back(t_[close]);
                collateAfter(close, e, out);
                i = close + 1;
                continue;
            }
            if (IsWord(tk, "SELECT")) {
                out.push_back(tk);
                i = takeTop(i + 1, e, out, limit);
                continue;
            }
            if (tk.kind == Tok::Word && isFunctionCall(i, e)) {
                size_t lp = NextSignificant(t_, i + 1, e);
                size_t rp = MatchParen(t_, lp, e);
                // A call without its closing parenthesis is not translated. When rewriteCall
                // declines, the name falls through to the plain copy below.
                if (rp < e && rewriteCall(i, lp, rp, out)) {
                    collateAfter(rp, e, out);
                    i = rp + 1;
                    continue;
                }
            }
            // A replaced literal keeps the kind String, while a replaced "+" is written as an
            // operator.
            if (!replace_[i].empty()) out.push_back({tk.kind == Tok::String ? Tok::String : Tok::Op, replace_[i]});
            else out.push_back(tk);
            // A literal to the left of IN may also be marked in collateAfter_; the else keeps it
            // from getting COLLATE twice.
            if (collate_ && (tk.kind == Tok::String || tk.kind == Tok::Param))
                out.push_back(word(std::string(" COLLATE ") + kCollationName));
            else collateAfter(i, e, out);
            ++i;
        }
        // TOP stands after SELECT, but LIMIT must follow the WHERE and ORDER BY clauses, so it
        // waits for the end of this level.
        if (limit) {
            while (!out.empty() && IsSpace(out.back())) out.pop_back();
            out.push_back(word(" LIMIT "));
            append(out, *limit);
        }
        return out;
    }

    // Tokens and hints are held by reference and must outlive the object.
    const Tokens& t_;
    const SchemaHints& hints_;
    DateOrder order_;
    bool collate_;
    // Runs parallel to t_; an empty string means the token is kept.
    std::vector<std::string> replace_;
    std::vector<bool> collateAfter_;   // the token ends an operand that takes COLLATE CI_AS
    std::map<size_t, char> textAtom_;  // atom's first token -> 1 text, 2 not
};

}  // namespace

// Leaves the input tokens unchanged and returns a new list. RefusedBatch from a bad date literal
// passes through to the caller.
Tokens RewriteStatement(const Tokens& statement, const SchemaHints& hints, DateOrder order, bool collate) {
    return Rewriter(statement, hints, order, collate).run();
}

}  // namespace ado::detail
