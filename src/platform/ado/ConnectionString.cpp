/*
 * Turns "Key=Value;" text into an ordered list of pairs and back, and picks from that list what a
 * connection needs, whichever key names were used. Parse feeds its pairs through Set, which keeps
 * one entry per key; Get and Has read through Find. ToString writes values with QuoteValue, whose
 * output Parse reads back to the same value. ConnectionTarget::FromString sits on top: it parses,
 * derives the kind from the provider name, then reads the keys that matter for that kind.
 */
#include "ado/ConnectionString.h"

#include <cctype>
#include <cstdlib>

#include "ado/SqlTokens.h"

namespace ado {

namespace {

std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

}  // namespace

ConnectionString ConnectionString::Parse(std::string_view text) {
    ConnectionString cs;
    size_t i = 0;
    while (i < text.size()) {
        // Both searches start at the segment's beginning. A ";" found before the next "=" means
        // the segment has no "=", so in "abc;User=x" the scan moves on to "User".
        size_t eq = text.find('=', i);
        size_t semi = text.find(';', i);
        if (eq == std::string_view::npos || (semi != std::string_view::npos && semi < eq)) {
            // A segment without "=": nothing to keep.
            if (semi == std::string_view::npos) break;
            i = semi + 1;
            continue;
        }
        std::string key = trim(text.substr(i, eq - i));
        size_t v = eq + 1;
        while (v < text.size() && (text[v] == ' ' || text[v] == '\t')) ++v;
        std::string value;
        size_t next;
        // A quoted value is copied character by character and a doubled quote becomes one, so
        // 'it''s' yields it's. Without a closing quote the value runs to the end of the text.
        if (v < text.size() && (text[v] == '"' || text[v] == '\'')) {
            char q = text[v];
            size_t k = v + 1;
            while (k < text.size()) {
                if (text[k] == q) {
                    if (k + 1 < text.size() && text[k + 1] == q) { value += q; k += 2; continue; }
                    ++k;
                    break;
                }
                value += text[k++];
            }
            // semi may lie inside the quotes, so the separator is searched again from behind the
            // closing quote; text between the two is dropped.
            next = text.find(';', k);
        } else if (v < text.size() && text[v] == '{') {
            size_t close = text.find('}', v + 1);
            if (close == std::string_view::npos) close = text.size();
            value = std::string(text.substr(v + 1, close - v - 1));
            next = close < text.size() ? text.find(';', close) : std::string_view::npos;
        } else {
            next = semi;
            value = trim(text.substr(v, (next == std::string_view::npos ? text.size() : next) - v));
        }
        if (!key.empty()) cs.Set(key, value);
        if (next == std::string_view::npos) break;
        i = next + 1;
    }
    return cs;
}

std::optional<std::string> ConnectionString::Find(std::initializer_list<std::string_view> keys) const {
    // The order of the given keys decides, not their order in the text: with {"Server", "Data
    // Source"}, "Data Source=A;Server=B" gives B.
    for (auto key : keys)
        for (auto it = items_.rbegin(); it != items_.rend(); ++it)
            if (detail::EqualNoCase(it->first, key)) return it->second;
    return std::nullopt;
}

std::string ConnectionString::Get(std::string_view key) const { return Find({key}).value_or(""); }

bool ConnectionString::Has(std::string_view key) const { return Find({key}).has_value(); }

void ConnectionString::Set(std::string_view key, std::string value) {
    // An existing key keeps its place and first spelling and only its value changes, so
    // "a=1;b=2;A=3" ends as a=3, b=2.
    for (auto& item : items_)
        if (detail::EqualNoCase(item.first, key)) {
            item.second = std::move(value);
            return;
        }
    items_.emplace_back(std::string(key), std::move(value));
}

void ConnectionString::Remove(std::string_view key) {
    std::erase_if(items_, [&](const auto& item) { return detail::EqualNoCase(item.first, key); });
}

std::string ConnectionString::QuoteValue(std::string_view value) {
    bool needs = value.find_first_of(";\"'{}=") != std::string_view::npos ||
                 (!value.empty() && (std::isspace(static_cast<unsigned char>(value.front())) ||
                                     std::isspace(static_cast<unsigned char>(value.back()))));
    if (!needs) return std::string(value);
    std::string r = "\"";
    // An inner double quote is doubled so that Parse does not end the value there: a"b is written
    // as "a""b".
    for (char c : value) {
        r += c;
        if (c == '"') r += '"';
    }
    return r + "\"";
}

std::string ConnectionString::ToString() const {
    std::string r;
    for (const auto& [key, value] : items_) r += key + "=" + QuoteValue(value) + ";";
    return r;
}

ConnectionTarget ConnectionTarget::FromString(std::string_view text) {
    ConnectionString cs = ConnectionString::Parse(text);
    ConnectionTarget t;
    t.provider = cs.Get("Provider");
    std::string p = detail::Upper(t.provider);
    // An absent provider counts as SQL Server. A name that matches no test leaves Kind::Other,
    // which reads the same keys as SQL Server below.
    if (p.find("ORACLE") != std::string::npos || p.find("MSDAORA") != std::string::npos) t.kind = Kind::Oracle;
    else if (p.find("JET") != std::string::npos || p.find("ACE.OLEDB") != std::string::npos) t.kind = Kind::Jet;
    else if (p.empty() || p.find("SQLOLEDB") != std::string::npos || p.find("SQLNCLI") != std::string::npos ||
             p.find("MSOLEDBSQL") != std::string::npos)
        t.kind = Kind::SqlServer;
    std::string dataSource = cs.Find({"Data Source", "DataSource"}).value_or("");
    switch (t.kind) {
    case Kind::Oracle:
        t.server = dataSource;
        t.database = dataSource;
        break;
    case Kind::Jet:
        t.database = dataSource;
        break;
    default:
        t.server = cs.Find({"Server", "Data Source", "Address", "Addr", "Network Address"}).value_or("");
        t.database = cs.Find({"Database", "Initial Catalog"}).value_or("");
        break;
    }
    t.user = cs.Find({"UId", "User Id", "User ID", "User"}).value_or("");
    t.password = cs.Find({"Pwd", "Password"}).value_or("");
    if (auto timeout = cs.Find({"Connect Timeout", "Connection Timeout"})) t.connectTimeout = std::atoi(timeout->c_str());
    return t;
}

}  // namespace ado
