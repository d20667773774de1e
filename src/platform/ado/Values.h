#pragma once
// Conversions between the values engines store and the typed values of
// fields.

#include "ado/Provider.h"
#include "runtime/Variant.h"

namespace ado::detail {

// The stored value as the column's type gives it (a date's ISO text as
// vb::DateTime, a money REAL as vb::Currency ...). A value the type cannot
// take (text in an INT column) comes back as stored.
vb::Variant ToFieldValue(const vb::Variant& stored, const ColumnMeta& column);

// A value assigned to a field, converted to the column's type; Empty
// becomes Null. Raises -2147217887 when it cannot be converted.
vb::Variant CoerceToField(const vb::Variant& value, const ColumnMeta& column);

// Type of a column without a declared type, from the values it holds.
void InferType(ColumnMeta& column, const RowStore& rows, size_t index);

bool IsTextType(long type);
long TextLength(const std::string& utf8);   // characters

}  // namespace ado::detail
