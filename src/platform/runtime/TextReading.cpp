// Locale-aware reading and writing of number and date texts (CDbl, CDate,
// CStr and their tests IsNumeric and IsDate).

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <vector>

#include "Decimal.h"
#include "Errors.h"
#include "Format.h"
#include "Locale.h"
#include "Strings.h"
#include "Variant.h"

namespace vb {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool startsWith(std::string_view s, size_t pos, std::string_view what) {
    return !what.empty() && s.substr(pos, what.size()) == what;
}

std::optional<std::string> readRadixLiteral(std::string_view s) {
    if (s.size() < 3 || s[0] != '&') return std::nullopt;
    const char kind = static_cast<char>(s[1] | 0x20);
    if (kind != 'h' && kind != 'o') return std::nullopt;
    const std::string_view digits = s.substr(2);
    for (char c : digits) {
        const bool ok = kind == 'h' ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : (c >= '0' && c <= '7');
        if (!ok) return std::nullopt;
    }
    // The literal's own reading (sign of Integer/Long literals included).
    return LeadingNumberText(s);
}

// The form nearly every number the program meets takes: blanks around,
// "-" or "+" right before the digits, digits with at most one decimal
// separator ("." or ","), nothing else. Such a text means the same
// under every grouping and is read here without the general reader's
// bookkeeping; false leaves any other text to the general reader.
bool readPlainNumber(std::string_view s, const Locale& locale, std::optional<Decimal>& out) {
    if (locale.decimalSeparator != "." && locale.decimalSeparator != ",") return false;
    const char point = locale.decimalSeparator[0];
    s = trimBlanks(s);
    // Longer texts are rare enough for the general reader.
    if (s.empty() || s.size() > 40) return false;
    Decimal d;
    size_t i = 0;
    if (s[0] == '-' || s[0] == '+') d.negative = s[i++] == '-';
    bool digits = false, pointSeen = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            if (pointSeen) --d.exponent;
            if (c != '0' || !d.digits.empty()) d.digits += c;  // no leading zeros
        } else if (c == point && !pointSeen) {
            pointSeen = true;
        } else {
            return false;
        }
    }
    if (!digits) return false;
    // No trailing zeros either: they go to the exponent; zero has neither sign nor exponent.
    const size_t last = d.digits.find_last_not_of('0');
    if (last == std::string::npos) {
        d = Decimal{};
    } else {
        d.exponent += static_cast<int>(d.digits.size() - 1 - last);
        d.digits.erase(last + 1);
    }
    out = std::move(d);
    return true;
}

}  // namespace

std::optional<Decimal> ReadNumber(std::string_view text, const Locale& locale, NumberGrouping grouping) {
    std::optional<Decimal> plain;
    if (readPlainNumber(text, locale, plain)) return plain;
    auto general = ReadNumberTextGeneral(text, locale, grouping);
    if (!general) return std::nullopt;
    return Decimal::parse(*general);
}

std::optional<std::string> ReadNumberText(std::string_view text, const Locale& locale, NumberGrouping grouping) {
    auto d = ReadNumber(text, locale, grouping);
    if (!d) return std::nullopt;
    return d->toText();
}

