/*
 * Builds regional settings from POSIX names or environment variables and keeps one set that the
 * whole process shares. A name is cut down to its language, which picks one of two presets. The
 * shared set is filled from the environment on first use; setCurrent and ScopedLocale then
 * overwrite it in place, so a reference obtained from current() shows the new values.
 */
#include "Locale.h"

#include <cstdlib>
#include <initializer_list>
#include <utility>

namespace vb {
namespace {

// The static is built on the first call, even one made by setCurrent, so later changes to the
// environment have no effect on it.
Locale& slot() {
    static Locale current = Locale::fromEnvironment();
    return current;
}

// The first of the variables that is set and not empty, as POSIX reads them.
Locale FromFirstSet(std::initializer_list<const char*> variables) {
    for (const char* var : variables) {
        const char* value = std::getenv(var);
        if (value != nullptr && *value != '\0') return Locale::fromName(value);
    }
    return Locale::fromName("C");
}

}  // namespace

Locale Locale::enUS() { return Locale{}; }

Locale Locale::esAR() {
    Locale l;
    l.name = "es-AR";
    l.decimalSeparator = ",";
    l.groupSeparator = ".";
    l.dateOrder = DateOrder::DMY;
    l.dateSeparator = "/";
    l.timeSeparator = ":";
    l.currencyDigits = 2;
    l.padDayMonth = true;
    l.clock24 = true;
    return l;
}

Locale Locale::fromName(std::string_view posixName) {
    // "es_AR.UTF-8@euro" -> language "es", region "AR".
    const std::string_view base = posixName.substr(0, posixName.find_first_of(".@"));
    const std::string_view language = base.substr(0, base.find('_'));
    Locale l = language == "es" ? esAR() : enUS();
    // The name follows the request even when the conventions do not: "de_DE" is named "de-DE" with
    // enUS's separators, while "C" stays "en-US".
    if (!base.empty() && base != "C" && base != "POSIX") {
        std::string tag(base);
        for (char& c : tag) {
            if (c == '_') c = '-';
        }
        l.name = tag;
    }
    return l;
}

Locale Locale::fromEnvironment() { return FromFirstSet({"LC_ALL", "LC_NUMERIC", "LANG"}); }

Locale Locale::messagesFromEnvironment() { return FromFirstSet({"LC_ALL", "LC_MESSAGES", "LANG"}); }

const Locale& Locale::current() { return slot(); }

void Locale::setCurrent(Locale locale) { slot() = std::move(locale); }

std::string Locale::shortDatePicture() const {
    const std::string d = padDayMonth ? "dd" : "d";
    const std::string m = padDayMonth ? "mm" : "m";
    switch (dateOrder) {
    case DateOrder::DMY: return d + "/" + m + "/yyyy";
    case DateOrder::MDY: return m + "/" + d + "/yyyy";
    case DateOrder::YMD: return "yyyy/" + m + "/" + d;
    }
    return {};
}

std::string Locale::longTimePicture() const { return clock24 ? "hh:nn:ss" : "h:nn:ss AM/PM"; }

// previous_ is copied before the body overwrites the shared set; nested scopes must end in reverse
// order.
ScopedLocale::ScopedLocale(Locale locale) : previous_(Locale::current()) { Locale::setCurrent(std::move(locale)); }

ScopedLocale::~ScopedLocale() { Locale::setCurrent(std::move(previous_)); }

}  // namespace vb
