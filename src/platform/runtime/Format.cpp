/*
 * Turns a value and a picture into text. Format lets the picture, not the type of the value,
 * decide between two paths: formatDate for a DateTime, formatNumber for an exact Decimal. Each
 * path first cuts the picture into tokens and then walks them, filling in digits or date parts
 * with the separators of the locale. In formatNumber the order matters: pick the section, shift
 * the exponent for percent signs and scaling commas, round once, then lay out digits. FormatFixed
 * does without a picture for Currency, while its text overload builds one and joins the number
 * path.
 */
#include "Format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Decimal.h"
#include "Errors.h"
#include "Strings.h"

namespace vb {
namespace {

// One UTF-8 character of a picture starting at `i`.
std::string_view charAt(std::string_view s, size_t i) {
    size_t end = i;
    NextCodePoint(s, end);
    return s.substr(i, end - i);
}

// Splits at ";" outside quotes and escapes.
std::vector<std::string_view> sections(std::string_view picture) {
    // The result has at least one element, even for an empty picture, so callers may take the
    // first unchecked. For example 0;(0);"a;b" gives three sections, the last keeping its quoted
    // semicolon.
    std::vector<std::string_view> out;
    size_t start = 0;
    bool quoted = false;
    for (size_t i = 0; i < picture.size(); ++i) {
        const char c = picture[i];
        if (c == '"') quoted = !quoted;
        else if (!quoted && c == '\\') ++i;
        else if (!quoted && c == ';') {
            out.push_back(picture.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(picture.substr(start));
    return out;
}

// A single unquoted "0" or "#" makes the picture numeric whatever letters stand beside it, so in
// "0 d" the "d" is plain text. Quoted and escaped letters do not count as date parts.
bool isDatePicture(std::string_view picture) {
    bool dateParts = false;
    bool quoted = false;
    for (size_t i = 0; i < picture.size(); ++i) {
        const char c = picture[i];
        if (c == '"') { quoted = !quoted; continue; }
        if (quoted) continue;
        if (c == '\\') { ++i; continue; }
        if (c == '0' || c == '#') return false;
        const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (l == 'd' || l == 'm' || l == 'y' || l == 'h' || l == 'n' || l == 's') dateParts = true;
    }
    return dateParts;
}


// A percent sign has no kind of its own: it is a Literal, printed in place, and numberTokens
// counts it separately.
struct NumToken {
    enum Kind { Literal, Digit, Point, Comma } kind;
    std::string text;   // Literal text, or "0" / "#" for a Digit
};

std::vector<NumToken> numberTokens(std::string_view picture, int& percent) {
    std::vector<NumToken> tokens;
    percent = 0;
    for (size_t i = 0; i < picture.size(); ++i) {
        const char c = picture[i];
        if (c == '"') {
            const size_t end = picture.find('"', i + 1);
            // An unclosed quote takes the rest of the picture as literal text.
            const size_t stop = end == std::string_view::npos ? picture.size() : end;
            tokens.push_back({NumToken::Literal, std::string(picture.substr(i + 1, stop - i - 1))});
            // Left on the closing quote, which the loop's own increment then steps over.
            i = stop;
        } else if (c == '\\' && i + 1 < picture.size()) {
            const std::string_view ch = charAt(picture, i + 1);
            tokens.push_back({NumToken::Literal, std::string(ch)});
            // From the backslash this lands on the last byte of the escaped character, so the
            // loop's increment moves to the next one. A backslash at the very end of the picture
            // has nothing to escape and prints as itself.
            i += ch.size();
        } else if (c == '0' || c == '#') {
            tokens.push_back({NumToken::Digit, std::string(1, c)});
        } else if (c == '.') {
            tokens.push_back({NumToken::Point, {}});
        } else if (c == ',') {
            tokens.push_back({NumToken::Comma, {}});
        } else {
            // Only a bare "%" counts; a quoted or escaped one was consumed above and leaves the
            // value alone.
            if (c == '%') ++percent;
            const std::string_view ch = charAt(picture, i);
            tokens.push_back({NumToken::Literal, std::string(ch)});
            i += ch.size() - 1;
        }
    }
    return tokens;
}

std::string formatNumber(Decimal value, std::string_view picture, const Locale& locale) {
    const auto secs = sections(picture);
    std::string_view section = secs[0];
    bool sign = true;
    // The choice is made on the value before rounding. A section for negatives brings its own
    // marks, such as brackets, so the "-" is switched off; an empty second section falls back to
    // the first and keeps the sign.
    if (value.negative && secs.size() > 1 && !secs[1].empty()) {
        section = secs[1];
        sign = false;
    } else if (value.isZero() && secs.size() > 2 && !secs[2].empty()) {
        section = secs[2];
    }

    int percent = 0;
    std::vector<NumToken> tokens = numberTokens(section, percent);
    // Each "%" multiplies by 100 by moving the exponent two places, which loses no digits: 0.125
    // with "0.0%" becomes 12.5 and prints "12.5%" where the decimal separator is a point.
    if (!value.isZero()) value.exponent += 2 * percent;

    // The decimal point splits the picture; commas among the integer digit
    // places ask for grouping, commas right before the point (or the end of
    // the digits) scale by a thousand each.
    size_t point = tokens.size();
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == NumToken::Point) { point = i; break; }
    }
    bool group = false;
    int scale = 0;
    // Both start at point, which stands for "no digit place before the point" in the tests below.
    // Without a point in the picture that is the token count, so the loops cover the whole
    // section.
    size_t lastDigit = point, firstDigit = point;
    for (size_t i = 0; i < point; ++i) {
        if (tokens[i].kind == NumToken::Digit) {
            if (firstDigit == point) firstDigit = i;
            lastDigit = i;
        }
    }
    for (size_t i = 0; i < point; ++i) {
        if (tokens[i].kind != NumToken::Comma) continue;
        // With "#,##0," the first comma lies between digit places and turns grouping on, while the
        // last one follows them and scales by 1000: 1234567 becomes 1234.567 and prints as 1235
        // with a group separator after the 1. A comma ahead of the first digit place, or with no
        // digit place at all, is ordinary text.
        if (firstDigit != point && i > firstDigit && i < lastDigit) group = true;
        else if (firstDigit != point && i > lastDigit) ++scale;
        else tokens[i] = {NumToken::Literal, ","};
    }
    if (!value.isZero()) value.exponent -= 3 * scale;

    int decimals = 0;
    for (size_t i = point; i < tokens.size(); ++i) {
        if (tokens[i].kind == NumToken::Digit) ++decimals;
    }
    // Rounding comes after the percent and thousand shifts so that it acts on the digits really
    // shown. The loops below rely on fracDigits holding one digit for each digit place after the
    // point.
    const Decimal rounded = value.rounded(decimals, Rounding::HalfUp);
    std::string intDigits, fracDigits;
    rounded.split(decimals, intDigits, fracDigits);

    // Integer digits, padded to the places from the first "0" on.
    size_t places = 0, required = 0;
    for (size_t i = 0; i < point; ++i) {
        if (tokens[i].kind != NumToken::Digit) continue;
        ++places;
        // Once a "0" has been seen, later "#" places are required too: "0##" needs three digits
        // and prints 5 as "005", while "#,##0" needs only one.
        if (tokens[i].text == "0" || required > 0) ++required;
    }
    if (intDigits.size() < required) intDigits.insert(0, required - intDigits.size(), '0');

    std::string out = sign && rounded.negative ? "-" : "";
    size_t emitted = 0;  // digits of intDigits written so far
    auto emitDigits = [&](size_t count) {
        for (size_t k = 0; k < count; ++k) {
            out += intDigits[emitted++];
            const size_t remaining = intDigits.size() - emitted;
            // Separators depend on how many digits are left, not on where the comma stood in the
            // picture: 1234567 gets one after the 1 (six left) and one after the 4 (three left).
            if (group && remaining > 0 && remaining % 3 == 0) out += locale.groupSeparator;
        }
    };
    size_t place = 0;
    // Leading places for which the number has no digit; they print nothing. With "##0" and the
    // value 7 the first two places are blank and the third prints the 7.
    const size_t blank = places > intDigits.size() ? places - intDigits.size() : 0;
    for (size_t i = 0; i < point; ++i) {
        const NumToken& t = tokens[i];
        if (t.kind == NumToken::Literal) { out += t.text; continue; }
        if (t.kind != NumToken::Digit) continue;
        // A number longer than its picture loses nothing: the surplus goes out at the first place.
        // 12345 with "0-00" has three places, so two extra digits and the first place's own give
        // "123", then "-45".
        if (place == 0 && intDigits.size() > places) emitDigits(intDigits.size() - places);  // overflow digits
        if (place >= blank) emitDigits(1);
        ++place;
    }
    // A picture such as "$.00" has no integer place to carry the whole part, so it is written
    // here, after the literals and before the separator.
    if (places == 0) emitDigits(intDigits.size());

    if (point < tokens.size()) {
        // Optional places at the end drop their zeros.
        std::vector<bool> shown(fracDigits.size(), true);
        size_t idx = fracDigits.size();
        // Walks the places from the right and stops at the first "0" place or nonzero digit. For
        // 1.5 with "0.0##" the digits are 500: both "#" zeros are hidden and the 5 stays.
        for (size_t i = tokens.size(); i-- > point + 1 && idx > 0;) {
            if (tokens[i].kind != NumToken::Digit) continue;
            --idx;
            if (tokens[i].text == "#" && fracDigits[idx] == '0') shown[idx] = false;
            else break;
        }
        // Written even when each place after it is hidden, so 3 with "0.##" ends in a bare
        // separator.
        out += locale.decimalSeparator;
        size_t f = 0;
        for (size_t i = point + 1; i < tokens.size(); ++i) {
            const NumToken& t = tokens[i];
            // After the point a comma neither groups nor scales; it is copied as it stands.
            if (t.kind == NumToken::Literal) out += t.text;
            else if (t.kind == NumToken::Comma) out += ",";
            else if (t.kind == NumToken::Point) out += locale.decimalSeparator;
            else {
                if (shown[f]) out += fracDigits[f];
                // Advances for hidden digits as well, which keeps places and digits in step.
                ++f;
            }
        }
    }
    return out;
}


// The count is the length of the letter run, as in 4 for "yyyy", and stays 0 for kinds that are
// not runs of letters.
struct DateToken {
    enum Kind { Literal, Day, Month, Minute, Year, Hour, Second, AmPm, DateSep, TimeSep } kind;
    int count = 0;
    std::string text;  // Literal text, or the AM/PM picture
};

std::vector<DateToken> dateTokens(std::string_view picture) {
    std::vector<DateToken> tokens;
    for (size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == '"') {
            const size_t end = picture.find('"', i + 1);
            const size_t stop = end == std::string_view::npos ? picture.size() : end;
            tokens.push_back({DateToken::Literal, 0, std::string(picture.substr(i + 1, stop - i - 1))});
            i = stop + 1;
            continue;
        }
        if (c == '\\' && i + 1 < picture.size()) {
            const std::string_view ch = charAt(picture, i + 1);
            tokens.push_back({DateToken::Literal, 0, std::string(ch)});
            i += 1 + ch.size();
            continue;
        }
        bool matched = false;
        // Tested before the single letters, since the "M" in "AM/PM" would otherwise be taken for
        // a month. The match is on exact case, and the spelling is kept to choose the output's
        // case.
        for (std::string_view ampm : {"AM/PM", "am/pm", "A/P", "a/p"}) {
            if (picture.substr(i, ampm.size()) == ampm) {
                tokens.push_back({DateToken::AmPm, 0, std::string(ampm)});
                i += ampm.size();
                matched = true;
                break;
            }
        }
        if (matched) continue;
        DateToken::Kind kind = DateToken::Literal;
        switch (l) {
        case 'd': kind = DateToken::Day; break;
        case 'm': kind = DateToken::Month; break;
        case 'n': kind = DateToken::Minute; break;
        case 'y': kind = DateToken::Year; break;
        case 'h': kind = DateToken::Hour; break;
        case 's': kind = DateToken::Second; break;
        default: break;
        }
        if (kind != DateToken::Literal) {
            int count = 0;
            // The run ignores case and ends at the first different letter, so "yyyymmdd" falls
            // into runs of four, two and two.
            while (i < picture.size() && std::tolower(static_cast<unsigned char>(picture[i])) == l) { ++count; ++i; }
            tokens.push_back({kind, count, {}});
        } else if (c == '/') {
            tokens.push_back({DateToken::DateSep, 0, {}});
            ++i;
        } else if (c == ':') {
            tokens.push_back({DateToken::TimeSep, 0, {}});
            ++i;
        } else {
            const std::string_view ch = charAt(picture, i);
            tokens.push_back({DateToken::Literal, 0, std::string(ch)});
            i += ch.size();
        }
    }
    // "m" right after an hour or right before seconds is the minute.
    auto isPart = [](const DateToken& t) {
        return t.kind != DateToken::Literal && t.kind != DateToken::DateSep && t.kind != DateToken::TimeSep;
    };
    // Literals and separators are skipped when looking for the neighbours. In "dd/mm/yyyy hh:mm"
    // the first "mm" stands between day and year and stays the month, while the second follows the
    // hour and becomes the minute.
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != DateToken::Month) continue;
        size_t p = i;
        while (p > 0 && !isPart(tokens[p - 1])) --p;
        size_t n = i + 1;
        while (n < tokens.size() && !isPart(tokens[n])) ++n;
        if ((p > 0 && tokens[p - 1].kind == DateToken::Hour) || (n < tokens.size() && tokens[n].kind == DateToken::Second)) {
            tokens[i].kind = DateToken::Minute;
        }
    }
    return tokens;
}

