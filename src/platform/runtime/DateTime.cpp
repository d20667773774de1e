/*
 * Converts between a serial day number and calendar or clock parts, in whole seconds. Reading goes
 * through `split`, which rounds to the second and checks the range, and then through
 * `civilFromDays` for the date; building goes through `daysFromCivil` and `join`. The civil
 * helpers count days from 1970-01-01 while serials count from 1899-12-30, so `kOriginFromEpoch` is
 * added on the way out and subtracted on the way in. Before the origin the fraction still counts
 * forward from midnight, so code that adds time to a serial must look at its sign.
 */
#include "DateTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "Errors.h"

namespace vb {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Days from 1970-01-01 to the serial origin 1899-12-30.
constexpr int64_t kOriginFromEpoch = -25569;
// The calendar's days as serials: 01/01/100 and 31/12/9999.
constexpr int64_t kFirstDay = -657434;
constexpr int64_t kLastDay = 2958465;

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is taken to start in March, which puts the leap day last; January and February
    // therefore belong to the year before.
    y -= m <= 2;
    // The `y - 399` makes the division round down for negative years, so `yoe` stays within 0 to
    // 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March. For 1 January the month index is 10, giving (1530 + 2) / 5 = 306.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of `daysFromCivil`, with the same March-based year. Day 0 becomes 719468, era 4 and
// `doe` 135080, then `yoe` 369, `doy` 306 and `mp` 10, which is 1970-01-01; the final `m <= 2`
// gives January and February back to the next year.
void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

// The month must be 1 to 12, since it indexes the table unchecked; `fromParts` tests the month
// before it calls this.
int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return days[m - 1];
}

// A serial keeps the day in its integer part and the time of day in the
// magnitude of its fraction, also before the origin (-1.25 is 1899-12-29 06:00).
struct DaySeconds {
    int64_t day;
    int64_t seconds;  // 0 .. 86399
};

// Serial 1.25 gives day 1 and 21600 seconds. The size test comes first because casting a huge or
// NaN double to an integer is undefined.
DaySeconds split(double serial) {
    // Outside the calendar (or NaN) there is no date to compute.
    if (!(std::fabs(serial) < 1e9)) Raise(err::Overflow);
    const double whole = std::trunc(serial);
    int64_t day = static_cast<int64_t>(whole);
    int64_t seconds = std::llround(std::fabs(serial - whole) * kSecondsPerDay);
    // Rounding can reach a full day: 1.999999 gives 86399.9 seconds, which rounds to 86400 and
    // becomes day 2 at 0 seconds.
    if (seconds >= kSecondsPerDay) {
        seconds -= kSecondsPerDay;
        // Midnight of the following calendar day: one further from the origin
        // for negative serials, where day -1 follows day -2.
        day += 1;
    }
    // Checked after the carry, so a serial in the last half second of 9999-12-31 is refused too.
    if (day < kFirstDay || day > kLastDay) Raise(err::Overflow);
    return {day, seconds};
}

// Inverse of `split`: day -1 with 21600 seconds gives -1.25, because the fraction moves away from
// zero on negative days.
double join(int64_t day, int64_t seconds) {
    const double fraction = static_cast<double>(seconds) / kSecondsPerDay;
    return day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction;
}

}  // namespace

DateTime DateTime::fromParts(int year, int month, int day, int hour, int minute, int second) {
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        Raise(err::InvalidProcedureCall);
    }
    const int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kOriginFromEpoch;
    return fromSerial(join(days, hour * 3600 + minute * 60 + second));
}

DateTime DateTime::now() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // `tm` counts years from 1900 and months from 0. A leap second may be reported as 60, which
    // `fromParts` would refuse, so it is held at 59.
    return fromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                     tm.tm_sec > 59 ? 59 : tm.tm_sec);
}

// Each getter runs `split` on its own, and they agree because they share its rounding: a serial a
// fraction of a second before midnight reports the next day here and hour 0 below.
int DateTime::year() const { int y, m, d; civilFromDays(split(serial_).day + kOriginFromEpoch, y, m, d); return y; }
int DateTime::month() const { int y, m, d; civilFromDays(split(serial_).day + kOriginFromEpoch, y, m, d); return m; }
int DateTime::day() const { int y, m, d; civilFromDays(split(serial_).day + kOriginFromEpoch, y, m, d); return d; }
int DateTime::hour() const { return static_cast<int>(split(serial_).seconds / 3600); }
int DateTime::minute() const { return static_cast<int>(split(serial_).seconds / 60 % 60); }
int DateTime::second() const { return static_cast<int>(split(serial_).seconds % 60); }

