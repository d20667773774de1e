// Edits of a recordset's rows and how they reach the database.
//
// An update finds its row by the key columns at their original values and
// by every changed column at its original value, as a client cursor does
// by default; the statement text depends only on the columns involved and
// on which originals are NULL, so it is prepared once per shape and reused.

#include <algorithm>
#include <climits>

#include "ado/RowSet.h"
#include "ado/Session.h"
#include "ado/SqlTokens.h"
#include "ado/Values.h"
#include "runtime/Errors.h"

namespace ado::detail {

void RowSet::notOpen() { throw vb::RuntimeError(vb::err::ObjectClosed); }
void RowSet::noCurrentRow() { throw vb::RuntimeError(vb::err::NoCurrentRecord); }
void RowSet::noColumn() { throw vb::RuntimeError(err::ItemNotFound); }

// When two columns share a name the first one is found; the second can be reached by number only.
long RowSet::columnIndex(const std::string& name) const {
    requireOpen();
    const long i = columns.indexOf(name);
    if (i < 0) throw vb::RuntimeError(err::ItemNotFound);
    return i;
}

vb::Variant RowSet::value(long column) const {
    requireColumn(column);
    requireCurrent();
    // Pending values were already converted by setValue, while rows hold the engine's own form and
    // need ToFieldValue. In a row being added, a column not yet assigned reads as the Null put
    // there by addNew.
    if (editMode != adEditNone && changed[column]) return edits[column];
    return ToFieldValue(rows[pos][column], columns[column]);
}

void RowSet::setValue(long column, const vb::Variant& v) {
    requireColumn(column);
    if (!updatable) throw vb::RuntimeError(err::NotUpdatable);
    requireCurrent();
    // Converted before any edit state is touched, so a value that doesn't fit the column's type
    // raises its error without starting an edit.
    vb::Variant typed = CoerceToField(v, columns[column]);
    if (editMode == adEditNone) {
        editMode = adEditInProgress;
        edits.assign(columns.size(), vb::Variant());
        changed.assign(columns.size(), false);
    }
    edits[column] = std::move(typed);
    changed[column] = true;
}

void RowSet::addNew() {
    requireOpen();
    if (!updatable) throw vb::RuntimeError(err::NotUpdatable);
    // An earlier edit is stored first; if that fails, no row is added and the earlier edit stays
    // pending.
    if (editMode != adEditNone) store();
    positionBeforeAdd = pos;
    // The new row goes to the end as Nulls and becomes current. With 3 rows and position 1 it sits
    // at 3, and cancel removes it and returns to 1.
    rows.push_back(NativeRow(columns.size(), vb::Null));
    pos = size() - 1;
    currentDeleted = false;
    editMode = adEditAdd;
    edits.assign(columns.size(), vb::Variant());
    changed.assign(columns.size(), false);
}

void RowSet::cancel() {
    requireOpen();
    if (editMode == adEditAdd) {
        rows.pop_back();
        pos = std::min(positionBeforeAdd, size());
    }
    editMode = adEditNone;
    edits.clear();
    changed.clear();
}

// Must not return: keyIndexes would otherwise go on to add -1 as a column number.
void RowSet::insufficient(const char* what) const {
    throw vb::RuntimeError(vb::err::Unspecified,
                           std::string("No hay suficiente información de ") + what + " para actualizar.");
}

// Gives the result's column number for each key column, in key order. All of them must be in the
// result: with a key of A and B, a query that reads only A raises an error, as A alone could match
// several rows.
std::vector<long> RowSet::keyIndexes(const std::vector<std::string>& keys) const {
    if (keys.empty()) insufficient("columnas clave");
    std::vector<long> out;
    for (const auto& key : keys) {
        long found = -1;
        for (size_t i = 0; i < targetColumns.size() && found < 0; ++i)
            if (EqualNoCase(targetColumns[i], key)) found = static_cast<long>(i);
        if (found < 0) insufficient("columnas clave");
        out.push_back(found);
    }
    return out;
}

// Compares each changed text with its column's size before anything is sent, because SQLite
// doesn't enforce the length in VARCHAR(25). There 25 characters pass and 26 raise the truncation
// error; a size of 0 or INT_MAX means no limit.
void RowSet::checkLengths() const {
    for (size_t i = 0; i < columns.size(); ++i) {
        if (!changed[i] || !IsTextType(columns[i].type) || columns[i].definedSize <= 0 ||
            columns[i].definedSize == INT_MAX)
            continue;
        const auto* s = std::get_if<std::string>(&edits[i].raw());
        if (s && TextLength(*s) > columns[i].definedSize)
            session->raise(ProviderFailure({MakeError(err::DataOverflow, native::Truncation, "22001",
                                                      "String or binary data would be truncated.",
                                                      session->provider().sourceName())}));
    }
}

// The edit state is cleared only at the end, so an error from a check or from the database leaves
// the edit pending, to be corrected or cancelled.
void RowSet::store() {
    requireOpen();
    if (editMode == adEditNone) return;
    Provider& provider = session->provider();
    if (target.empty()) insufficient("tabla base");
    for (size_t i = 0; i < columns.size(); ++i)
        if (changed[i] && targetColumns[i].empty()) insufficient("tabla base");
    checkLengths();
    if (editMode == adEditAdd) insertRow();
    else updateRow();
    // The row takes the values in the form the database now holds them. They are the originals of
    // the next update, whose WHERE would miss the row if the form differed.
    for (size_t i = 0; i < columns.size(); ++i)
        if (changed[i]) rows.modify(pos)[i] = provider.storedForm(edits[i]);
    editMode = adEditNone;
    edits.clear();
    changed.clear();
}

// Looked up once and kept for the later updates of these rows.
const std::vector<long>& RowSet::keys() {
    if (!keys_) keys_ = keyIndexes(session->keyColumnsOf(target));
    return *keys_;
}

void RowSet::updateRow() {
    const std::vector<long>& keyColumns = keys();
    const NativeRow& original = rows[pos];
    // One character per column: 'c' changed, 'N' changed from NULL, 'n' an unchanged key that is
    // NULL, '-' the rest. With key ID, a changed Name and a Note that was NULL, "-cN" stands for
    // SET Name = ?, Note = ? WHERE ID = ? AND Name = ? AND Note IS NULL.
    shape_.assign(columns.size(), '-');
    for (long k : keyColumns)
        if (original[k].isNull()) shape_[k] = 'n';
    for (size_t i = 0; i < columns.size(); ++i)
        if (changed[i]) shape_[i] = original[i].isNull() ? 'N' : 'c';
    // The cached pointers are to statements obtained from the session, so they are used only while
    // its generation stays the same.
    if (updatesGeneration_ != session->generation()) {
        updates_.clear();
        updatesGeneration_ = session->generation();
    }
    // A new shape starts as a null pointer. If preparing throws, it stays null and the next try
    // builds the statement again.
    PreparedStatement*& statement = updates_[shape_];
    std::vector<long> criteria = keyColumns;
    // A changed key column is already among the criteria and must not be added twice.
    for (size_t i = 0; i < columns.size(); ++i)
        if (changed[i] && std::find(keyColumns.begin(), keyColumns.end(), static_cast<long>(i)) == keyColumns.end())
            criteria.push_back(static_cast<long>(i));
    if (!statement) {
        const Dialect& dialect = session->provider().dialect();
        std::string sql = "UPDATE " + dialect.QuoteName(target) + " SET ";
        bool first = true;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (!changed[i]) continue;
            sql += (first ? "" : ", ") + dialect.QuoteName(targetColumns[i]) + " = ?";
            first = false;
        }
        sql += " WHERE ";
        first = true;
        for (long c : criteria) {
            // In SQL "= NULL" is never true, so a NULL original is tested with IS NULL and takes
            // no parameter; the loop that fills params skips it too.
            sql += (first ? "" : " AND ") + dialect.QuoteName(targetColumns[c]) + (original[c].isNull() ? " IS NULL" : " = ?");
            first = false;
        }
        statement = &session->statement(sql);
    }
    // The order must follow the question marks: new values in column order, then the originals
    // that are not NULL. These are pointers into edits and the row, so neither may change before
    // execute returns.
    ValueRefs params;
    params.reserve(columns.size() + criteria.size());
    for (size_t i = 0; i < columns.size(); ++i)
        if (changed[i]) params.push_back(&edits[i]);
    for (long c : criteria)
        if (!original[c].isNull()) params.push_back(&original[c]);
    long n = session->guarded([&] { return statement->execute(params); });
    if (n == 0)
        session->raise(ProviderFailure({MakeError(
            vb::err::RowChanged, 0, "",
            "No se encuentra la fila para actualizar. Algunos valores pueden haber cambiado desde la última lectura.",
            session->provider().sourceName())}));
}