std::string twoDigits(int v, int count) {
    char buf[16];
    std::snprintf(buf, sizeof buf, count >= 2 ? "%02d" : "%d", v);
    return buf;
}

std::string formatDate(DateTime value, std::string_view picture, const Locale& locale) {
    const std::vector<DateToken> tokens = dateTokens(picture);
    bool twelveHour = false;
    // Found out before any output, because the hour usually comes ahead of the AM/PM mark that
    // changes it.
    for (const auto& t : tokens) twelveHour = twelveHour || t.kind == DateToken::AmPm;
    const int y = value.year(), mo = value.month(), d = value.day();
    const int h = value.hour(), mi = value.minute(), s = value.second();
    std::string out;
    for (const auto& t : tokens) {
        // Names of days and months are not offered: refuse rather than guess.
        if ((t.kind != DateToken::Year && t.count > 2) || (t.kind == DateToken::Year && t.count != 1 && t.count != 2 && t.count != 4)) {
            Raise(err::InvalidProcedureCall);
        }
        switch (t.kind) {
        case DateToken::Literal: out += t.text; break;
        case DateToken::DateSep: out += locale.dateSeparator; break;
        case DateToken::TimeSep: out += locale.timeSeparator; break;
        case DateToken::Day: out += twoDigits(d, t.count); break;
        case DateToken::Month: out += twoDigits(mo, t.count); break;
        case DateToken::Minute: out += twoDigits(mi, t.count); break;
        case DateToken::Second: out += twoDigits(s, t.count); break;
        case DateToken::Hour: {
            int hh = h;
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            if (twelveHour) hh = h % 12 == 0 ? 12 : h % 12;
            out += twoDigits(hh, t.count);
            break;
        }
        case DateToken::Year:
            if (t.count == 4) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%04d", y);
                out += buf;
            } else if (t.count == 2) {
                out += twoDigits(y % 100, 2);
            } else {
                // A single "y" is the day of the year: whole days since 1 January plus one, so 1
                // February gives 31 + 1 = 32.
                const double jan1 = DateTime::fromParts(y, 1, 1).serial();
                out += std::to_string(static_cast<int>(value.datePart().serial() - jan1) + 1);
            }
            break;
        case DateToken::AmPm: {
            // Uses the 24-hour value, since the hour shown no longer tells noon from midnight.
            const bool pm = h >= 12;
            if (t.text == "AM/PM") out += pm ? "PM" : "AM";
            else if (t.text == "am/pm") out += pm ? "pm" : "am";
            else if (t.text == "A/P") out += pm ? "P" : "A";
            else out += pm ? "p" : "a";
            break;
        }
        }
    }
    return out;
}

