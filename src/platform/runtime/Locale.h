#pragma once
// The regional settings the conversions and pictures read: separators, the
// order of the date parts and the currency digits. The program reads one
// current locale (from the environment at start-up, or pinned by tests).

#include <string>
#include <string_view>

namespace vb {

enum class DateOrder { DMY, MDY, YMD };

class Locale {
public:
    std::string name = "en-US";
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    DateOrder dateOrder = DateOrder::MDY;
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    int currencyDigits = 2;
    // Short date with day and month in two digits ("16/01/2026") or as they
    // come ("1/16/2026"); the year always has four digits.
    bool padDayMonth = false;
    // Time of day on the 24-hour clock ("14:05:09") or with "AM"/"PM" ("2:05:09 PM").
    bool clock24 = false;

    static Locale enUS();   // "." decimal, "," group, M/d/yyyy, h:mm:ss AM/PM
    static Locale esAR();   // "," decimal, "." group, dd/mm/yyyy, hh:mm:ss
    // A POSIX locale name ("es_AR.UTF-8", "en_US", "C"): Spanish-speaking and
    // most European regions read as esAR's conventions, anything else as enUS.
    static Locale fromName(std::string_view posixName);
    // From LC_ALL, else LC_NUMERIC, else LANG; "C" when none is set.
    static Locale fromEnvironment();
    // The language the workstation's messages are in: from LC_ALL, else
    // LC_MESSAGES, else LANG; "C" when none is set. Only its name counts;
    // numbers and dates keep to fromEnvironment().
    static Locale messagesFromEnvironment();

    // The locale the conversions use; fromEnvironment() until setCurrent().
    // Set it at start-up (or in a test), not while other threads convert.
    static const Locale& current();
    static void setCurrent(Locale locale);

    // The date, time and date-time texts of CStr/CDate in this locale, as
    // Format pictures ("dd/mm/yyyy", "hh:nn:ss", "m/d/yyyy", "h:nn:ss AM/PM").
    std::string shortDatePicture() const;
    std::string longTimePicture() const;
};

// Pins the current locale for a scope and restores the previous one.
class ScopedLocale {
public:
    explicit ScopedLocale(Locale locale);
    ~ScopedLocale();
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    Locale previous_;
};

}  // namespace vb
