/*
 * Turns SQL Server batches into Oracle statements and runs them one step at a time. EjecutaLote
 * normalises the batch, then SiguientePaso repeatedly finds the next step, which is run through
 * the ConexionLote callbacks and erased from the front of the batch until no keyword is left.
 * Traduce rewrites each statement or condition just before it runs, and some of its replacements
 * read what earlier ones wrote, so their order matters. Quoted text is recognised through
 * LiteralMask or OutsideLiterals; a mask is valid only for the exact text it was built from.
 */
#include "database/OracleTranslation.h"

#include <array>
#include <cctype>
#include <cstring>
#include <optional>
#include <vector>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "ado/Types.h"
#include "runtime/Errors.h"
#include "runtime/Locale.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"
#include "suite/ClsUtilidades.h"

namespace oracle {
namespace {

constexpr long kAvisoInformativo = 265929;  // 0x40EC9: a notice, not a failure

// Ignores case. An empty `find` returns the text unchanged, which TraduceTop relies on when a
// statement has no GROUP BY or no ORDER BY.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view with) {
    if (text.empty() || find.empty()) return std::string(text);
    return vb::Replace(text, find, with, 1, -1, vb::Compare::Text);
}

bool Contains(std::string_view text, std::string_view find) {
    return vb::FindNoCase(text, find) != std::string_view::npos;
}

// Bytes from 0x80 up count as part of a word, so an accented letter next to a keyword is not taken
// for a word boundary. The cast keeps such bytes from reaching isalnum as negative values.
bool IsWordChar(char c) {
    auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '@' || c == '#' || c == '$' || u >= 0x80;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// For each byte, whether it lies inside a single-quoted literal (its quotes
// included). A doubled quote inside a literal closes and reopens it, which
// leaves every byte of the literal marked. An unpaired quote marks the rest.
std::vector<bool> LiteralMask(std::string_view text) {
    std::vector<bool> mask(text.size(), false);
    bool inside = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\'') {
            mask[i] = true;
            inside = !inside;
        } else {
            mask[i] = inside;
        }
    }
    return mask;
}

// Compares without regard to case and does not look at the neighbouring characters; WholeWordAt
// adds that test. The end is checked here, but a caller that computes `pos` by subtraction must
// keep it from going below zero.
bool MatchesAt(std::string_view text, size_t pos, std::string_view word) {
    if (pos + word.size() > text.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[pos + i])) !=
            std::toupper(static_cast<unsigned char>(word[i])))
            return false;
    }
    return true;
}

// `word` at `pos` as a whole word outside literals. A word written with a
// trailing blank needs that blank; otherwise the next character must not
// continue the word.
bool WholeWordAt(std::string_view text, const std::vector<bool>& mask, size_t pos, std::string_view word) {
    // Testing the mask at the first character is enough: the words searched for hold no quote, so
    // a match that starts outside a literal cannot run into one.
    if (pos >= text.size() || mask[pos] || !MatchesAt(text, pos, word)) return false;
    if (pos > 0 && IsWordChar(text[pos - 1])) return false;
    size_t after = pos + word.size();
    if (word.back() == ' ') return true;
    return after >= text.size() || !IsWordChar(text[after]);
}

// IF [NOT] EXIST[S] at `pos`; the length of the guard words, 0 when none.
size_t GuardAt(std::string_view text, const std::vector<bool>& mask, size_t pos, bool& negada) {
    // For "IF NOT EXISTS" the result is 13: 2 for IF, a blank, 3 for NOT, a blank and 6 for
    // EXISTS. `negada` means something only when the result is not 0, as it may already be set
    // when the EXISTS test fails.
    if (!WholeWordAt(text, mask, pos, "IF")) return 0;
    size_t p = pos + 2;
    auto skipBlanks = [&] {
        size_t start = p;
        while (p < text.size() && IsBlank(text[p])) ++p;
        return p > start;
    };
    if (!skipBlanks()) return 0;
    negada = false;
    if (WholeWordAt(text, mask, p, "NOT")) {
        p += 3;
        if (!skipBlanks()) return 0;
        negada = true;
    }
    if (WholeWordAt(text, mask, p, "EXISTS")) return p + 6 - pos;
    if (WholeWordAt(text, mask, p, "EXIST")) return p + 5 - pos;
    return 0;
}

