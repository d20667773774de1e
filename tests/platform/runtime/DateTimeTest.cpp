/*
 * Checks DateTime, whose serial counts days from 30 December 1899 with the time of day as the
 * fraction. Values are built from parts, serials or ISO text and read back through the calendar
 * fields, the serial or toIso. Before the origin the day part is negative while the fraction still
 * runs forward, so many cases sit on that border. The error number depends on the entry point: bad
 * parts, bad text and serials out of range each raise their own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include <cmath>

#include "runtime/DateTime.h"
#include "runtime/Errors.h"

using namespace vb;

TEST(DateTime, SerialsOfCalendarDates) {
    // Weekdays run from 1 for Sunday to 7 for Saturday. The serial -1.25 means day -1, 29
    // December, plus a quarter of a day, which is 06:00 and not 18:00 of the day before.
    const struct { int y, m, d, h, mi, s; double serial; int weekday; } rows[] = {
        {1899, 12, 30, 0, 0, 0, 0, 7},
        {1900, 1, 1, 0, 0, 0, 2, 2},
        {2000, 2, 29, 0, 0, 0, 36585, 3},
        {2026, 12, 16, 12, 0, 0, 46372.5, 4},
        {1899, 12, 29, 6, 0, 0, -1.25, 6},      // before the origin the time still counts forward
        {1800, 1, 1, 0, 0, 0, -36522, 4},
        {100, 1, 1, 0, 0, 0, -657434, 6},
        {9999, 12, 31, 0, 0, 0, 2958465, 6},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.serial);
        const DateTime d = DateTime::fromParts(r.y, r.m, r.d, r.h, r.mi, r.s);
        EXPECT_DOUBLE_EQ(d.serial(), r.serial);
        const DateTime back = DateTime::fromSerial(r.serial);
        EXPECT_EQ(back.year(), r.y);
        EXPECT_EQ(back.month(), r.m);
        EXPECT_EQ(back.day(), r.d);
        EXPECT_EQ(back.hour(), r.h);
        EXPECT_EQ(back.weekday(), r.weekday);
    }
}

TEST(DateTime, TimeOfDayRoundsToTheNearestSecond) {
    const DateTime t = DateTime::fromSerial(46372 + (14 * 3600 + 5 * 60 + 9.4) / 86400.0);
    EXPECT_EQ(t.toIso(), "2026-12-16 14:05:09");
    // 0.4 seconds before midnight rounds to 24:00:00, which has to carry into the next date.
    const DateTime nearlyMidnight = DateTime::fromSerial(46372 + (86400 - 0.4) / 86400.0);
    EXPECT_EQ(nearlyMidnight.toIso(), "2026-12-17 00:00:00");
    // Day -1 with a fraction of almost 1 is late on 29 December, so the carry goes forward to the
    // 30th although the serial is close to -2.
    const DateTime beforeOrigin = DateTime::fromSerial(-1 - (86400 - 0.4) / 86400.0);
    EXPECT_EQ(beforeOrigin.toIso(), "1899-12-30 00:00:00");
    // The day part of -0.5 is zero, so it names the same noon as 0.5.
    EXPECT_EQ(DateTime::fromSerial(-0.5).toIso(), "1899-12-30 12:00:00");
}

TEST(DateTime, AddingSecondsAndDaysCrossesMidnightAndTheOrigin) {
    const DateTime late = DateTime::fromParts(1899, 12, 29, 23, 59, 59);
    EXPECT_EQ(late.addSeconds(1).toIso(), "1899-12-30 00:00:00");
    // The serial jumps from about -1.99999 to 0 in this one second; adding 1/86400 to the serial
    // itself would move the clock back instead.
    EXPECT_DOUBLE_EQ(late.addSeconds(1).serial(), 0);
    EXPECT_EQ(DateTime::fromSerial(0).addSeconds(-1).toIso(), "1899-12-29 23:59:59");
    EXPECT_EQ(DateTime::fromParts(2024, 2, 28, 10).addDays(1).toIso(), "2024-02-29 10:00:00");
    EXPECT_EQ(DateTime::fromParts(2024, 3, 1, 10).addDays(-1).toIso(), "2024-02-29 10:00:00");
    EXPECT_EQ(DateTime::fromParts(2026, 12, 16, 14, 5, 9).datePart().toIso(true), "2026-12-16");
}

TEST(DateTime, IsoText) {
    EXPECT_EQ(DateTime::fromIso("2026-12-16").toIso(true), "2026-12-16");
    EXPECT_EQ(DateTime::fromIso("2026-12-16").toIso(), "2026-12-16 00:00:00");
    EXPECT_EQ(DateTime::fromIso("2026-12-16T14:05").toIso(), "2026-12-16 14:05:00");
    // The fraction of a second is rounded, not cut: 9.6 gives 10.
    EXPECT_EQ(DateTime::fromIso("2026-12-16 14:05:09.6").toIso(), "2026-12-16 14:05:10");
    EXPECT_EQ(DateTime::fromIso("1850-06-01 06:00:00").toIso(), "1850-06-01 06:00:00");
    // Refused are dates the calendar lacks, a two-digit year, trailing characters and a decimal
    // point with no digits after it.
    for (const char* bad : {"", "2026-13-01", "2026-02-30", "16/12/2026", "2026-12-16 25:00", "2026-12-16x",
                            "2026-12-16 14:05:09.", "26-12-16"}) {
        SCOPED_TRACE(bad);
        try {
            DateTime::fromIso(bad);
            ADD_FAILURE();
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), err::TypeMismatch);
        }
    }
}

TEST(DateTime, InvalidPartsRaiseInvalidProcedureCall) {
    // 1900 is divisible by 100 but not by 400, so it has no 29 February, unlike 2000 above. Year
    // 99 is refused rather than taken as 1999.
    const struct { int y, m, d, h, mi, s; } rows[] = {
        {2025, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2026, 0, 1, 0, 0, 0}, {2026, 4, 31, 0, 0, 0},
        {2026, 1, 1, 24, 0, 0}, {2026, 1, 1, 0, 60, 0}, {99, 1, 1, 0, 0, 0},   {10000, 1, 1, 0, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.y << "-" << r.m << "-" << r.d << " " << r.h << ":" << r.mi);
        try {
            DateTime::fromParts(r.y, r.m, r.d, r.h, r.mi, r.s);
            ADD_FAILURE();
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), err::InvalidProcedureCall);
        }
    }
}

TEST(DateTime, SerialsOutsideTheCalendarRaiseOverflow) {
    // 2958466 would be 01/01/10000, -657435 31/12/99.
    for (double serial : {1e300, -1e300, std::nan(""), 2958466.0, 2958465.9999999999, -657435.0}) {
        // NaN compares false with both limits, so a plain test for too low or too high would let
        // it through.
        SCOPED_TRACE(serial);
        try {
            (void)DateTime::fromSerial(serial).year();
            ADD_FAILURE();
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), err::Overflow);
        }
    }
    EXPECT_EQ(DateTime::fromSerial(2958465.5).toIso(), "9999-12-31 12:00:00");
    EXPECT_EQ(DateTime::fromSerial(-657434).toIso(), "0100-01-01 00:00:00");

    // Steps past the calendar's ends, however long, raise 6 and never wrap.
    const DateTime last = DateTime::fromParts(9999, 12, 31, 23, 59, 59);
    // Together with the last second of 9999 this marks the two ends; the lambdas below refer to
    // both by reference.
    const DateTime first = DateTime::fromParts(100, 1, 1);
    for (auto step : {std::function<void()>([&] { (void)last.addSeconds(1); }),
                      std::function<void()>([&] { (void)first.addSeconds(-1); }),
                      std::function<void()>([&] { (void)last.addSeconds(INT64_MAX); }),
                      std::function<void()>([&] { (void)first.addSeconds(INT64_MIN); }),
                      std::function<void()>([&] { (void)first.addDays(INT32_MAX); })}) {
        try {
            step();
            ADD_FAILURE();
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), err::Overflow);
        }
    }
}

TEST(DateTime, NowIsWholeSecondsOfToday) {
    const DateTime n = DateTime::now();
    EXPECT_GE(n.year(), 2024);
    // The ISO text holds whole seconds only, so the exact match fails if now() keeps a fraction of
    // a second.
    EXPECT_EQ(DateTime::fromIso(n.toIso()).serial(), n.serial());
}
