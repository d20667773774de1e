// The SQLite dialect: SQL Server batches as SQLite runs them.
//
// What changes, word by word outside literals and quoted names:
// - a block comment with comments nested in it (which SQLite would end at
//   the first "*/") becomes a blank;
// - N'..' literals lose the N; [names] become "names"; COLLATE names of the
//   server become ours (*_CI_AI as CI_AI, *_CI_AS as CI_AS);
// - dbo. and db.dbo. (or db..) prefixes go; a database other than the
//   current one stays as "db".name and is reported for attaching;
// - table hints WITH (NOLOCK, ROWLOCK ...) and (NOLOCK) go;
// - TOP n / TOP (n) becomes LIMIT n at the end of its SELECT, also in
//   sub-queries; TOP 100 PERCENT goes;
// - ISNULL, LEN (trailing blanks ignored), GETDATE(), CHARINDEX (ignoring
//   case), SUBSTRING, LEFT, RIGHT, YEAR/MONTH/DAY, CONVERT and CAST to text
//   (with the date styles 1, 3, 23, 101-105, 108, 111, 112, 120, 121 and the
//   length cut of varchar(n)), numbers and dates;
// - "+" on text becomes "||" (rules in SqliteRewrite.cpp), date literals
//   next to date columns become ISO text, and text literals and "?" carry
//   COLLATE CI_AS so every comparison ignores case as the server's does;
// - batches: statements split at ";" or where the next one begins; IF
//   [NOT] EXISTS (...) / IF <condition> with BEGIN..END blocks and ELSE run
//   as steps; BEGIN/COMMIT/ROLLBACK TRAN[SACTION] become transaction steps;
//   SET NOCOUNT, SET TRANSACTION ISOLATION LEVEL and the other SET options
//   go; TRUNCATE TABLE becomes DELETE FROM; DELETE and INSERT get the FROM
//   and INTO the server lets them leave out; UPDATE t SET t.col = ... loses
//   the qualifier that names the updated table.
// - LIKE follows the server's patterns ([a-c], [^a], [%]) under CI_AS: the
//   provider registers its own like() (Collation.h).
//
// Refused (the engine reports a syntax error), as nothing the program sends
// uses them: DATEADD, DATEDIFF, REPLICATE, SPACE, STR, SELECT ... INTO #t,
// DECLARE and SET of variables, UPDATE ... FROM.

#include <algorithm>
#include <stdexcept>

#include "ado/Collation.h"
#include "ado/SqliteSupport.h"
#include "ado/SqliteTranslate.h"
#include "ado/Types.h"

namespace ado::detail {

namespace {

bool isHint(const std::string& upper) {
    static const std::set<std::string> hints = {"NOLOCK",  "READUNCOMMITTED", "UPDLOCK",        "ROWLOCK",
                                                "HOLDLOCK", "PAGLOCK",        "TABLOCK",        "TABLOCKX",
                                                "READPAST", "NOWAIT",         "READCOMMITTED",  "REPEATABLEREAD",
                                                "SERIALIZABLE", "XLOCK",      "FASTFIRSTROW"};
    return hints.count(upper) > 0;
}

// "(NOLOCK, ROWLOCK)" at open: index of its ")" when it holds only hints.
size_t hintGroupEnd(const Tokens& t, size_t open) {
    size_t close = MatchParen(t, open, t.size());
    if (close >= t.size()) return 0;
    bool any = false;
    for (size_t k = open + 1; k < close; ++k) {
        if (IsSpace(t[k]) || t[k].kind == Tok::Comma) continue;
        if (t[k].kind != Tok::Word || !isHint(Upper(t[k].text))) return 0;
        any = true;
    }
    return any ? close : 0;
}

bool isNameToken(const Token& t) { return t.kind == Tok::Word || t.kind == Tok::QuotedName; }

// The server's collation names as ours: case- and accent-insensitive ones
// as CI_AI, the case-insensitive accent-sensitive ones and the database's
// default as CI_AS; others are left for the engine to refuse.
std::string collationFor(const std::string& name) {
    const std::string upper = Upper(name);
    if (upper.find("_CI_AI") != std::string::npos || upper == kAccentInsensitiveCollationName)
        return kAccentInsensitiveCollationName;
    if (upper.find("_CI_AS") != std::string::npos || upper == "DATABASE_DEFAULT" || upper == kCollationName)
        return kCollationName;
    return name;
}

SqlStep control(SqlStep::Kind kind) {
    SqlStep step;
    step.kind = kind;
    return step;
}

Token quotedName(const std::string& name) {
    std::string q = "\"";
    for (char c : name) {
        q += c;
        if (c == '"') q += '"';
    }
    return {Tok::QuotedName, q + "\""};
}

class Translator {
public:
    Translator(const SchemaHints& hints, std::string_view database, DateOrder order, Batch& batch)
        : hints_(hints), database_(database), order_(order), batch_(batch) {}