// Text for an empty picture. Currency and float text is built with a "." that is then swapped for
// the locale's separator; kinds not handled here go to toString without the locale.
std::string plainText(const Variant& value, const Locale& locale) {
    if (const auto* d = std::get_if<double>(&value.raw())) return DoubleText(*d, locale);
    if (const auto* t = std::get_if<DateTime>(&value.raw())) return DateText(*t, locale);
    if (const auto* c = std::get_if<Currency>(&value.raw())) {
        std::string text = c->toText();
        const size_t dot = text.find('.');
        if (dot != std::string::npos) text.replace(dot, 1, locale.decimalSeparator);
        return text;
    }
    if (const auto* f = std::get_if<float>(&value.raw())) {
        // Catches negative zero as well, which "%.7G" would print as "-0".
        if (*f == 0) return "0";
        char buf[48];
        // Seven significant digits hide the noise of widening to double: a float 0.1 prints as
        // 0.1, not 0.1000000015.
        std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(*f));
        std::string text = buf;
        const size_t dot = text.find('.');
        if (dot != std::string::npos) text.replace(dot, 1, locale.decimalSeparator);
        return text;
    }
    return value.toString();
}

}  // namespace

std::string Format(const Variant& value, std::string_view picture) { return Format(value, picture, Locale::current()); }

