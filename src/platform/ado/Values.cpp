/*
 * Turns declared SQL types and raw stored values into ADO column types and typed field values,
 * with ColumnMeta steering both directions. TypeFromDeclaration fills the metadata from a type's
 * text, and InferType fills it by scanning rows, mostly by handing a chosen type name back to
 * TypeFromDeclaration. With the type settled, ToFieldValue converts on the way out and falls back
 * to the stored value, while CoerceToField converts on the way in and raises an error instead. The
 * functions share no state, so the ColumnMeta passed in must already carry its type before either
 * conversion runs.
 */
#include "ado/Values.h"

#include <cctype>
#include <climits>
#include <cstdlib>

#include "ado/SqlTokens.h"
#include "ado/Types.h"
#include "runtime/Errors.h"

namespace ado::detail {

// Works on an upper-cased copy: the first word selects the type, and up to two numbers in
// parentheses give length or precision and scale. "DECIMAL(10,2)" yields adNumeric with precision
// 10 and scale 2. An unknown or blank declaration returns false and leaves meta untouched.
bool TypeFromDeclaration(const std::string& declared, ColumnMeta& meta) {
    std::string d = Upper(declared);
    size_t b = d.find_first_not_of(' ');
    if (b == std::string::npos) return false;
    // The word ends at the first character that is neither alphanumeric nor an underscore, so
    // "DOUBLE PRECISION" is matched as DOUBLE.
    size_t e = b;
    while (e < d.size() && (std::isalnum(static_cast<unsigned char>(d[e])) || d[e] == '_')) ++e;
    std::string base = d.substr(b, e - b);
    int args[2] = {-1, -1};
    bool isMax = false;
    size_t lp = d.find('(', e);
    if (lp != std::string::npos) {
        // Without a closing parenthesis the computed count is huge, and substr then takes the rest
        // of the text.
        std::string inside = d.substr(lp + 1, d.find(')', lp) - lp - 1);
        isMax = inside.find("MAX") != std::string::npos;
        // atoi gives 0 for "MAX" and args starts at -1 for an absent number, so the tests below
        // ask for a value above 0.
        args[0] = std::atoi(inside.c_str());
        size_t comma = inside.find(',');
        if (comma != std::string::npos) args[1] = std::atoi(inside.c_str() + comma + 1);
    }
    // Returns true so that each branch can assign and return in one statement. The defaults also
    // reset precision and scale left in meta by an earlier call.
    auto set = [&](long type, long size, int precision = 0, int scale = 0) {
        meta.type = type, meta.definedSize = size, meta.precision = precision, meta.scale = scale;
        return true;
    };
    // A length picks the short type: VARCHAR(50) is adVarChar of size 50, while VARCHAR and
    // VARCHAR(MAX) become the long type with size INT_MAX.
    auto text = [&](long type, long longType) {
        if (isMax || args[0] <= 0) return set(longType, INT_MAX);
        return set(type, args[0]);
    };
    // Must stand before the plain CHARACTER test, which would otherwise take CHARACTER VARYING(20)
    // as fixed-length text. The search for the parenthesis starts after the first word and so
    // still finds the 20.
    if (base == "VARCHAR" || (base == "CHARACTER" && d.find("VARYING") != std::string::npos)) return text(adVarChar, adLongVarChar);
    if (base == "NVARCHAR") return text(adVarWChar, adLongVarWChar);
    if (base == "CHAR" || base == "CHARACTER") return set(adChar, args[0] > 0 ? args[0] : 1);
    if (base == "NCHAR") return set(adWChar, args[0] > 0 ? args[0] : 1);
    if (base == "TEXT" || base == "CLOB" || base == "SYSNAME") return set(adLongVarChar, INT_MAX);
    if (base == "NTEXT") return set(adLongVarWChar, INT_MAX);
    if (base == "INT" || base == "INTEGER" || base == "MEDIUMINT") return set(adInteger, 4, 10);
    if (base == "SMALLINT") return set(adSmallInt, 2, 5);
    if (base == "TINYINT") return set(adUnsignedTinyInt, 1, 3);
    if (base == "BIGINT") return set(adBigInt, 8, 19);
    if (base == "BIT" || base == "BOOLEAN") return set(adBoolean, 2);
    if (base == "FLOAT" || base == "DOUBLE") return set(adDouble, 8, 15);
    if (base == "REAL") return set(adSingle, 4, 7);
    if (base == "MONEY") return set(adCurrency, 8, 19, 4);
    if (base == "SMALLMONEY") return set(adCurrency, 4, 10, 4);
    // The size is 19 whatever the precision; a bare DECIMAL gets precision 18 and scale 0.
    if (base == "DECIMAL" || base == "NUMERIC" || base == "DEC")
        return set(adNumeric, 19, args[0] > 0 ? args[0] : 18, args[1] > 0 ? args[1] : 0);
    if (base == "DATETIME" || base == "SMALLDATETIME" || base == "DATETIME2" || base == "TIMESTAMP")
        return set(adDBTimeStamp, 16, 23, 3);
    if (base == "DATE") return set(adDBDate, 6, 10);
    if (base == "TIME") return set(adDBTime, 6, 8);
    if (base == "UNIQUEIDENTIFIER") return set(adGUID, 16);
    if (base == "VARBINARY" || base == "BINARY") return text(adVarBinary, adLongVarBinary);
    if (base == "IMAGE" || base == "BLOB") return set(adLongVarBinary, INT_MAX);
    return false;
}

bool IsTextType(long type) {
    switch (type) {
    case adBSTR: case adChar: case adWChar: case adVarChar: case adLongVarChar: case adVarWChar: case adLongVarWChar:
        return true;
    default:
        return false;
    }
}

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx). "año" takes 4 bytes
// and gives 3.
long TextLength(const std::string& s) {
    long n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

namespace {

bool isDateType(long type) { return type == adDate || type == adDBDate || type == adDBTime || type == adDBTimeStamp; }

// Checks the shape only: separators at fixed positions and digits elsewhere. The three lengths
// stand for a date, a date with seconds, and one with milliseconds, as in "2024-03-05
// 10:20:30.123".
bool looksLikeIsoDate(const std::string& s) {
    if (s.size() != 19 && s.size() != 10 && s.size() != 23) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        bool digit = std::isdigit(static_cast<unsigned char>(c));
        switch (i) {
        case 4: case 7: if (c != '-') return false; break;
        case 10: if (c != ' ' && c != 'T') return false; break;
        case 13: case 16: if (c != ':') return false; break;
        case 19: if (c != '.') return false; break;
        default: if (!digit) return false;
        }
    }
    return true;
}

// 'yyyymmdd' and ISO texts; nullopt otherwise.
std::optional<vb::DateTime> dateFromText(const std::string& s) {
    // "20240305" is cut into 2024, 3 and 5; stoi cannot fail there because the digits were checked
    // first. Parts that vb::DateTime rejects with a RuntimeError end as nullopt.
    try {
        if (s.size() == 8 && s.find_first_not_of("0123456789") == std::string::npos)
            return vb::DateTime::fromParts(std::stoi(s.substr(0, 4)), std::stoi(s.substr(4, 2)), std::stoi(s.substr(6, 2)));
        if (s.size() >= 10 && s[4] == '-') return vb::DateTime::fromIso(s);
    } catch (const vb::RuntimeError&) {
    }
    return std::nullopt;
}

}  // namespace