    void run(std::string_view sql) {
        t_ = prepass(Tokenize(sql));
        checkParentheses();
        size_t i = 0;
        batch_.steps = block(i, false);
    }

private:
    // The server refuses what it cannot pair or what nests beyond its
    // limits; so does the translation, before walking the text. Brackets
    // stop where SQLite's parser still holds plain nesting in any statement
    // (about 90 in a SELECT, 80 inside IF EXISTS); deeper forms it cannot
    // parse come back from the engine as the same refusal.
    static constexpr int kMaxParentheses = 64;
    static constexpr int kMaxBlocks = 128;

    [[noreturn]] static void refuseSyntax(const std::string& near) {
        throw RefusedBatch(native::Syntax, "42000", "Incorrect syntax near '" + near + "'.");
    }
    [[noreturn]] static void refuseNesting() {
        throw RefusedBatch(native::NestedTooDeeply, "42000", kNestedTooDeeply);
    }

    void checkParentheses() const {
        int depth = 0;
        for (const auto& tk : t_) {
            if (tk.kind == Tok::LParen && ++depth > kMaxParentheses) refuseNesting();
            if (tk.kind == Tok::RParen && --depth < 0) refuseSyntax(")");
        }
        if (depth > 0) refuseSyntax("(");
    }

    struct Nesting {
        explicit Nesting(int& depth) : depth_(depth) {
            if (++depth_ > kMaxBlocks) {
                --depth_;
                refuseNesting();
            }
        }
        ~Nesting() { --depth_; }
        int& depth_;
    };