std::string Format(const Variant& value, std::string_view picture, const Locale& locale) {
    if (value.isNull() || value.isEmpty()) return {};
    if (picture.empty()) return plainText(value, locale);
    const auto& raw = value.raw();

    if (isDatePicture(picture)) {
        std::optional<DateTime> date;
        if (const auto* t = std::get_if<DateTime>(&raw)) date = *t;
        else if (const auto* s = std::get_if<std::string>(&raw)) {
            // Text is tried as a date first, then as a number of serial days; if neither reads, it
            // comes back unchanged.
            date = ReadDateText(*s, locale);
            if (!date) {
                if (auto n = ReadNumber(*s, locale)) date = DateTime::fromSerial(n->toDouble());
            }
            if (!date) return *s;
        } else {
            date = DateTime::fromSerial(value.toDouble());
        }
        // The whole picture is passed on: sections are a matter for numbers, and a ";" in a date
        // picture is literal text.
        return formatDate(*date, picture, locale);
    }

    Decimal number;
    // The raw amount counts ten-thousandths, so 12345 is 1.2345 and enters Decimal without passing
    // through a double.
    if (const auto* c = std::get_if<Currency>(&raw)) number = Decimal::fromScaled(c->raw(), 4);
    else if (const auto* d = std::get_if<double>(&raw)) number = Decimal::fromDouble(*d);
    else if (const auto* f = std::get_if<float>(&raw)) number = Decimal::fromFloat(*f);
    else if (const auto* t = std::get_if<DateTime>(&raw)) number = Decimal::fromDouble(t->serial());
    else if (const auto* s = std::get_if<std::string>(&raw)) {
        auto read = ReadNumber(*s, locale);
        if (!read) return *s;
        number = *std::move(read);
    } else {
        number = Decimal::fromInteger(value.toLongLong());
    }
    return formatNumber(number, picture, locale);
}