// At most one of i, d and s is non-null, according to what the value holds. A case either returns
// a converted value or breaks, and both a break and a caught RuntimeError reach the final return
// of the stored value.
vb::Variant ToFieldValue(const vb::Variant& stored, const ColumnMeta& column) {
    if (stored.isNull() || stored.isEmpty()) return vb::Null;
    const auto& raw = stored.raw();
    const int64_t* i = std::get_if<int64_t>(&raw);
    const double* d = std::get_if<double>(&raw);
    const std::string* s = std::get_if<std::string>(&raw);
    try {
        switch (column.type) {
        case adInteger:
            // The range test prevents a truncating cast: 3000000000 in an INT column is returned
            // as the stored 64-bit value.
            if (i && *i >= INT32_MIN && *i <= INT32_MAX) return static_cast<int32_t>(*i);
            if (d) return stored.toLong();
            break;
        case adSmallInt:
            if (i && *i >= INT16_MIN && *i <= INT16_MAX) return static_cast<int16_t>(*i);
            if (d) return stored.toInteger();
            break;
        case adUnsignedTinyInt:
        case adTinyInt:
            if (i && *i >= 0 && *i <= 255) return static_cast<uint8_t>(*i);
            break;
        case adBigInt:
            if (i) return *i;
            if (d) return stored.toLongLong();
            break;
        case adBoolean:
            if (i) return *i != 0;
            if (d) return *d != 0.0;
            // Any text other than "1" or "true" gives False here; it does not come back as text.
            if (s) return *s == "1" || EqualNoCase(*s, "true");
            break;
        case adDouble:
        case adNumeric:
        case adDecimal:
            if (i) return static_cast<double>(*i);
            if (d) return *d;
            if (s) return std::strtod(s->c_str(), nullptr);
            break;
        case adSingle:
            if (i) return static_cast<float>(*i);
            if (d) return static_cast<float>(*d);
            break;
        case adCurrency:
            if (i) return vb::Currency::fromLong(*i);
            if (d) return vb::Currency::fromDouble(*d);
            if (s) return vb::Currency::fromText(*s);
            break;
        case adDate:
        case adDBDate:
        case adDBTime:
        case adDBTimeStamp:
            if (std::holds_alternative<vb::DateTime>(raw)) return stored;
            // Text that is no readable date passes the next test too, since d is null, and is
            // returned unchanged.
            if (s)
                if (auto dt = dateFromText(*s)) return *dt;
            if (d) return vb::DateTime::fromSerial(*d);
            break;
        default:
            // Numbers in a text or GUID column become text; types without a case of their own,
            // such as the binary ones, keep the stored value.
            if (IsTextType(column.type) || column.type == adGUID) {
                if (s) return stored;
                return stored.toString();
            }
            break;
        }
    } catch (const vb::RuntimeError&) {
    }
    return stored;
}

