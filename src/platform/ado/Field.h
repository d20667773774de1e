#pragma once
// A column of a recordset's current row. Field is a light handle: it stays
// tied to its recordset (and must not outlive it) and reads the current row
// each time. Reading a field of a closed recordset raises 3704, with no
// current row 3021; after the recordset is opened again on another source
// a handle reads the column of the same ordinal, or raises 3265.

#include <string>

#include "runtime/Variant.h"

namespace ado {

namespace detail { class RowSet; }

class Field {
public:
    // The name as the recordset keeps it, valid while it stays open on
    // the same source.
    const std::string& Name() const;
    // Typed as the column is declared: vb::DateTime for dates, vb::Currency
    // for money, int16/int32/int64, double, bool, text; Null for NULL.
    vb::Variant Value() const;
    // Converts the value to the column's type (a value that cannot be
    // converted raises -2147217887) and starts an edit of the row. The
    // database sees it at Update.
    void SetValue(const vb::Variant& value);
    vb::Variant OriginalValue() const;   // as last read from the database

    long Type() const;          // DataTypeEnum
    long DefinedSize() const;   // declared length of text columns, else the type's size
    long ActualSize() const;    // length of the current value
    long Precision() const;
    long NumericScale() const;

private:
    friend class Recordset;
    friend class Fields;
    Field(detail::RowSet* rows, long index) : rows_(rows), index_(index) {}
    detail::RowSet* rows_;
    long index_;
};

class Fields {
public:
    long Count() const;
    Field Item(long index) const;               // 0-based; out of range raises 3265
    Field Item(const std::string& name) const;  // without regard to case; the first of equal names
    Field operator[](long index) const { return Item(index); }
    Field operator[](const std::string& name) const { return Item(name); }

private:
    friend class Recordset;
    explicit Fields(detail::RowSet* rows) : rows_(rows) {}
    detail::RowSet* rows_;
};

}  // namespace ado