std::optional<std::string> ReadNumberTextGeneral(std::string_view text, const Locale& locale, NumberGrouping grouping) {
    std::string_view s = trimBlanks(text);
    if (s.empty()) return std::nullopt;
    if (s[0] == '&') {
        try {
            return readRadixLiteral(s);
        } catch (const RuntimeError&) {
            return std::nullopt;
        }
    }
    bool negative = false;
    bool signSeen = false;
    if (s.front() == '(' && s.back() == ')') {
        negative = signSeen = true;
        s = trimBlanks(s.substr(1, s.size() - 2));
    }
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        if (signSeen) return std::nullopt;
        negative = s.front() == '-';
        signSeen = true;
        s = trimBlanks(s.substr(1));
    } else if (!s.empty() && (s.back() == '-' || s.back() == '+')) {
        if (signSeen) return std::nullopt;
        negative = s.back() == '-';
        signSeen = true;
        s = trimBlanks(s.substr(0, s.size() - 1));
    }
    // The mantissa: digits and separators, read as a whole before deciding
    // what each separator is.
    std::string digitsOnly;          // every digit, in order
    std::vector<size_t> runs;        // digits between separators
    std::vector<char> seps;          // 'D' decimal, 'G' group, one per boundary
    size_t i = 0, run = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            digitsOnly += c;
            ++run;
            ++i;
        } else if (startsWith(s, i, locale.decimalSeparator)) {
            runs.push_back(run);
            run = 0;
            seps.push_back('D');
            i += locale.decimalSeparator.size();
        } else if (startsWith(s, i, locale.groupSeparator)) {
            runs.push_back(run);
            run = 0;
            seps.push_back('G');
            i += locale.groupSeparator.size();
        } else {
            break;
        }
    }
    runs.push_back(run);
    if (digitsOnly.empty()) return std::nullopt;

    const auto count = [&](char k) { return std::count(seps.begin(), seps.end(), k); };
    const long decimals = count('D'), groups = count('G');
    long point = -1;  // index of the separator that is the decimal point
    if (decimals > 1) return std::nullopt;
    if (decimals == 1) point = std::find(seps.begin(), seps.end(), 'D') - seps.begin();
    if (groups > 0) {
        if (grouping == NumberGrouping::Stored) {
            // A stored number carries no groups: a lone separator of either
            // kind is its decimal point.
            if (decimals + groups > 1) return std::nullopt;
            point = 0;
        } else {
            // Groups group only as thousands do: a leading group of one to
            // three digits not starting with 0, then three digits after each
            // separator, all before the decimal point.
            size_t lastGroup = 0;
            for (size_t k = 0; k < seps.size(); ++k)
                if (seps[k] == 'G') lastGroup = k;
            bool grouped = point < 0 || static_cast<size_t>(point) > lastGroup;
            const size_t lead = runs[0];
            if (lead < 1 || lead > 3 || s[0] == '0') grouped = false;
            for (size_t k = 1; grouped && k <= lastGroup + 1; ++k) grouped = runs[k] == 3;
            if (!grouped) {
                // A group separator that cannot group is the decimal point
                // when the text has no other.
                if (decimals > 0 || groups > 1) return std::nullopt;
                point = static_cast<long>(lastGroup);
            }
        }
    }
    std::string plain = negative ? "-" : "";
    size_t taken = 0;
    for (size_t k = 0; k < runs.size(); ++k) {
        plain.append(digitsOnly, taken, runs[k]);
        taken += runs[k];
        if (static_cast<long>(k) == point) plain += '.';
    }
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        plain += 'E';
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) plain += s[i++];
        const size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') plain += s[i++];
        if (i == start) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    auto d = Decimal::parse(plain);
    if (!d) return std::nullopt;
    return d->toText();
}

namespace {

struct Cursor {
    std::string_view s;
    size_t i = 0;
    bool atEnd() const { return i >= s.size(); }
    bool take(std::string_view what) {
        if (!startsWith(s, i, what)) return false;
        i += what.size();
        return true;
    }
    void skipBlanks() { while (i < s.size() && isBlank(s[i])) ++i; }
    // Up to 9 digits; false when none.
    bool number(int& value, int& count) {
        value = 0;
        count = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && count < 9) {
            value = value * 10 + (s[i++] - '0');
            ++count;
        }
        return count > 0;
    }
};

bool takeDateSeparator(Cursor& c, const Locale& locale) {
    return c.take(locale.dateSeparator) || c.take("/") || c.take("-") || c.take(".");
}

bool takeTimeSeparator(Cursor& c, const Locale& locale) { return c.take(locale.timeSeparator) || c.take(":"); }

int fullYear(int year, int digits) {
    if (digits <= 2) return year < 30 ? 2000 + year : 1900 + year;
    return year;
}