int DateTime::weekday() const {
    // The origin, 1899-12-30, was a Saturday.
    const int64_t day = split(serial_).day;
    // The second `+ 7) % 7` is needed because `%` keeps the sign of a negative day. Day 0 gives 6
    // + 1 = 7, Saturday; day -10 gives -4, then 3, then 4, Wednesday.
    return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

// Not a plain truncation: a time that rounds up to midnight yields the following day.
DateTime DateTime::datePart() const { return fromSerial(static_cast<double>(split(serial_).day)); }

DateTime DateTime::addSeconds(int64_t seconds) const {
    const DaySeconds ds = split(serial_);
    // No step this long stays in the calendar; checked before the sum can overflow.
    constexpr int64_t kSpan = (kLastDay - kFirstDay + 1) * kSecondsPerDay;
    if (seconds > kSpan || seconds < -kSpan) Raise(err::Overflow);
    // On this flat count time runs forward on both sides of the origin, unlike in the serial: day
    // -1 at 06:00 is -86400 + 21600 = -64800. Any part of a second was already rounded away by
    // `split`.
    const int64_t total = ds.day * kSecondsPerDay + ds.seconds + seconds;
    int64_t day = total / kSecondsPerDay;
    int64_t rest = total % kSecondsPerDay;
    // Division truncates toward zero, so a negative remainder borrows a day: -64800 gives day 0
    // and rest -64800, then day -1 and 21600.
    if (rest < 0) { rest += kSecondsPerDay; --day; }
    if (day < kFirstDay || day > kLastDay) Raise(err::Overflow);
    return fromSerial(join(day, rest));
}

DateTime DateTime::addDays(int days) const { return addSeconds(static_cast<int64_t>(days) * kSecondsPerDay); }

std::string DateTime::toIso(bool dateOnly) const {
    const DaySeconds ds = split(serial_);
    int y, m, d;
    civilFromDays(ds.day + kOriginFromEpoch, y, m, d);
    // `dateOnly` drops the time only at midnight; any other time is still written.
    const bool withTime = !(dateOnly && ds.seconds == 0);
    if (y >= 0 && y <= 9999) {
        // By hand, digit by digit: every date bound to a statement comes here.
        char text[19];
        const auto digits = [&](int at, int value, int count) {
            // Fills from the right, so short values get leading zeros. The buffer has no
            // terminator, which is why the returns pass a length.
            for (int k = count - 1; k >= 0; --k, value /= 10) text[at + k] = static_cast<char>('0' + value % 10);
        };
        digits(0, y, 4);
        text[4] = '-';
        digits(5, m, 2);
        text[7] = '-';
        digits(8, d, 2);
        if (!withTime) return std::string(text, 10);
        text[10] = ' ';
        digits(11, static_cast<int>(ds.seconds / 3600), 2);
        text[13] = ':';
        digits(14, static_cast<int>(ds.seconds / 60 % 60), 2);
        text[16] = ':';
        digits(17, static_cast<int>(ds.seconds % 60), 2);
        return std::string(text, 19);
    }
    char buf[40];
    if (!withTime) {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    } else {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, static_cast<int>(ds.seconds / 3600),
                      static_cast<int>(ds.seconds / 60 % 60), static_cast<int>(ds.seconds % 60));
    }
    return buf;
}

DateTime DateTime::fromIso(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    size_t i = 0;
    // Takes exactly `digits` digits and moves the shared index `i`, so the order of the calls
    // below is the grammar. Running out of text raises the same error as a wrong character.
    auto number = [&](int digits, int& out) {
        out = 0;
        for (int k = 0; k < digits; ++k, ++i) {
            if (i >= text.size() || text[i] < '0' || text[i] > '9') Raise(err::TypeMismatch);
            out = out * 10 + (text[i] - '0');
        }
    };
    auto expect = [&](char c) {
        if (i >= text.size() || text[i] != c) Raise(err::TypeMismatch);
        ++i;
    };
    number(4, y); expect('-'); number(2, mo); expect('-'); number(2, d);
    double fraction = 0;
    if (i < text.size()) {
        if (text[i] != ' ' && text[i] != 'T') Raise(err::TypeMismatch);
        ++i;
        number(2, h); expect(':'); number(2, mi);
        if (i < text.size()) {
            expect(':');
            number(2, s);
            if (i < text.size()) {
                expect('.');
                double scale = 0.1;
                if (i >= text.size()) Raise(err::TypeMismatch);
                for (; i < text.size(); ++i, scale /= 10) {
                    if (text[i] < '0' || text[i] > '9') Raise(err::TypeMismatch);
                    fraction += (text[i] - '0') * scale;
                }
            }
        }
    }
    DateTime result;
    try {
        // Impossible dates such as 2023-02-30 pass the digit checks and are refused here; the
        // error is changed so that callers see bad text as a type mismatch.
        result = fromParts(y, mo, d, h, mi, s);
    } catch (const RuntimeError&) {
        Raise(err::TypeMismatch);
    }
    if (fraction > 0) {
        const double extra = fraction / kSecondsPerDay;
        // The fraction of a second follows the sign of the serial, as in `join`; added to a
        // negative serial it would move the time back.
        result.serial_ += result.serial_ >= 0 ? extra : -extra;
    }
    return result;
}

}  // namespace vb