    Tokens prepass(const Tokens& in) {
        Tokens out;
        for (size_t i = 0; i < in.size(); ++i) {
            const Token& tk = in[i];
            // db.dbo.name, db..name, dbo.name
            if (isNameToken(tk) && i + 2 < in.size() && in[i + 1].kind == Tok::Dot) {
                bool ownerNext = i + 3 < in.size() && isNameToken(in[i + 2]) && EqualNoCase(NameOf(in[i + 2]), "dbo") &&
                                 in[i + 3].kind == Tok::Dot;
                bool emptyOwner = in[i + 2].kind == Tok::Dot;
                bool afterDot = !out.empty() && out.back().kind == Tok::Dot;
                if (!afterDot && (ownerNext || emptyOwner) && i + (ownerNext ? 4 : 3) < in.size()) {
                    std::string db = NameOf(tk);
                    if (!EqualNoCase(db, database_)) {
                        batch_.otherDatabases.insert(db);
                        out.push_back(quotedName(db));
                        out.push_back({Tok::Dot, "."});
                    }
                    i += ownerNext ? 3 : 2;
                    continue;
                }
                if (!afterDot && EqualNoCase(NameOf(tk), "dbo")) {
                    ++i;
                    continue;
                }
            }
            // SQLite ends a comment at its first "*/": one with comments
            // nested in it goes as a blank.
            if (tk.kind == Tok::Comment && tk.text.rfind("/*", 0) == 0 && tk.text.find("/*", 2) != std::string::npos) {
                out.push_back({Tok::Space, " "});
                continue;
            }
            if (tk.kind == Tok::QuotedName && tk.text[0] == '[') {
                out.push_back(quotedName(NameOf(tk)));
                continue;
            }
            if (tk.kind == Tok::Word && !out.empty()) {
                size_t prev = out.size();
                while (prev > 0 && IsSpace(out[prev - 1])) --prev;
                if (prev > 0 && IsWord(out[prev - 1], "COLLATE")) {
                    out.push_back({Tok::Word, collationFor(tk.text)});
                    continue;
                }
            }
            // WITH (NOLOCK) and the old form (NOLOCK) after a table name.
            if (IsWord(tk, "WITH") || tk.kind == Tok::LParen) {
                size_t open = IsWord(tk, "WITH") ? NextSignificant(in, i + 1, in.size()) : i;
                if (open < in.size() && in[open].kind == Tok::LParen) {
                    size_t prev = out.size();
                    while (prev > 0 && IsSpace(out[prev - 1])) --prev;
                    bool afterName = prev > 0 && isNameToken(out[prev - 1]);
                    if (size_t close = hintGroupEnd(in, open); close && (IsWord(tk, "WITH") || afterName)) {
                        out.push_back({Tok::Space, " "});
                        i = close;
                        continue;
                    }
                }
            }
            out.push_back(tk);
        }
        return out;
    }

    size_t sig(size_t i) const { return NextSignificant(t_, i, t_.size()); }
    bool wordAt(size_t i, std::string_view w) const { return i < t_.size() && IsWord(t_[i], w); }

    std::vector<SqlStep> block(size_t& i, bool untilEnd) {
        std::vector<SqlStep> steps;
        while (true) {
            i = sig(i);
            while (i < t_.size() && t_[i].kind == Tok::Semicolon) i = sig(i + 1);
            if (i >= t_.size()) break;
            if (untilEnd && wordAt(i, "END")) {
                ++i;
                break;
            }
            if (wordAt(i, "ELSE") || wordAt(i, "END")) {
                // An ELSE or END without its IF or BEGIN: let the engine report it.
                steps.push_back(statement(i, i + 1));
                ++i;
                continue;
            }
            one(i, steps);
        }
        return steps;
    }

    // One statement, IF or BEGIN..END block starting at i.
    void one(size_t& i, std::vector<SqlStep>& steps) {
        Nesting nesting(depth_);
        i = sig(i);
        if (i >= t_.size()) return;
        if (wordAt(i, "IF")) {
            steps.push_back(ifStep(i));
            return;
        }
        if (wordAt(i, "BEGIN")) {
            size_t n = sig(i + 1);
            if (wordAt(n, "TRAN") || wordAt(n, "TRANSACTION")) {
                i = skipTransactionName(n + 1);
                steps.push_back(control(SqlStep::Kind::Begin));
                return;
            }
            size_t after = i + 1;
            auto inner = block(after, true);
            i = after;
            steps.insert(steps.end(), inner.begin(), inner.end());
            return;
        }
        if (wordAt(i, "COMMIT") || wordAt(i, "ROLLBACK")) {
            bool commit = wordAt(i, "COMMIT");
            size_t n = sig(i + 1);
            if (wordAt(n, "TRAN") || wordAt(n, "TRANSACTION") || wordAt(n, "WORK")) i = skipTransactionName(n + 1);
            else i = i + 1;
            steps.push_back(control(commit ? SqlStep::Kind::Commit : SqlStep::Kind::Rollback));
            return;
        }
        if (wordAt(i, "SET")) {
            size_t end = statementEnd(i);
            size_t target = sig(i + 1);
            // A variable cannot be kept: the engine refuses the statement
            // rather than the batch running on without it.
            if (target < t_.size() && t_[target].text.front() == '@') {
                steps.push_back(statement(i, end));
                i = end;
                return;
            }
            // Session options have no counterpart; the connection's own
            // isolation level stands.
            i = end;
            return;
        }
        size_t end = statementEnd(i);
        steps.push_back(statement(i, end));
        i = end;
    }

