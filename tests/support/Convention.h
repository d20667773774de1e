#pragma once
// The number convention a test run works in, chosen by VAR_TEST_CONVENTION:
// "default" (or unset) is the "." decimal point, "," between thousands and
// month/day/year; "comma" is a Spanish (es-AR) workstation: "," decimal,
// "." between thousands, day/month/year. Every test program starts in it
// (Convention.cpp) and the shared reset of process state returns to it;
// a test that needs one convention pins it with vb::ScopedLocale.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/Locale.h"

namespace test_support {

inline vb::Locale TestConvention() {
    const char* valor = std::getenv("VAR_TEST_CONVENTION");
    const std::string_view v = valor != nullptr ? valor : "";
    if (v.empty() || v == "default") return vb::Locale::enUS();
    if (v == "comma") return vb::Locale::esAR();
    // A misspelt convention must not quietly run the default one.
    std::fprintf(stderr, "VAR_TEST_CONVENTION: unknown convention \"%s\" (default or comma)\n", valor);
    std::abort();
}

// A number an operator types, given with the decimal point and "," between
// thousands ("0.5", "1,234.5"), as the current workstation writes it
// ("0,5", "1.234,5" on a comma one).
inline std::string Local(std::string_view punto) {
    const vb::Locale& l = vb::Locale::current();
    std::string texto;
    for (char c : punto) {
        if (c == '.') texto += l.decimalSeparator;
        else if (c == ',') texto += l.groupSeparator;
        else texto += c;
    }
    return texto;
}

// True when the run works in the comma convention.
inline bool ComaDecimal() { return TestConvention().decimalSeparator == ","; }

}  // namespace test_support
