/*
 * Reads tables, views, columns and key columns of an SQLite database by querying the Provider
 * passed in, and converts variants to the types SQLite stores. The schema functions cache nothing,
 * so each call queries again. For tables the key lookup builds on the column listing; for views it
 * depends on rows in ado_view_keys.
 */
#include <map>

#include "ado/SqlTokens.h"
#include "ado/SqliteSupport.h"

namespace ado::detail {

std::vector<ObjectInfo> SqliteObjects(Provider& p) {
    std::vector<ObjectInfo> out;
    // The escaped underscore is literal; bare, LIKE would match any character there and also hide
    // a table named sqliteXlog.
    for (const auto& row : p.query("SELECT name, type FROM sqlite_master WHERE type IN ('table','view') "
                                   "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name",
                                   {})
                               .rows)
        out.push_back({TextOf(row[0]), TextOf(row[1]) == "view"});
    return out;
}

std::vector<TableColumn> SqliteColumns(Provider& p, const std::string& object) {
    std::vector<TableColumn> out;
    for (const auto& row :
         p.query("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?) ORDER BY cid", {object}).rows)
        out.push_back({TextOf(row[0]), TextOf(row[1]), row[2].toLong() != 0, static_cast<int>(row[3].toLong())});
    return out;
}

namespace {

// Splits at commas, trims blanks and tabs and drops empty pieces: "A, ,B," gives A and B. After
// the trailing comma start equals list.size(), which substr still accepts.
std::vector<std::string> splitNames(const std::string& list) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t b = name.find_first_not_of(" \t"), e = name.find_last_not_of(" \t");
        if (b != std::string::npos) names.push_back(name.substr(b, e - b + 1));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return names;
}

}  // namespace

std::vector<std::string> SqliteKeyColumns(Provider& p, const std::string& object) {
    auto type = p.query("SELECT type FROM sqlite_master WHERE name = ? COLLATE NOCASE", {object}).rows;
    if (!type.empty() && TextOf(type[0][0]) == "view") {
        // The query below fails on a database without ado_view_keys, so its presence is tested
        // first; without it a view has no key columns.
        auto meta = p.query("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'ado_view_keys'", {});
        if (meta.rows.empty() || meta.rows[0][0].toLong() == 0) return {};
        auto rows = p.query("SELECT key_columns FROM ado_view_keys WHERE view_name = ? COLLATE NOCASE", {object}).rows;
        return rows.empty() ? std::vector<std::string>{} : splitNames(TextOf(rows[0][0]));
    }
    std::vector<std::string> keys;
    // keyOrder is the 1-based place in the primary key, 0 outside it. The map sorts by it, so
    // PRIMARY KEY (B, A) yields B, A even when A is declared first.
    std::map<int, std::string> pk;
    for (const auto& c : SqliteColumns(p, object))
        if (c.keyOrder > 0) pk[c.keyOrder] = c.name;
    for (auto& [order, name] : pk) keys.push_back(name);
    if (!keys.empty()) return keys;
    auto unique = p.query("SELECT name FROM pragma_index_list(?) WHERE \"unique\" = 1 ORDER BY seq", {object}).rows;
    if (unique.empty()) return keys;
    for (const auto& row : p.query("SELECT name FROM pragma_index_info(?) ORDER BY seqno", {unique[0][0]}).rows)
        keys.push_back(TextOf(row[0]));
    return keys;
}

// A value that matches no branch comes back unchanged; Empty becomes Null, and True becomes int64
// 1.
vb::Variant SqliteStoredForm(const vb::Variant& v) {
    const auto& raw = v.raw();
    if (auto b = std::get_if<bool>(&raw)) return static_cast<int64_t>(*b ? 1 : 0);
    if (auto x = std::get_if<uint8_t>(&raw)) return static_cast<int64_t>(*x);
    if (auto x = std::get_if<int16_t>(&raw)) return static_cast<int64_t>(*x);
    if (auto x = std::get_if<int32_t>(&raw)) return static_cast<int64_t>(*x);
    if (auto x = std::get_if<float>(&raw)) return static_cast<double>(*x);
    if (auto x = std::get_if<vb::Currency>(&raw)) return x->toDouble();
    if (auto x = std::get_if<vb::DateTime>(&raw)) return x->toIso();
    if (v.isEmpty()) return vb::Null;
    return v;
}

}  // namespace ado::detail
