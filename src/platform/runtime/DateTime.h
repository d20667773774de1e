#pragma once
// Date and time as the language keeps them: days since 1899-12-30 with the
// time of day as the fraction. Calendar parts are computed exactly.

#include <compare>
#include <cstdint>
#include <string>

namespace vb {

class DateTime {
public:
    constexpr DateTime() = default;
    static constexpr DateTime fromSerial(double serial) { DateTime d; d.serial_ = serial; return d; }
    // Raises 5 for an invalid date or time.
    static DateTime fromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static DateTime now();   // local time, whole seconds

    constexpr double serial() const { return serial_; }
    // Calendar parts; a serial far outside the calendar (or NaN) raises 6.
    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int weekday() const;     // 1 = Sunday
    DateTime datePart() const;
    DateTime addSeconds(int64_t seconds) const;
    DateTime addDays(int days) const;

    // "2026-12-16 14:05:09" (date only when there is no time and dateOnly is set).
    std::string toIso(bool dateOnly = false) const;
    // Parses "yyyy-mm-dd[ hh:mm[:ss[.fff]]]" (also with "T"); raises 13 on bad text.
    static DateTime fromIso(const std::string& text);

    constexpr auto operator<=>(const DateTime&) const = default;

private:
    double serial_ = 0.0;
};

}  // namespace vb