    size_t skipTransactionName(size_t i) {
        size_t n = sig(i);
        if (n < t_.size() && t_[n].kind == Tok::Word && !startsStatement(Upper(t_[n].text))) return n + 1;
        return i;
    }

    SqlStep ifStep(size_t& i) {
        size_t condBegin = i + 1;
        size_t k = condBegin;
        while (k < t_.size()) {
            if (t_[k].kind == Tok::LParen) { k = std::min(MatchParen(t_, k, t_.size()) + 1, t_.size()); continue; }
            if (t_[k].kind == Tok::Word && startsStatement(Upper(t_[k].text)) && k > sig(condBegin)) break;
            if (t_[k].kind == Tok::Semicolon) break;
            ++k;
        }
        SqlStep step;
        step.kind = SqlStep::Kind::If;
        Tokens cond(t_.begin() + condBegin, t_.begin() + k);
        Tokens query = Tokenize("SELECT CASE WHEN ");
        Tokens rewritten = RewriteStatement(cond, hints_, order_, true);
        query.insert(query.end(), rewritten.begin(), rewritten.end());
        Tokens tail = Tokenize(" THEN 1 ELSE 0 END");
        query.insert(query.end(), tail.begin(), tail.end());
        finish(step, query);
        i = k;
        requireGuarded(i);
        one(i, step.thenSteps);
        size_t e = sig(i);
        while (e < t_.size() && t_[e].kind == Tok::Semicolon) e = sig(e + 1);
        if (wordAt(e, "ELSE")) {
            i = e + 1;
            requireGuarded(i);
            one(i, step.elseSteps);
        }
        return step;
    }

    // The statement an IF or its ELSE guards, from i: the server refuses
    // the batch when there is none (a ";", an END or ELSE, the end).
    void requireGuarded(size_t i) const {
        const size_t b = sig(i);
        if (b < t_.size() && t_[b].kind != Tok::Semicolon && !wordAt(b, "ELSE") && !wordAt(b, "END")) return;
        if (b < t_.size()) refuseSyntax(t_[b].text);
        size_t last = i;
        while (last > 0 && IsSpace(t_[last - 1])) --last;
        refuseSyntax(last > 0 ? t_[last - 1].text : std::string("IF"));
    }

    static bool startsStatement(const std::string& w) {
        static const std::set<std::string> starters = {
            "SELECT", "INSERT", "UPDATE", "DELETE", "IF",   "ELSE", "BEGIN", "END",    "COMMIT",  "ROLLBACK",
            "SET",    "DECLARE", "CREATE", "DROP",  "ALTER", "EXEC", "EXECUTE", "PRINT", "TRUNCATE", "RETURN",
            "USE",    "GRANT",  "WHILE",  "SAVE"};
        return starters.count(w) > 0;
    }