std::string FormatDecimalText(std::string_view number, std::string_view picture, const Locale& locale) {
    while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
    while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
    // The locale plays no part in reading the number; it only shapes the output.
    auto d = Decimal::parse(number);
    if (!d) Raise(err::TypeMismatch);
    return formatNumber(*d, picture, locale);
}

namespace {
// Two decimals with grouping give "#,##0.00". With no decimals the point is left out, as
// formatNumber would otherwise print a trailing separator.
std::string fixedPicture(int decimals, bool group) {
    if (decimals < 0) Raise(err::InvalidProcedureCall);
    std::string picture = group ? "#,##0" : "0";
    if (decimals > 0) picture += "." + std::string(static_cast<size_t>(decimals), '0');
    return picture;
}
}  // namespace

std::string FormatFixed(Currency value, int decimals, bool group, const Locale& locale) {
    // Must come before the table lookup below, where a negative count would index past the end of
    // kPowers.
    if (decimals < 0) Raise(err::InvalidProcedureCall);
    // The picture's work done on the amount's digits: half to even on the
    // magnitude (which cannot leave 64 bits), the whole part with a group
    // separator every three digits, then exactly `decimals` digits.
    const int64_t raw = value.raw();
    // Negated as unsigned because the magnitude of the lowest int64_t does not fit the signed
    // type.
    uint64_t units = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    // An amount has four decimals at most; places asked for beyond that are filled with zeros at
    // the end.
    const int kept = std::min(decimals, 4);
    static constexpr uint64_t kPowers[] = {1, 10, 100, 1000, 10000};
    const uint64_t step = kPowers[4 - kept];
    if (step > 1) {
        const uint64_t rest = units % step;
        units /= step;
        // Half goes to the even neighbour. With two decimals step is 100: raw 23450 (2.345) leaves
        // 234 and rest 50, and stays 2.34; raw 23550 (2.355) leaves the odd 235 and becomes 2.36.
        if (2 * rest > step || (2 * rest == step && units % 2 == 1)) ++units;
    }
    const uint64_t whole = units / kPowers[kept];
    const uint64_t fraction = units % kPowers[kept];

    // A uint64_t has at most 20 digits. to_chars adds no terminator, so the length comes from the
    // end pointer.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
    const size_t count = static_cast<size_t>(end - digits);
    std::string out;
    out.reserve(count + count / 3 * locale.groupSeparator.size() + locale.decimalSeparator.size() +
                static_cast<size_t>(decimals) + 1);
    // Tests the rounded units: raw -40 (-0.004) with two decimals rounds to 0 and gets no "-".
    if (raw < 0 && units != 0) out += '-';
    for (size_t i = 0; i < count; ++i) {
        out += digits[i];
        const size_t remaining = count - 1 - i;
        if (group && remaining > 0 && remaining % 3 == 0) out += locale.groupSeparator;
    }
    if (decimals > 0) {
        out += locale.decimalSeparator;
        char frac[4];
        uint64_t f = fraction;
        // Filled from the right so that leading zeros survive: a fraction of 5 with two kept
        // places becomes "05".
        for (int i = kept; i-- > 0; f /= 10) frac[i] = static_cast<char>('0' + f % 10);
        out.append(frac, static_cast<size_t>(kept));
        out.append(static_cast<size_t>(decimals - kept), '0');
    }
    return out;
}

std::string FormatFixed(std::string_view decimalText, int decimals, bool group, const Locale& locale) {
    // Built first, so a negative count raises 5 before the text is even looked at.
    const std::string picture = fixedPicture(decimals, group);
    while (!decimalText.empty() && decimalText.front() == ' ') decimalText.remove_prefix(1);
    while (!decimalText.empty() && decimalText.back() == ' ') decimalText.remove_suffix(1);
    auto d = Decimal::parse(decimalText);
    if (!d) Raise(err::TypeMismatch);
    // Rounding half to even has to happen here, because formatNumber rounds half up: 0.125 with
    // two decimals becomes 0.12 now, and its own rounding then finds nothing left to drop. Left to
    // formatNumber alone it would be 0.13.
    return formatNumber(d->rounded(decimals, Rounding::HalfEven), picture, locale);
}

}  // namespace vb
