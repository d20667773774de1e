/*
 * Opens a query or a table into rows held in memory and moves over them. The Open overloads end in
 * openWith, which has the session execute the text and then works out which table and columns
 * edits can go to; adoptResult takes rows already read and makes them read-only. Position, edit
 * state and rows live in one RowSet, which the Field handles also point to, and adding, storing,
 * cancelling and deleting are passed on to it. Each move stores a pending edit before it touches
 * the position, so a store that fails leaves the recordset on the row being edited.
 */
#include "ado/Recordset.h"

#include <cctype>

#include "ado/Connection.h"
#include "ado/RowSet.h"
#include "ado/Session.h"
#include "ado/SqlTokens.h"
#include "runtime/Errors.h"

namespace ado {

using detail::IsSpace;
using detail::IsWord;
using detail::Tok;
using detail::Token;

namespace {

bool isName(const Token& t) { return t.kind == Tok::Word || t.kind == Tok::QuotedName; }

// "name", "[name]", "dbo.name", "db.dbo.name": the last part; "" otherwise.
std::string singleName(const std::vector<Token>& t, size_t& i) {
    // i ends just past the name, so the caller can judge what follows: with "Orders o" it stops at
    // the space after "Orders".
    std::string last;
    while (i < t.size() && isName(t[i])) {
        last = detail::NameOf(t[i]);
        ++i;
        if (i < t.size() && t[i].kind == Tok::Dot) {
            ++i;
            while (i < t.size() && t[i].kind == Tok::Dot) ++i;   // db..name
            continue;
        }
        break;
    }
    return last;
}

size_t skipSpace(const std::vector<Token>& t, size_t i) {
    while (i < t.size() && IsSpace(t[i])) ++i;
    return i;
}

// The source is a bare table or view name.
std::string tableOfSource(const std::string& source) {
    // A statement (the usual source) is told by its first word, untokenized.
    size_t first = 0;
    while (first < source.size() && std::isspace(static_cast<unsigned char>(source[first]))) ++first;
    // The length is tested before the seventh character is looked at, so a source of just "SELECT"
    // is not read past its end. That character must end the word: "SELECTED" may still be a table
    // name.
    if (source.size() - first >= 6 && detail::EqualNoCase(std::string_view(source).substr(first, 6), "SELECT") &&
        (source.size() - first == 6 || std::isspace(static_cast<unsigned char>(source[first + 6])) ||
         source[first + 6] == '(' || source[first + 6] == '*'))
        return {};
    // A text refused whole (a byte-order mark alone, which reads as a word)
    // names no table.
    if (detail::FaultOfText(source) != detail::TextFault::None) return {};
    auto t = detail::Tokenize(source);
    size_t i = skipSpace(t, 0);
    std::string name = singleName(t, i);
    i = skipSpace(t, i);
    while (i < t.size() && t[i].kind == Tok::Semicolon) i = skipSpace(t, i + 1);
    // Anything left after the name and its semicolons means this is no bare name: "Orders;" gives
    // "Orders", while "Orders o" and "EXEC p" give "" and run as written.
    if (name.empty() || i < t.size()) return {};
    // Reached by "SELECT;", which passes the first-word test above because a semicolon follows the
    // word.
    if (detail::Upper(name) == "SELECT") return {};
    return name;
}

// The one table or view a SELECT reads from; "" for joins, lists and the rest.
std::string tableOfSelect(const std::string& sql) {
    auto t = detail::Tokenize(sql);
    size_t i = skipSpace(t, 0);
    if (i >= t.size() || !IsWord(t[i], "SELECT")) return {};
    // Only a FROM outside parentheses counts: in "SELECT (SELECT MAX(x) FROM B) FROM A" the first
    // one is met at depth 1 and skipped, so the name read is A.
    int depth = 0;
    for (; i < t.size(); ++i) {
        if (t[i].kind == Tok::LParen) ++depth;
        else if (t[i].kind == Tok::RParen) --depth;
        else if (depth == 0 && IsWord(t[i], "FROM")) break;
    }
    if (i >= t.size()) return {};
    i = skipSpace(t, i + 1);
    std::string name = singleName(t, i);
    if (name.empty()) return {};
    // Alias and table hints, then the clause that ends the table list.
    for (i = skipSpace(t, i); i < t.size(); i = skipSpace(t, i + 1)) {
        const Token& tk = t[i];
        if (tk.kind == Tok::Semicolon) break;
        // A hint is "WITH (NOLOCK)" or just "(NOLOCK)". The inner loop leaves i on the matching
        // closing parenthesis, and the outer loop steps past it.
        if (IsWord(tk, "WITH") || tk.kind == Tok::LParen) {
            size_t open = tk.kind == Tok::LParen ? i : skipSpace(t, i + 1);
            if (open >= t.size() || t[open].kind != Tok::LParen) return {};
            int d = 0;
            for (i = open; i < t.size(); ++i) {
                if (t[i].kind == Tok::LParen) ++d;
                else if (t[i].kind == Tok::RParen && --d == 0) break;
            }
            continue;
        }
        if (IsWord(tk, "WHERE") || IsWord(tk, "ORDER") || IsWord(tk, "GROUP") || IsWord(tk, "HAVING")) break;
        // These words must be tested before the alias test below, since isName accepts any word
        // and would take JOIN for an alias of the first table.
        if (IsWord(tk, "JOIN") || IsWord(tk, "INNER") || IsWord(tk, "LEFT") || IsWord(tk, "RIGHT") ||
            IsWord(tk, "CROSS") || IsWord(tk, "FULL") || IsWord(tk, "UNION") || tk.kind == Tok::Comma)
            return {};
        if (IsWord(tk, "AS") || isName(tk)) continue;
        return {};
    }
    return name;
}

}  // namespace

Recordset::Recordset() : rows_(std::make_unique<detail::RowSet>()) {}

Recordset::~Recordset() = default;

void Recordset::requireOpen() const { rows_->requireOpen(); }
void Recordset::requireCurrent() const { rows_->requireCurrent(); }

long Recordset::State() const { return open_ ? adStateOpen : adStateClosed; }

void Recordset::Open(const std::string& source, Connection& connection, long cursorType, long lockType, long options) {
    Open(source, connection, std::vector<vb::Variant>{}, cursorType, lockType, options);
}

void Recordset::Open(const std::string& source, Connection& connection, const std::vector<vb::Variant>& parameters,
                     long cursorType, long lockType, long options) {
    if (open_) throw vb::RuntimeError(vb::err::ObjectOpen);
    openWith(connection.session(), source, parameters, cursorType, lockType, options);
}

void Recordset::Open(const std::string& source, const std::string& connectionString, long cursorType, long lockType,
                     long options) {
    if (open_) throw vb::RuntimeError(vb::err::ObjectOpen);
    // Held locally until openWith returns: if connecting or running the source throws, the new
    // connection goes with the exception and the recordset keeps none.
    auto own = std::make_unique<Connection>();
    own->Open(connectionString);
    openWith(own->session(), source, {}, cursorType, lockType, options);
    ownConnection_ = std::move(own);
}

void Recordset::openWith(std::shared_ptr<detail::Session> session, const std::string& source,
                         const std::vector<vb::Variant>& parameters, long cursorType, long lockType, long options) {
    if (!session || !session->isOpen()) throw vb::RuntimeError(vb::err::ConnectionInvalid);
    // A type given here replaces the recordset's own and stays for later opens; an unspecified one
    // leaves the property as it was set.
    if (cursorType != adOpenUnspecified) cursorType_ = cursorType;
    if (lockType != adLockUnspecified) lockType_ = lockType;
    long location = cursorLocation_ != -1 ? cursorLocation_ : session->cursorLocation;
    // The -1 of unspecified options has every bit set, so it is singled out before masking. The
    // no-records flag is removed so that it cannot hide a table command type in the comparison
    // below.
    long commandType = options == -1 ? adCmdUnspecified : (options & 0x2FF & ~adExecuteNoRecords);
    std::string table = commandType == adCmdTable || commandType == adCmdTableDirect ? source : tableOfSource(source);
    // The source is used as written, not the last part found by tableOfSource, so "db.dbo.Orders"
    // is still read from its own database.
    const std::string ofTable = table.empty() ? std::string() : "SELECT * FROM " + source;
    detail::BatchOutcome outcome = session->execute(table.empty() ? source : ofTable, parameters);
    if (!outcome.rows) return;   // a statement without rows leaves the recordset closed

    // Filled apart from rows_: if reading the table's columns throws further down, the recordset
    // is still closed and its RowSet untouched.
    detail::RowSet read;
    detail::RowSet* rows = &read;
    // A plain pointer; session_, set below, is what keeps the session alive while the rows use it.
    rows->session = session.get();
    rows->columns = std::move(outcome.rows->columns);
    rows->rows = std::move(outcome.rows->rows);
    rows->open = true;
    rows->pos = 0;
    if (location == adUseClient) cursorType_ = adOpenStatic;
    // The count is withheld only when a server location meets a forward-only or dynamic cursor. A
    // client location has just been made static above, so its count is known.
    rows->countKnown = !(location == adUseServer && (cursorType_ == adOpenForwardOnly || cursorType_ == adOpenDynamic));
    rows->updatable = lockType_ != adLockReadOnly;
    if (rows->updatable) {
        rows->target = table.empty() ? tableOfSelect(source) : tableOfSource(source);
        // One entry for each result column. An entry left empty marks a column that can be read
        // but not written: RowSet::store refuses a change to it.
        rows->targetColumns.assign(rows->columns.size(), "");
        if (!rows->target.empty()) {
            const auto& columns = session->columnsOf(rows->target);
            for (size_t i = 0; i < rows->columns.size(); ++i) {
                for (const auto& c : columns)
                    if (detail::EqualNoCase(c.name, rows->columns[i].name)) {
                        rows->targetColumns[i] = c.name;
                        break;
                    }
                const auto& meta = rows->columns[i];
                // Covers a renamed column: in "SELECT Name AS N FROM T" no column of T is called
                // N, but if the engine reports T and Name as its origin, edits of N go to Name.
                if (rows->targetColumns[i].empty() && !meta.baseColumn.empty() &&
                    detail::EqualNoCase(meta.baseTable, rows->target))
                    rows->targetColumns[i] = meta.baseColumn;
            }
        } else {
            // Several tables: columns of one base table the engine names are still updatable.
            std::string base;
            // Columns without a known origin, such as computed ones, are passed over and don't
            // spoil the match. Two different base tables do: the target then stays empty and
            // storing an edit raises an error.
            bool one = true;
            for (const auto& c : rows->columns) {
                if (c.baseTable.empty()) continue;
                if (base.empty()) base = c.baseTable;
                else one = one && detail::EqualNoCase(base, c.baseTable);
            }
            if (one && !base.empty()) {
                rows->target = base;
                for (size_t i = 0; i < rows->columns.size(); ++i)
                    if (detail::EqualNoCase(rows->columns[i].baseTable, base))
                        rows->targetColumns[i] = rows->columns[i].baseColumn;
            }
        }
    }
    *rows_ = std::move(*rows);   // one RowSet for the recordset's life: Field handles stay valid
    session_ = std::move(session);
    source_ = source;
    open_ = true;
}

// The caller's rows become read-only, so no target table is worked out. clientSide also overwrites
// the recordset's cursor location, type and lock, and these stay in force after Close.
void Recordset::adoptResult(std::shared_ptr<detail::Session> session, std::unique_ptr<detail::RowSet> rows,
                            const std::string& source, bool clientSide) {
    rows->session = session.get();
    rows->open = true;
    rows->pos = 0;
    rows->updatable = false;
    cursorLocation_ = clientSide ? adUseClient : adUseServer;
    cursorType_ = clientSide ? adOpenStatic : adOpenForwardOnly;
    lockType_ = adLockReadOnly;
    rows->countKnown = clientSide;
    *rows_ = std::move(*rows);
    session_ = std::move(session);
    source_ = source;
    open_ = true;
}

// The RowSet is emptied first, as it points into the session released next. Nothing is stored: a
// pending edit vanishes with the old contents.
void Recordset::Close() {
    if (!open_) throw vb::RuntimeError(vb::err::ObjectClosed);
    *rows_ = detail::RowSet();
    session_.reset();
    ownConnection_.reset();
    open_ = false;
}

bool Recordset::Bof() const {
    requireOpen();
    return rows_->bof();
}

bool Recordset::Eof() const {
    requireOpen();
    return rows_->eof();
}

void Recordset::storePendingEdit() {
    if (rows_->editMode != adEditNone) rows_->store();
}

void Recordset::MoveFirst() {
    requireOpen();
    storePendingEdit();
    rows_->pos = 0;
    rows_->currentDeleted = false;
}

void Recordset::MoveLast() {
    requireOpen();
    storePendingEdit();
    // With no rows this gives -1, which would read as before the first row; it is raised to 0, the
    // same place MoveFirst leaves an empty set.
    rows_->pos = rows_->size() - 1;
    if (rows_->pos < 0) rows_->pos = 0;
    rows_->currentDeleted = false;
}

void Recordset::MoveNext() {
    requireOpen();
    storePendingEdit();
    // The erased row's successor has already slid into its place. After deleting B from A, B, C at
    // position 1, C is at 1, so clearing the flag is the whole move.
    if (rows_->currentDeleted) {
        rows_->currentDeleted = false;
        return;
    }
    if (rows_->eof()) throw vb::RuntimeError(vb::err::NoCurrentRecord);
    ++rows_->pos;
}

void Recordset::MovePrevious() {
    requireOpen();
    storePendingEdit();
    if (rows_->currentDeleted) {
        rows_->currentDeleted = false;
        // Here a real step is needed, as the position holds the deleted row's successor. If the
        // first row was deleted, this gives -1, before the first row.
        --rows_->pos;
        return;
    }
    if (rows_->bof()) throw vb::RuntimeError(vb::err::NoCurrentRecord);
    --rows_->pos;
}

long Recordset::RecordCount() const {
    requireOpen();
    // The count includes a row begun by AddNew and not yet stored, since it is already in rows_.
    return rows_->countKnown ? rows_->size() : -1;
}

long Recordset::AbsolutePosition() const {
    requireOpen();
    if (!rows_->countKnown || rows_->rows.empty()) return adPosUnknown;
    if (rows_->pos < 0) return adPosBOF;
    if (rows_->pos >= rows_->size()) return adPosEOF;
    return rows_->pos + 1;
}

void Recordset::SetAbsolutePosition(long position) {
    requireOpen();
    // Checked before the pending edit is stored, so a position out of range raises 3001 and leaves
    // both the edit and the position alone.
    if (position < 1 || position > rows_->size()) throw vb::RuntimeError(3001);
    storePendingEdit();
    rows_->pos = position - 1;
    rows_->currentDeleted = false;
}

ado::Fields Recordset::Fields() {
    requireOpen();
    return ado::Fields(rows_.get());
}

Field Recordset::Fields(long index) {
    requireOpen();
    rows_->requireColumn(index);
    return Field(rows_.get(), index);
}

// No requireOpen here: columnIndex makes that check itself before looking up the name.
Field Recordset::Fields(const std::string& name) { return Field(rows_.get(), rows_->columnIndex(name)); }

void Recordset::AddNew() { rows_->addNew(); }

void Recordset::Update() { rows_->store(); }

void Recordset::CancelUpdate() { rows_->cancel(); }

void Recordset::Delete() { rows_->remove(); }

long Recordset::EditMode() const {
    requireOpen();
    return rows_->editMode;
}

long Recordset::CursorType() const { return cursorType_; }

void Recordset::SetCursorType(long type) {
    if (open_) throw vb::RuntimeError(vb::err::ObjectOpen);
    cursorType_ = type;
}

long Recordset::LockType() const { return lockType_; }

void Recordset::SetLockType(long type) {
    if (open_) throw vb::RuntimeError(vb::err::ObjectOpen);
    lockType_ = type;
}

long Recordset::CursorLocation() const {
    if (cursorLocation_ != -1) return cursorLocation_;
    // Without a location of its own the recordset shows the session's current one, and the
    // server's once Close has released the session.
    return session_ ? session_->cursorLocation : adUseServer;
}

void Recordset::SetCursorLocation(long location) {
    if (open_) throw vb::RuntimeError(vb::err::ObjectOpen);
    cursorLocation_ = location;
}

std::string Recordset::Source() const { return source_; }

}  // namespace ado