enum class Clave { Sentencia, Transaccion, Condicion };

// The default position, npos, is how FindKeyword reports that no keyword is left.
struct Ocurrencia {
    size_t pos = std::string_view::npos;
    Clave clave = Clave::Sentencia;
};

// SELECT is not a keyword here, so the query of an INSERT ... SELECT stays in the same step. The
// entries with a trailing blank match only when a blank follows; the others may end the text.
constexpr std::array<std::string_view, 10> kPalabras = {
    "INSERT ", "DELETE ", "UPDATE ", "CREATE ", "DROP ", "ALTER ",
    "SET TRANSACTION", "COMMIT", "ROLLBACK", "GRANT "};

// The first statement keyword at or after `from`.
Ocurrencia FindKeyword(std::string_view text, const std::vector<bool>& mask, size_t from) {
    for (size_t pos = from; pos < text.size(); ++pos) {
        if (mask[pos] || (pos > 0 && IsWordChar(text[pos - 1]))) continue;
        bool negada = false;
        if (GuardAt(text, mask, pos, negada) > 0) return {pos, Clave::Condicion};
        for (auto w : kPalabras) {
            if (WholeWordAt(text, mask, pos, w)) {
                bool tx = w == "SET TRANSACTION" || w == "COMMIT" || w == "ROLLBACK";
                return {pos, tx ? Clave::Transaccion : Clave::Sentencia};
            }
        }
    }
    return {};
}

// Applies `edit` to the text outside single-quoted literals only.
template <class Edit>
std::string OutsideLiterals(std::string_view text, Edit edit) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t q = text.find('\'', i);
        // `edit` gets each piece by itself, so a pattern that would span a literal never matches.
        // Between the two halves of 'a''b' the piece is empty, and `edit` must then return an
        // empty text, or it would split the doubled quote.
        out += edit(text.substr(i, q == std::string_view::npos ? std::string_view::npos : q - i));
        if (q == std::string_view::npos) break;
        size_t close = text.find('\'', q + 1);
        if (close == std::string_view::npos) {
            // An unpaired quote makes the rest of the text a literal, as in LiteralMask, and it is
            // copied unedited.
            out += text.substr(q);
            break;
        }
        out += text.substr(q, close - q + 1);
        i = close + 1;
    }
    return out;
}

// Day, month and year with one separator ("/", "." or "-") and an optional
// time "h:mm[:ss[.f]]" with AM/PM, blanks around: d{1,4} s d{1,2} s d{1,4}.
bool HasDateShape(std::string_view s) {
    size_t i = 0;
    auto blanks = [&] {
        size_t start = i;
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        return i - start;
    };
    auto digits = [&](size_t least, size_t most) {
        size_t start = i;
        while (i < s.size() && i - start < most && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        const size_t n = i - start;
        // A further digit after the longest run allowed is a failure, so "12345/1/2000" is refused
        // instead of being read as 1234 followed by something else.
        return n >= least && n <= most && !(i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])));
    };
    auto is = [&](char c) { return i < s.size() && s[i] == c ? (++i, true) : false; };
    blanks();
    // Up to four digits are allowed at both ends, so "2024-3-5" has the shape as well as
    // "5/3/2024". "12-3" fails further on, for want of the second separator.
    if (!digits(1, 4) || i >= s.size()) return false;
    const char sep = s[i];
    if (sep != '/' && sep != '.' && sep != '-') return false;
    ++i;
    if (!digits(1, 2) || !is(sep) || !digits(1, 4)) return false;
    const size_t afterDate = i;
    if (blanks() > 0 && i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        if (!digits(1, 2) || !is(':') || !digits(2, 2)) return false;
        if (is(':')) {
            if (!digits(2, 2)) return false;
            if (is('.') && !digits(1, s.size())) return false;
        }
        const size_t beforeMeridian = i;
        blanks();
        if (i + 1 < s.size() && std::strchr("AaPp", s[i]) && (s[i + 1] == 'M' || s[i + 1] == 'm')) i += 2;
        else i = beforeMeridian;
    } else {
        i = afterDate;
    }
    blanks();
    return i == s.size();
}