// Leaves the conversion to the Variant methods and replaces whichever RuntimeError they raise with
// the single MultipleStep error, so callers have one failure to handle.
vb::Variant CoerceToField(const vb::Variant& value, const ColumnMeta& column) {
    if (value.isNull() || value.isEmpty()) return vb::Null;
    try {
        switch (column.type) {
        case adInteger: return value.toLong();
        case adSmallInt: return value.toInteger();
        case adTinyInt:
        case adUnsignedTinyInt: {
            int32_t v = value.toLong();
            // The break leads to the throw at the end, so 256 raises an error where a bare cast
            // would wrap to 0.
            if (v < 0 || v > 255) break;
            return static_cast<uint8_t>(v);
        }
        case adBigInt: return value.toLongLong();
        case adBoolean: return value.toBool();
        case adDouble:
        case adNumeric:
        case adDecimal: return value.toDouble();
        case adSingle: return static_cast<float>(value.toDouble());
        case adCurrency: return value.toCurrency();
        default:
            if (isDateType(column.type)) return value.toDate();
            return value.toString();
        }
    } catch (const vb::RuntimeError&) {
    }
    throw vb::RuntimeError(err::MultipleStep);
}

// One pass records which kinds of value occur, then text wins over real and real over integer: 1,
// 2.5 and "abc" give adVarChar of size 3. Nulls set no flag. Each row must have a value at index.
void InferType(ColumnMeta& column, const RowStore& rows, size_t index) {
    bool anyInt = false, anyReal = false, anyText = false, allDates = true, wide = false;
    long longest = 0;
    for (const auto& row : rows) {
        const auto& raw = row[index].raw();
        if (auto i = std::get_if<int64_t>(&raw)) {
            anyInt = true;
            // A single value outside 32 bits, such as 3000000000, makes the whole column BIGINT.
            wide = wide || *i < INT32_MIN || *i > INT32_MAX;
        } else if (std::holds_alternative<double>(raw)) {
            anyReal = true;
        } else if (auto s = std::get_if<std::string>(&raw)) {
            anyText = true;
            allDates = allDates && looksLikeIsoDate(*s);
            longest = std::max(longest, TextLength(*s));
        } else if (std::holds_alternative<vb::DateTime>(raw)) {
            // Counts as text but leaves allDates alone, so a column mixing date values and ISO
            // texts still becomes DATETIME.
            anyText = true;
        }
    }
    if (anyText) {
        // One text that is not an ISO date makes the column adVarChar, sized by the longest text
        // in characters and at least 1.
        if (allDates) TypeFromDeclaration("DATETIME", column);
        else column.type = adVarChar, column.definedSize = std::max(longest, 1L);
    } else if (anyReal) {
        TypeFromDeclaration("FLOAT", column);
    } else if (anyInt) {
        TypeFromDeclaration(wide ? "BIGINT" : "INT", column);
    } else {
        // Reached when no row gave a typed value, for instance with no rows at all.
        column.type = adInteger, column.definedSize = 4;
    }
}

}  // namespace ado::detail