std::optional<DateTime> dateOf(int y, int m, int d) {
    try {
        return DateTime::fromParts(y, m, d);
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

// h:mm[:ss[.fff]] [AM|PM|A|P|a.m.|p.m.]; seconds of the day, fraction apart.
std::optional<double> readTime(Cursor& c, const Locale& locale) {
    int h = 0, m = 0, s = 0, n = 0;
    if (!c.number(h, n) || !takeTimeSeparator(c, locale) || !c.number(m, n)) return std::nullopt;
    double fraction = 0;
    if (takeTimeSeparator(c, locale)) {
        if (!c.number(s, n)) return std::nullopt;
        if (c.take(".") || c.take(locale.decimalSeparator)) {
            double scale = 0.1;
            const size_t start = c.i;
            for (; !c.atEnd() && c.s[c.i] >= '0' && c.s[c.i] <= '9'; ++c.i, scale /= 10) fraction += (c.s[c.i] - '0') * scale;
            if (c.i == start) return std::nullopt;
        }
    }
    c.skipBlanks();
    std::string marker;
    for (; !c.atEnd(); ++c.i) {
        const char ch = static_cast<char>(c.s[c.i] | 0x20);
        if (ch == '.' || ch == ' ') continue;
        marker += ch;
    }
    if (!marker.empty()) {
        const bool am = marker == "am" || marker == "a";
        const bool pm = marker == "pm" || marker == "p";
        if ((!am && !pm) || h < 1 || h > 12) return std::nullopt;
        if (am && h == 12) h = 0;
        if (pm && h != 12) h += 12;
    }
    if (h > 23 || m > 59 || s > 59) return std::nullopt;
    return h * 3600.0 + m * 60.0 + s + fraction;
}

}  // namespace

std::optional<DateTime> ReadDateText(std::string_view text, const Locale& locale) {
    Cursor c{trimBlanks(text)};
    if (c.s.empty()) return std::nullopt;

    // A time alone: "14:05", "2:05:09 PM".
    {
        Cursor probe = c;
        int v = 0, n = 0;
        if (probe.number(v, n) && takeTimeSeparator(probe, locale)) {
            auto seconds = readTime(c, locale);
            if (!seconds || !c.atEnd()) return std::nullopt;
            return DateTime::fromSerial(*seconds / 86400.0);
        }
    }

    int part[3] = {0, 0, 0}, digits[3] = {0, 0, 0};
    int parts = 0;
    while (parts < 3) {
        if (!c.number(part[parts], digits[parts])) return std::nullopt;
        ++parts;
        if (parts == 3) break;
        const size_t before = c.i;
        if (!takeDateSeparator(c, locale)) break;
        if (c.atEnd() || c.s[c.i] < '0' || c.s[c.i] > '9') { c.i = before; break; }
    }
    if (parts < 2) return std::nullopt;

    std::optional<DateTime> date;
    if (digits[0] >= 3 && parts == 3) {
        date = dateOf(part[0], part[1], part[2]);
    } else {
        int d = 0, m = 0, y = 0, yDigits = 4;
        const bool dayFirst = locale.dateOrder == DateOrder::DMY;
        if (parts == 3 && locale.dateOrder == DateOrder::YMD) {
            y = part[0]; yDigits = digits[0]; m = part[1]; d = part[2];
        } else {
            d = dayFirst ? part[0] : part[1];
            m = dayFirst ? part[1] : part[0];
            if (parts == 3) { y = part[2]; yDigits = digits[2]; }
            else y = DateTime::now().year();
        }
        y = fullYear(y, yDigits);
        date = dateOf(y, m, d);
        // Day and month that only make sense the other way round are read so.
        if (!date) date = dateOf(y, d, m);
    }
    if (!date) return std::nullopt;

    if (c.atEnd()) return date;
    if (!c.take("T")) {
        if (!isBlank(c.s[c.i])) return std::nullopt;
        c.skipBlanks();
    }
    auto seconds = readTime(c, locale);
    if (!seconds || !c.atEnd()) return std::nullopt;
    const double day = date->serial();
    const double fraction = *seconds / 86400.0;
    return DateTime::fromSerial(day >= 0 ? day + fraction : day - fraction);
}

double ValLocal(std::string_view text) { return Val(text, Locale::current().decimalSeparator); }

std::string DoubleText(double value, const Locale& locale) {
    if (value == 0) return "0";  // also for -0
    // printf's %.15G, as to_chars writes it with less work.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string out;
    out.reserve(static_cast<size_t>(res.ptr - buf) + locale.decimalSeparator.size());
    for (const char* p = buf; p != res.ptr; ++p) {
        if (*p == '.') out += locale.decimalSeparator;
        else if (*p >= 'a' && *p <= 'z') out += static_cast<char>(*p - 'a' + 'A');  // "E", "INF", "NAN"
        else out += *p;
    }
    return out;
}

std::string DateText(DateTime value, const Locale& locale) {
    const bool hasDate = value.datePart().serial() != 0;
    const bool hasTime = value.hour() != 0 || value.minute() != 0 || value.second() != 0;
    std::string picture;
    if (hasDate) picture = locale.shortDatePicture();
    if (hasTime || !hasDate) picture += (hasDate ? " " : "") + locale.longTimePicture();
    return Format(Variant(value), picture, locale);
}

}  // namespace vb
