/*
 * Reads and writes one column of the current row through a RowSet pointer and an ordinal; the
 * handles hold no row data of their own. Field's calls first reject a null pointer, then have the
 * RowSet check the column, and only then use it, so a handle kept across a reopen is checked again
 * at each use.
 */
#include "ado/Field.h"

#include "ado/RowSet.h"
#include "ado/Values.h"
#include "runtime/Errors.h"

namespace ado {

namespace {
[[noreturn]] void closed() { throw vb::RuntimeError(vb::err::ObjectClosed); }

inline const detail::ColumnMeta& meta(detail::RowSet* rows, long index) {
    if (!rows) closed();
    rows->requireColumn(index);
    return rows->columns[index];
}
}  // namespace

const std::string& Field::Name() const { return meta(rows_, index_).name; }

vb::Variant Field::Value() const {
    if (!rows_) throw vb::RuntimeError(vb::err::ObjectClosed);
    return rows_->value(index_);   // checks the column first, as meta() does
}

void Field::SetValue(const vb::Variant& value) {
    meta(rows_, index_);
    rows_->setValue(index_, value);
}

vb::Variant Field::OriginalValue() const {
    const auto& column = meta(rows_, index_);
    // Must run before pos is used as an index, since pos names a row only while there is a current
    // one.
    rows_->requireCurrent();
    return detail::ToFieldValue(rows_->rows[rows_->pos][index_], column);
}

long Field::Type() const { return meta(rows_, index_).type; }
long Field::DefinedSize() const { return meta(rows_, index_).definedSize; }
long Field::Precision() const { return meta(rows_, index_).precision; }
long Field::NumericScale() const { return meta(rows_, index_).scale; }

long Field::ActualSize() const {
    const auto& column = meta(rows_, index_);
    vb::Variant v = rows_->value(index_);
    // Null counts as 0 and text as its length in bytes, so "abc" in a column of 50 gives 3; other
    // types report the defined size.
    if (v.isNull()) return 0;
    if (const auto* s = std::get_if<std::string>(&v.raw())) return static_cast<long>(s->size());
    return column.definedSize;
}

long Fields::Count() const {
    if (!rows_) throw vb::RuntimeError(vb::err::ObjectClosed);
    rows_->requireOpen();
    return static_cast<long>(rows_->columns.size());
}

Field Fields::Item(long index) const {
    if (!rows_) throw vb::RuntimeError(vb::err::ObjectClosed);
    rows_->requireColumn(index);
    return Field(rows_, index);
}

Field Fields::Item(const std::string& name) const {
    if (!rows_) throw vb::RuntimeError(vb::err::ObjectClosed);
    return Field(rows_, rows_->columnIndex(name));
}

}  // namespace ado