// A quoted text is a date when it holds day, month and year (with an
// optional time) and the workstation's date reading accepts it. Times and
// partial dates ('10:30', '12-3') are codes, not dates.
std::optional<vb::DateTime> ReadDate(const std::string& inner) {
    if (!HasDateShape(inner)) return std::nullopt;
    return vb::ReadDateText(inner, vb::Locale::current());
}

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Moves the first TOP count into a ROWNUM condition ahead of the grouping or ordering. Extra
// blanks aside, "SELECT TOP 5 * FROM T WHERE A=1 ORDER BY B" splits into head "SELECT", count "5"
// and ordering "ORDER BY B", and comes out as "SELECT * FROM T WHERE A=1 AND ROWNUM <= 5 ORDER BY
// B". Without a WHERE the condition brings its own.
std::string TraduceTop(const std::string& valor) {
    auto mask = LiteralMask(valor);
    size_t pos = std::string::npos;
    for (size_t i = 0; i < valor.size(); ++i) {
        if (WholeWordAt(valor, mask, i, "TOP ")) {
            pos = i;
            break;
        }
    }
    if (pos == std::string::npos) return valor;

    std::string head = valor.substr(0, pos);
    std::string tail = vb::Trim(std::string_view(valor).substr(pos + 3));
    size_t blank = tail.find(' ');
    // The count must be followed by a blank and the rest of the statement; "TOP 5" at the very end
    // raises an error.
    if (blank == std::string::npos) vb::Raise(vb::err::InvalidProcedureCall);
    std::string count = tail.substr(0, blank);
    std::string body = tail.substr(blank + 1);

    std::string grouping, ordering;
    // The grouping is taken through to the end of the statement and so carries any ORDER BY after
    // it. That is why the ordering is looked for only when there is no GROUP BY; otherwise it
    // would be written twice.
    if (size_t g = vb::FindNoCase(valor, " GROUP BY "); g != std::string::npos) {
        grouping = valor.substr(g);
    } else if (size_t o = vb::FindNoCase(valor, "ORDER BY "); o != std::string::npos) {
        ordering = valor.substr(o);
    }
    std::string limit = (Contains(valor, " WHERE ") ? " AND ROWNUM <= " : " WHERE ROWNUM <= ") + count;
    // The clauses leave the body so that they can follow the limit. They are trimmed because the
    // body lost its outer blanks too, and an untrimmed clause might not be found in it.
    body = ReplaceAll(body, vb::Trim(grouping), " ");
    body = ReplaceAll(body, vb::Trim(ordering), " ");
    return head + " " + body + " " + limit + " " + grouping + " " + ordering;
}

bool EndsWithNoCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && vb::EqualsNoCase(text.substr(text.size() - end.size()), end);
}

bool StartsWithNoCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && vb::EqualsNoCase(text.substr(0, start.size()), start);
}

// Every literal, read whole (a doubled quote is part of its text), that
// holds a date becomes TO_DATE('dd/mm/yyyy','DD/MM/YYYY'); one that already
// is the first argument of such a TO_DATE only gets the date rewritten.
// Dates inside other literals are text and stay as written.
std::string TraduceFechas(const std::string& text) {
    constexpr std::string_view kFormato = ",'DD/MM/YYYY')";
    std::string out;
    size_t pos = 0;
    while (true) {
        const size_t open = text.find('\'', pos);
        if (open == std::string::npos) {
            out.append(text, pos, std::string::npos);
            break;
        }
        size_t close = text.find('\'', open + 1);
        // A quote followed by another is part of the text, so the search jumps over both: 'a''b'
        // is one literal whose text still holds the doubled quote.
        while (close != std::string::npos && close + 1 < text.size() && text[close + 1] == '\'')
            close = text.find('\'', close + 2);
        // Unlike the mask functions, an unpaired quote raises an error here, so the statement is
        // not run.
        if (close == std::string::npos) vb::Raise(vb::err::InvalidProcedureCall);
        out.append(text, pos, open - pos);
        const std::string inner = text.substr(open + 1, close - open - 1);
        std::optional<vb::DateTime> date;
        if (inner.find('\'') == std::string::npos) date = ReadDate(inner);
        if (date) {
            const std::string written = "'" + TwoDigits(date->day()) + "/" + TwoDigits(date->month()) + "/" +
                                        std::to_string(date->year()) + "'";
            // Looks back at the text already written and ahead at the source. Without this test
            // TO_DATE('5/3/2024','DD/MM/YYYY') would get a second TO_DATE inside the first. The
            // format literal itself is read on the next turn and stays, as its letters do not have
            // the shape of a date.
            const bool envuelta = EndsWithNoCase(out, "TO_DATE(") &&
                                  StartsWithNoCase(std::string_view(text).substr(close + 1), kFormato);
            out += envuelta ? written : "TO_DATE(" + written + std::string(kFormato);
        } else {
            out.append(text, open, close - open + 1);
        }
        pos = close + 1;
    }
    return out;
}