    // End (exclusive) of the plain statement starting at i.
    size_t statementEnd(size_t i) const {
        const size_t n = t_.size();
        std::string kind = Upper(t_[i].text);
        size_t second = sig(i + 1);
        if (kind == "CREATE" && second < n &&
            (wordAt(second, "TRIGGER") || (wordAt(second, "TEMP") && wordAt(sig(second + 1), "TRIGGER"))))
            return triggerEnd(i);
        bool seenSet = false, seenBody = false;
        int caseDepth = 0;
        std::string prev;
        for (size_t k = i + 1; k < n; ++k) {
            const Token& tk = t_[k];
            if (IsSpace(tk)) continue;
            if (tk.kind == Tok::Semicolon) return k;
            if (tk.kind == Tok::LParen) {
                k = MatchParen(t_, k, n);
                prev.assign(1, ')');
                continue;
            }
            std::string w = tk.kind == Tok::Word ? Upper(tk.text) : std::string();
            if (w == "CASE") ++caseDepth;
            if (!w.empty() && startsStatement(w)) {
                bool cont = false;
                if (w == "END" && caseDepth > 0) {
                    --caseDepth;
                    cont = true;
                } else if (w == "ELSE" && caseDepth > 0) {
                    cont = true;
                } else if (w == "SELECT") {
                    cont = prev == "UNION" || prev == "ALL" || prev == "EXCEPT" || prev == "INTERSECT" || prev == "AS" ||
                           ((kind == "INSERT" || kind == "WITH") && !seenBody);
                } else if (w == "INSERT" || w == "UPDATE" || w == "DELETE") {
                    cont = prev == "ON" || prev == "OF" || prev == "INSTEAD" || prev == "BEFORE" || prev == "AFTER" ||
                           prev == "FOR" || prev == "OR" || (kind == "WITH" && !seenBody) ||
                           ((kind == "CREATE" || kind == "ALTER") && prev == ",");
                } else if (w == "SET") {
                    cont = (kind == "UPDATE" && !seenSet) ||
                           ((kind == "CREATE" || kind == "ALTER") && (prev == "DELETE" || prev == "UPDATE"));
                    if (kind == "UPDATE") seenSet = true;
                } else if (w == "IF") {
                    cont = prev == "TABLE" || prev == "VIEW" || prev == "INDEX" || prev == "TRIGGER";
                }
                if (!cont) return k;
                if (w == "SELECT" || w == "INSERT" || w == "UPDATE" || w == "DELETE") seenBody = true;
            }
            if (w == "VALUES") seenBody = true;
            if (!w.empty()) prev = w;
            else if (tk.kind == Tok::Comma) prev.assign(1, ',');
            else prev = tk.text;
        }
        return n;
    }

    // CREATE TRIGGER ... BEGIN ... END: the body keeps its own ";".
    size_t triggerEnd(size_t i) const {
        const size_t n = t_.size();
        int depth = 0;
        for (size_t k = i; k < n; ++k) {
            if (IsWord(t_[k], "BEGIN") || IsWord(t_[k], "CASE")) ++depth;
            else if (IsWord(t_[k], "END") && --depth == 0) return k + 1;
        }
        return n;
    }

    SqlStep statement(size_t b, size_t e) {
        SqlStep step;
        Tokens stmt(t_.begin() + b, t_.begin() + e);
        size_t first = NextSignificant(stmt, 0, stmt.size());
        if (first < stmt.size()) {
            std::string w = Upper(stmt[first].text);
            step.changesSchema = w == "CREATE" || w == "ALTER" || w == "DROP";
            // DELETE [FROM] and INSERT [INTO]: SQLite needs the word.
            size_t next = NextSignificant(stmt, first + 1, stmt.size());
            if (w == "DELETE" && next < stmt.size() && !IsWord(stmt[next], "FROM"))
                stmt.insert(stmt.begin() + first + 1, Token{Tok::Word, " FROM"});
            if (w == "INSERT" && next < stmt.size() && !IsWord(stmt[next], "INTO") && !IsWord(stmt[next], "OR"))
                stmt.insert(stmt.begin() + first + 1, Token{Tok::Word, " INTO"});
            if (w == "UPDATE") dropSetQualifiers(stmt, first);
            if (w == "TRUNCATE") {
                size_t tbl = NextSignificant(stmt, first + 1, stmt.size());
                if (tbl < stmt.size() && IsWord(stmt[tbl], "TABLE")) {
                    stmt[first].text = "DELETE";
                    stmt[tbl].text = "FROM";
                }
            }
        }
        bool trigger = step.changesSchema && statementIsTrigger(stmt);
        finish(step, trigger ? stmt : RewriteStatement(stmt, hints_, order_, !step.changesSchema));
        return step;
    }