void RowSet::insertRow() {
    Provider& provider = session->provider();
    const Dialect& dialect = provider.dialect();
    std::string names, marks;
    ValueRefs params;
    // Only assigned columns are named, which leaves the others to the table's defaults. With none
    // assigned the statement becomes DEFAULT VALUES.
    for (size_t i = 0; i < columns.size(); ++i) {
        if (!changed[i]) continue;
        names += (params.empty() ? "" : ", ") + dialect.QuoteName(targetColumns[i]);
        marks += params.empty() ? "?" : ", ?";
        params.push_back(&edits[i]);
    }
    std::string sql = params.empty() ? "INSERT INTO " + dialect.QuoteName(target) + " DEFAULT VALUES"
                                     : "INSERT INTO " + dialect.QuoteName(target) + " (" + names + ") VALUES (" + marks + ")";
    session->guarded([&] { return session->statement(sql).execute(params); });

    // Read the new row back so defaults and generated keys are known and
    // later updates of it find it by its real values.
    std::string select;
    for (size_t i = 0; i < columns.size(); ++i)
        select += (i ? ", " : "") + (targetColumns[i].empty() ? std::string("NULL") : dialect.QuoteName(targetColumns[i]));
    std::vector<long> keys;
    // The row is already inserted, so a missing key must not surface as a failed store; it only
    // rules out reading back by key.
    try {
        keys = keyIndexes(session->keyColumnsOf(target));
    } catch (const vb::RuntimeError&) {
        keys.clear();
    }
    // The key can find the new row only if every part was assigned and not Null. A generated ID
    // was not, so the row is then looked for by its rowid, where the engine gives one.
    bool keysGiven = !keys.empty();
    for (long k : keys) keysGiven = keysGiven && changed[k] && !edits[k].isNull();
    std::optional<ResultData> reread;
    if (keysGiven) {
        std::string where;
        std::vector<vb::Variant> values;
        for (long k : keys) {
            where += (where.empty() ? "" : " AND ") + dialect.QuoteName(targetColumns[k]) + " = ?";
            values.push_back(edits[k]);
        }
        reread = session->guarded([&] {
            return provider.query("SELECT " + select + " FROM " + dialect.QuoteName(target) + " WHERE " + where, values);
        });
    } else if (!session->isView(target)) {
        if (auto rowid = provider.lastInsertId())
            reread = session->guarded([&] {
                return provider.query("SELECT " + select + " FROM " + dialect.QuoteName(target) + " WHERE rowid = ?",
                                      {*rowid});
            });
    }
    if (reread && reread->rows.size() == 1) {
        // Only columns left unassigned are taken from the database; store fills in the assigned
        // ones afterwards. Columns without a target were selected as NULL just to keep the
        // numbering in step.
        for (size_t i = 0; i < columns.size(); ++i)
            if (!targetColumns[i].empty() && !changed[i]) rows.modify(pos)[i] = reread->rows[0][i];
    }
}

