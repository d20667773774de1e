#pragma once
// OLE DB style connection strings: "Key=Value;" pairs.
//
// Parsing: keys are compared without regard to case and trimmed, so
// "Database =" and "database" are the same key; empty segments (";;") are
// skipped; a value may be quoted with "..." or '...' (the quote doubled
// inside) or with {...} (no escape inside; it ends at the first "}"), so a
// ";" or "=" in a password or server name cannot start another key.
// Unquoted values are trimmed. The last occurrence of a key wins.
//
// Building: Set() keeps insertion order; ToString() quotes a value only
// when it needs it (";", quotes, braces, "=" or blanks at its ends).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ado {

class ConnectionString {
public:
    ConnectionString() = default;
    static ConnectionString Parse(std::string_view text);

    // Value of the first of the given keys present (aliases such as "UId",
    // "User Id"); nullopt when none is.
    std::optional<std::string> Find(std::initializer_list<std::string_view> keys) const;
    std::string Get(std::string_view key) const;   // "" when absent
    bool Has(std::string_view key) const;
    void Set(std::string_view key, std::string value);
    void Remove(std::string_view key);

    const std::vector<std::pair<std::string, std::string>>& Items() const { return items_; }
    std::string ToString() const;

    // A value as it must be written after "Key=": unchanged when safe, else
    // in double quotes (inner quotes doubled).
    static std::string QuoteValue(std::string_view value);

private:
    std::vector<std::pair<std::string, std::string>> items_;
};

// What a connection string asks for, whatever its provider's key names.
struct ConnectionTarget {
    enum class Kind { SqlServer, Oracle, Jet, Other };
    Kind kind = Kind::Other;
    std::string provider;   // as written: "SQLOLEDB", "OraOLEDB.Oracle.1" ...
    std::string server;     // Server / Data Source (Oracle: the data source)
    std::string database;   // Database / Initial Catalog (Oracle: the data source; Jet: the file)
    std::string user;
    std::string password;
    int connectTimeout = -1;   // seconds; -1 when the string names none

    static ConnectionTarget FromString(std::string_view connectionString);
};

}  // namespace ado