    // UPDATE t SET t.a = 1, t.b = 2: the server takes a target named with
    // the updated table; SQLite takes bare column names only.
    static void dropSetQualifiers(Tokens& stmt, size_t update) {
        const size_t n = stmt.size();
        size_t set = update + 1;
        std::string table;
        for (; set < n && !IsWord(stmt[set], "SET"); ++set)
            if (isNameToken(stmt[set])) table = NameOf(stmt[set]);
        if (set >= n || table.empty()) return;
        std::vector<size_t> drop;
        bool targetNext = true;
        for (size_t k = set + 1; k < n; ++k) {
            const Token& tk = stmt[k];
            if (IsSpace(tk)) continue;
            if (tk.kind == Tok::LParen) {
                k = MatchParen(stmt, k, n);
                targetNext = false;
                continue;
            }
            if (IsWord(tk, "WHERE") || IsWord(tk, "FROM") || IsWord(tk, "OUTPUT")) break;
            if (tk.kind == Tok::Comma) {
                targetNext = true;
                continue;
            }
            if (targetNext && isNameToken(tk) && k + 2 < n && stmt[k + 1].kind == Tok::Dot &&
                isNameToken(stmt[k + 2]) && EqualNoCase(NameOf(tk), table))
                drop.push_back(k);
            targetNext = false;
        }
        for (auto it = drop.rbegin(); it != drop.rend(); ++it) stmt.erase(stmt.begin() + *it, stmt.begin() + *it + 2);
    }

    static bool statementIsTrigger(const Tokens& stmt) {
        for (const auto& tk : stmt)
            if (IsWord(tk, "TRIGGER")) return true;
        return false;
    }

    void finish(SqlStep& step, const Tokens& tokens) {
        for (const auto& tk : tokens)
            if (tk.kind == Tok::Param) step.params.push_back(tk.param);
        std::string text = Join(tokens);
        size_t b = text.find_first_not_of(" \t\r\n"), e = text.find_last_not_of(" \t\r\n");
        step.sql = b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
    }

    const SchemaHints& hints_;
    std::string database_;
    DateOrder order_;
    Batch& batch_;
    Tokens t_;
    int depth_ = 0;
};

class SqliteDialect : public Dialect {
public:
    explicit SqliteDialect(DateOrder order) : order_(order) {}
    std::string Name() const override { return "sqlite"; }
    Batch Translate(std::string_view sql, const SchemaHints& hints, std::string_view database) const override {
        Batch batch;
        Translator(hints, database, order_, batch).run(sql);
        return batch;
    }
    std::string QuoteName(std::string_view name) const override { return quotedName(std::string(name)).text; }
    bool UsesHints() const override { return true; }

private:
    DateOrder order_;
};

// SQL Server and Oracle run the program's text themselves.
class PassThroughDialect : public Dialect {
public:
    explicit PassThroughDialect(std::string name) : name_(std::move(name)) {}
    std::string Name() const override { return name_; }
    Batch Translate(std::string_view sql, const SchemaHints&, std::string_view) const override {
        Batch batch;
        SqlStep step;
        step.sql = std::string(sql);
        for (const auto& tk : Tokenize(sql))
            if (tk.kind == Tok::Param) step.params.push_back(tk.param);
        batch.steps.push_back(std::move(step));
        return batch;
    }
    std::string QuoteName(std::string_view name) const override {
        if (name_ == "oracle") return quotedName(std::string(name)).text;
        std::string q = "[";
        for (char c : name) {
            q += c;
            if (c == ']') q += ']';
        }
        return q + "]";
    }

private:
    std::string name_;
};

}  // namespace

std::unique_ptr<Dialect> Dialect::Create(std::string_view name, DateOrder order) {
    std::string n = Lower(name);
    if (n == "sqlite") return std::make_unique<SqliteDialect>(order);
    if (n == "sqlserver" || n == "oracle") return std::make_unique<PassThroughDialect>(n);
    throw std::invalid_argument("Dialecto SQL desconocido: " + std::string(name));
}

}  // namespace ado::detail