void RowSet::remove() {
    requireCurrent();
    if (!updatable) throw vb::RuntimeError(err::NotUpdatable);
    // A row still being added is not in the database, so dropping it here is the whole deletion.
    if (editMode == adEditAdd) {
        cancel();
        return;
    }
    if (editMode != adEditNone) cancel();
    if (target.empty()) insufficient("tabla base");
    const Dialect& dialect = session->provider().dialect();
    // The row is found by its key alone, unlike in updateRow: a change someone made to its other
    // columns doesn't stop the delete.
    std::vector<long> keys = keyIndexes(session->keyColumnsOf(target));
    std::string sql = "DELETE FROM " + dialect.QuoteName(target) + " WHERE ";
    ValueRefs params;
    bool first = true;
    for (long k : keys) {
        const vb::Variant& original = rows[pos][k];
        sql += (first ? "" : " AND ") + dialect.QuoteName(targetColumns[k]) + (original.isNull() ? " IS NULL" : " = ?");
        if (!original.isNull()) params.push_back(&original);
        first = false;
    }
    long n = session->guarded([&] { return session->statement(sql).execute(params); });
    if (n == 0)
        session->raise(ProviderFailure({MakeError(
            vb::err::RowChanged, 0, "",
            "No se encuentra la fila para actualizar. Algunos valores pueden haber cambiado desde la última lectura.",
            session->provider().sourceName())}));
    // Done only after the database has deleted the row, and after execute, whose parameters point
    // into it. The position stays, now on the following row, and the flag tells MoveNext and
    // MovePrevious so.
    rows.erase(pos);
    currentDeleted = true;
}

}  // namespace ado::detail
