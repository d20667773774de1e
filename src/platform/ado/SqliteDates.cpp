// The date texts SQL Server reads in statements, for the SQLite dialect.

#include <cctype>
#include <cstdio>

#include "ado/SqliteTranslate.h"

namespace ado::detail {

namespace {

// The length test comes first, so callers can probe a fixed width on a text that may be shorter.
bool allDigits(const std::string& s, size_t from, size_t count) {
    if (from + count > s.size()) return false;
    for (size_t i = from; i < from + count; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// The month is checked before it indexes the table. 1900 is not a leap year (divisible by 100 but
// not by 400), while 2000 is.
bool validDate(int y, int m, int d) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1753 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

// "hh:mm[:ss[.fff]]" from pos; fills h, mi, s.
bool parseTime(const std::string& s, size_t pos, int& h, int& mi, int& sec) {
    int vals[3] = {0, 0, 0};
    int n = 0;
    size_t i = pos;
    while (n < 3) {
        size_t start = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        // Each group needs one or two digits, so "10:" fails on its empty second group, and stoi
        // only sees small numbers.
        if (i == start || i - start > 2) return false;
        vals[n++] = std::stoi(s.substr(start, i - start));
        if (i < s.size() && s[i] == ':' && n < 3) { ++i; continue; }
        break;
    }
    if (n < 2) return false;
    // A fraction is accepted only after seconds, and its digits are dropped without rounding:
    // "10:20:30.999" gives 10:20:30.
    if (i < s.size() && s[i] == '.' && n == 3) {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    }
    if (i != s.size()) return false;
    // The outputs are written before the range check, so they may hold bad values when this
    // returns false.
    h = vals[0], mi = vals[1], sec = vals[2];
    return h < 24 && mi < 60 && sec < 60;
}

}  // namespace

// Returns nullopt for a text that fits no accepted form or names an impossible date. The order
// matters only for dates that do not start with the year.
std::optional<std::string> IsoDateText(const std::string& raw, DateOrder order) {
    static const std::string kBaseDate = "1900-01-01 00:00:00";
    size_t b = raw.find_first_not_of(' '), e = raw.find_last_not_of(' ');
    // The server reads a blank text as its base date, a time alone on it.
    if (b == std::string::npos) return kBaseDate;
    std::string s = raw.substr(b, e - b + 1);
    int y = 0, m = 0, d = 0, h = 0, mi = 0, sec = 0;
    size_t rest = 0;
    // A colon this early means an hour comes first, as in "9:30"; in "2024-01-02 10:00" it sits at
    // index 13.
    if (const size_t colon = s.find(':'); colon != std::string::npos && colon <= 2) {
        if (!parseTime(s, 0, h, mi, sec)) return std::nullopt;
        char buf[32];
        std::snprintf(buf, sizeof buf, "1900-01-01 %02d:%02d:%02d", h, mi, sec);
        return std::string(buf);
    }
    // Eight digits need no separators and ignore the order: "20240315" is 2024, 03, 15.
    if (allDigits(s, 0, 8) && (s.size() == 8 || s[8] == ' ')) {
        y = std::stoi(s.substr(0, 4)), m = std::stoi(s.substr(4, 2)), d = std::stoi(s.substr(6, 2));
        rest = 8;
    } else if (allDigits(s, 0, 4) && s.size() >= 8 && s[4] == '-') {
        size_t p2 = s.find('-', 5);
        if (p2 == std::string::npos || p2 - 5 < 1 || p2 - 5 > 2 || !allDigits(s, 5, p2 - 5)) return std::nullopt;
        size_t p3 = p2 + 1;
        while (p3 < s.size() && std::isdigit(static_cast<unsigned char>(s[p3]))) ++p3;
        if (p3 - p2 - 1 < 1 || p3 - p2 - 1 > 2) return std::nullopt;
        y = std::stoi(s.substr(0, 4)), m = std::stoi(s.substr(5, p2 - 5)), d = std::stoi(s.substr(p2 + 1, p3 - p2 - 1));
        rest = p3;
    } else {
        int parts[3];
        size_t i = 0;
        char sep = 0;
        for (int k = 0; k < 3; ++k) {
            size_t start = i;
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
            size_t len = i - start;
            if (len == 0 || len > (k == 2 ? 4u : 2u) || (k == 2 && len != 4 && len != 2)) return std::nullopt;
            parts[k] = std::stoi(s.substr(start, len));
            // A two-digit year as the server's cut-off reads it: 00-49 are 2000-2049.
            if (k == 2 && len == 2) parts[k] += parts[k] <= 49 ? 2000 : 1900;
            if (k < 2) {
                if (i >= s.size() || (s[i] != '/' && s[i] != '.' && s[i] != '-')) return std::nullopt;
                // Both separators must match, so "1/2-2024" is refused.
                if (sep && s[i] != sep) return std::nullopt;
                sep = s[i++];
            }
        }
        y = parts[2];
        // "03/04/2024" is March 4 under MDY and 3 April otherwise.
        if (order == DateOrder::MDY) m = parts[0], d = parts[1];
        else d = parts[0], m = parts[1];
        rest = i;
    }
    // Exactly one separator is skipped, since parseTime needs a digit at its start; a second space
    // makes the text fail.
    if (rest < s.size()) {
        if (s[rest] != ' ' && s[rest] != 'T') return std::nullopt;
        if (!parseTime(s, rest + 1, h, mi, sec)) return std::nullopt;
    }
    if (!validDate(y, m, d)) return std::nullopt;
    char buf[64];
    // Without a time part h, mi and sec are still zero, so the result is midnight.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, h, mi, sec);
    return std::string(buf);
}

}  // namespace ado::detail