// "= ''" and "=''" after the first WHERE become " IS NULL " (Oracle stores
// an empty text as NULL); an "=" or a pair of quotes inside a literal is
// text, not a comparison.
std::string TraduceVacios(const std::string& text) {
    size_t where = vb::FindNoCase(text, "WHERE ");
    if (where == std::string::npos) return text;
    const auto mask = LiteralMask(text);
    // What precedes the WHERE is copied as it is, so in "UPDATE T SET A = '' WHERE B = ''" the
    // assignment stays and only the comparison becomes IS NULL.
    std::string out = text.substr(0, where);
    for (size_t i = where; i < text.size(); ++i) {
        if (text[i] == '=' && !mask[i]) {
            size_t q = i + 1;
            if (q < text.size() && text[q] == ' ') ++q;
            // A third quote means that a longer literal begins here, such as '''x', and not an
            // empty one.
            const bool empty = q + 1 < text.size() && text[q] == '\'' && text[q + 1] == '\'' &&
                               (q + 2 >= text.size() || text[q + 2] != '\'');
            if (empty) {
                out += " IS NULL ";
                // Stops on the second quote; the loop's own step then moves past it.
                i = q + 1;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Runs after CONVERT(NVARCHAR, has become TO_CHAR(, since it looks for that name: TO_CHAR(F,103)
// becomes TO_CHAR(F,'DD/MM/YYYY'). The nearest "(" before the 103 must be the one that ends
// "TO_CHAR(", whose start lies 7 characters earlier. The mask is rebuilt on each turn because a
// replacement changes the length of the text.
std::string TraduceEstilo103(std::string text) {
    static constexpr std::string_view kMascara = "'DD/MM/YYYY'";
    size_t i = text.find("103");
    while (i != std::string::npos) {
        size_t paren = i == 0 ? std::string::npos : text.rfind('(', i - 1);
        if (!LiteralMask(text)[i] && paren != std::string::npos && paren >= 7 && MatchesAt(text, paren - 7, "TO_CHAR(")) {
            text.replace(i, 3, kMascara);
            i = text.find("103", i + kMascara.size());
        } else {
            i = text.find("103", i + 3);
        }
    }
    return text;
}

// The order of the table matters. The GO entries that need a line break come before the line
// breaks turn into blanks. Each long transaction form comes before its short one: with "BEGIN
// TRANS" first, "BEGIN TRANSACTION" would end up as "SET TRANSACTIONACTION". SET TRANSACTION is
// the mark that SiguientePaso later reads as the start of a transaction.
std::string NormalizaTrozo(std::string_view piece) {
    static const std::array<std::pair<std::string_view, std::string_view>, 13> kCambios = {{
        {"SET NOCOUNT ON", ""},
        {"SET NOCOUNT OFF", ""},
        {" GO ", " "},
        {"\r\nGO ", " "},
        {"\r\nGO\r\n", " "},
        {"\r\n", " "},
        {"\r", " "},
        {"BEGIN TRANSACTION", "SET TRANSACTION"},
        {"BEGIN TRANS", "SET TRANSACTION"},
        {"COMMIT TRANSACTION", "COMMIT"},
        {"COMMIT TRANS", "COMMIT"},
        {"ROLLBACK TRANSACTION", "ROLLBACK"},
        {"ROLLBACK TRANS", "ROLLBACK"},
    }};
    std::string text(piece);
    for (const auto& [from, to] : kCambios) text = ReplaceAll(text, from, to);
    return text;
}

// The closing parenthesis matching the one at `open`, outside literals.
size_t MatchingParen(std::string_view text, const std::vector<bool>& mask, size_t open) {
    // `open` must be the position of a "(", which brings the depth to 1; the inner pairs cancel
    // out. The result is npos when the text ends before the depth is back to 0.
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (mask[i]) continue;
        if (text[i] == '(') ++depth;
        if (text[i] == ')' && --depth == 0) return i;
    }
    return std::string_view::npos;
}

}  // namespace

bool EsConexionOracle(std::string_view connString) {
    return ado::Connection::DialectOf(connString) == ado::SqlDialect::Oracle;
}

std::string Traduce(std::string_view Valor) {
    std::string text(Valor);
    // A text of fewer than two words is treated as a name and not as a statement: only LEN
    // changes, and anything else comes back as it was.
    if (suite::ClsUtilidades().CuentaPalabras(Valor) < 2) return vb::EqualsNoCase(Valor, "LEN") ? "LENGTH" : text;

    // Every replacement but the dates' works outside quoted values only:
    // stored text never changes.
    auto outside = [](const std::string& t, std::string_view find, std::string_view with) {
        return OutsideLiterals(t, [&](std::string_view piece) { return ReplaceAll(piece, find, with); });
    };
    text = TraduceTop(text);
    // Covers zero to four blanks between LEN and its parenthesis, one count on each turn.
    for (std::string blanks; blanks.size() <= 4; blanks += ' ') text = outside(text, " LEN" + blanks + "(", " LENGTH(");
    text = OutsideLiterals(text, [](std::string_view piece) {
        std::string r(piece);
        for (char& c : r)
            if (c == '[' || c == ']') c = '"';
        return r;
    });
    text = TraduceFechas(text);
    text = outside(text, "Charindex", "InStr");
    // Has to come before TraduceEstilo103, which finds style 103 only inside a TO_CHAR(.
    text = outside(text, "CONVERT(NVARCHAR,", "TO_CHAR(");
    text = outside(text, "CONVERT(INT,", "TO_NUMBER(");
    text = TraduceVacios(text);
    text = TraduceEstilo103(std::move(text));
    text = outside(text, "SUBSTRING(", "SUBSTR(");
    text = outside(text, "ISNULL(", "NVL(");
    return text;
}

// Working outside literals keeps the line breaks and transaction words that belong to quoted
// values.
std::string NormalizaLote(std::string_view lote) { return OutsideLiterals(lote, NormalizaTrozo); }

// In "INSERT INTO A VALUES (1) DELETE FROM A" the next keyword is at 25, so `fin` is 25 and the
// statement is the trimmed text before it. `fin` counts from the start of `lote`, and the caller
// must erase up to it before asking again. The result is empty when no keyword is left.
std::optional<PasoLote> SiguientePaso(std::string_view lote) {
    auto mask = LiteralMask(lote);
    Ocurrencia start = FindKeyword(lote, mask, 0);
    if (start.pos == std::string_view::npos) return std::nullopt;

    PasoLote paso;
    auto cut = [&](size_t from, size_t to) { return vb::Trim(lote.substr(from, to - from)); };
    auto endFrom = [&](size_t from) {
        Ocurrencia next = FindKeyword(lote, mask, from);
        return next.pos == std::string_view::npos ? lote.size() : next.pos;
    };

    if (start.clave == Clave::Condicion) {
        // "IF NOT EXISTS (SELECT 1 FROM T) DELETE FROM A" gives `negada` true, the condition
        // "SELECT 1 FROM T" and the statement "DELETE FROM A". FindKeyword gave only the position,
        // so the guard is read again for its length and its NOT.
        size_t words = GuardAt(lote, mask, start.pos, paso.negada);
        size_t open = start.pos + words;
        while (open < lote.size() && IsBlank(lote[open])) ++open;
        size_t close = open < lote.size() && lote[open] == '(' ? MatchingParen(lote, mask, open)
                                                                : std::string_view::npos;
        if (close == std::string_view::npos)
            vb::Raise(vb::err::InvalidProcedureCall, "IF EXISTS sin su consulta entre paréntesis");
        paso.tipo = PasoLote::Tipo::Condicional;
        paso.condicion = cut(open + 1, close);
        // The guarded statement: the keyword right after the condition and
        // its text, or else whatever text lies before the next keyword.
        size_t stmt = close + 1;
        while (stmt < lote.size() && IsBlank(lote[stmt])) ++stmt;
        Ocurrencia next = FindKeyword(lote, mask, stmt);
        size_t end = next.pos == std::string_view::npos ? lote.size() : next.pos;
        // The keyword found is the guarded statement's own, so the end is searched for from one
        // character later; otherwise the statement would be empty.
        if (next.pos == stmt && next.clave == Clave::Sentencia) end = endFrom(stmt + 1);
        paso.sentencia = cut(stmt, end);
        paso.fin = end;
        return paso;
    }

    paso.fin = endFrom(start.pos + 1);
    paso.sentencia = cut(start.pos, paso.fin);
    // The whole step must equal the mark. A longer one, such as "SET TRANSACTION READ ONLY", keeps
    // the type that PasoLote starts with.
    if (vb::EqualsNoCase(paso.sentencia, "SET TRANSACTION")) paso.tipo = PasoLote::Tipo::BeginTrans;
    else if (vb::EqualsNoCase(paso.sentencia, "COMMIT")) paso.tipo = PasoLote::Tipo::CommitTrans;
    else if (vb::EqualsNoCase(paso.sentencia, "ROLLBACK")) paso.tipo = PasoLote::Tipo::RollbackTrans;
    return paso;
}

// Consumes `lote` as it goes. A step is erased only after it has run, so if a callback throws,
// `lote` still begins with the text of the failed step. RecordsAffected is added to and not reset,
// so the caller sets its starting value.
void EjecutaLote(std::string& lote, long& RecordsAffected, const ConexionLote& conexion) {
    lote = NormalizaLote(lote);
    auto ejecuta = [&](const std::string& sentencia) {
        std::string sql = Traduce(sentencia);
        if (Contains(sql, "SET NOCOUNT") || vb::Trim(sql).empty()) return;
        RecordsAffected += conexion.Ejecuta(sql);
    };
    while (auto paso = SiguientePaso(lote)) {
        switch (paso->tipo) {
        case PasoLote::Tipo::BeginTrans: conexion.BeginTrans(); break;
        case PasoLote::Tipo::CommitTrans: conexion.CommitTrans(); break;
        case PasoLote::Tipo::RollbackTrans: conexion.RollbackTrans(); break;
        case PasoLote::Tipo::Sentencia:
            if (!paso->sentencia.empty()) ejecuta(paso->sentencia);
            break;
        case PasoLote::Tipo::Condicional:
            // Rows found and NOT must differ for the statement to run: rows without NOT, or no
            // rows with NOT. The empty test comes first, so no query is made for a guard with
            // nothing to run.
            if (!paso->sentencia.empty() && conexion.DevuelveFilas(Traduce(paso->condicion)) != paso->negada)
                ejecuta(paso->sentencia);
            break;
        }
        lote.erase(0, paso->fin);
    }
}

// Binds the callbacks to a real connection. They hold `cnn` by reference and are used only within
// this call.
void EjecutaLote(std::string& lote, long& RecordsAffected, ado::Connection& cnn) {
    ConexionLote conexion;
    conexion.BeginTrans = [&] { cnn.BeginTrans(); };
    conexion.CommitTrans = [&] { cnn.CommitTrans(); };
    conexion.RollbackTrans = [&] { cnn.RollbackTrans(); };
    conexion.Ejecuta = [&](const std::string& sql) {
        long filas = 0;
        cnn.Execute(sql, &filas, -1);
        // ADO may report -1 when there is no count; taking it as 0 keeps it from lowering the
        // total.
        return filas > 0 ? filas : 0L;
    };
    conexion.DevuelveFilas = [&](const std::string& sql) {
        auto rs = cnn.Execute(sql, nullptr, -1);
        // A statement that returns no rows leaves a closed recordset, on which Eof would raise an
        // error, so the state is tested first.
        return rs && rs->State() != ado::adStateClosed && !rs->Eof();
    };
    EjecutaLote(lote, RecordsAffected, conexion);
    auto& errores = cnn.Errors();
    // The list is cleared only when the notice is its single entry; with anything else beside it,
    // all the entries stay for the caller to read.
    if (errores.Count() == 1 && errores.Item(0).Number() == kAvisoInformativo) errores.Clear();
}

}  // namespace oracle
