/*
 * Table-driven checks of the program's start-up helpers: reading arguments into flags and one
 * parameter string, the usage text, closing the last parameter pair, and deciding whether a
 * desktop session exists. Expected results sit beside their inputs, so a new case is one more row.
 * Only the desktop check changes process state, through ScopedEnv objects.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Arguments.h"
#include "testing/ScopedEnv.h"

namespace {

using testing_support::ScopedEnv;

TEST(ArgumentosTest, HelpDemoAndTheParameterString) {
    struct Caso {
        std::vector<std::string> argumentos;
        bool ayuda, demo;
        // Expected parameter string: the arguments that are not options, joined by one space, so
        // "@Server=S;" and "@DbName=D;" give "@Server=S; @DbName=D;".
        std::string linea;
    };
    const Caso casos[] = {
        {{}, false, false, ""},
        {{"--help"}, true, false, ""},
        {{"-h"}, true, false, ""},
        // --help is an option, never read as a parameter string.
        {{"@Server=S;", "--help"}, true, false, "@Server=S;"},
        {{"--demo"}, false, true, ""},
        // With --demo the other arguments are kept: they replace the demo's string.
        {{"--demo", "@Server=LOCAL;@DbName=OSTRANA;@Usuario=VENDEDOR;"}, false, true,
         "@Server=LOCAL;@DbName=OSTRANA;@Usuario=VENDEDOR;"},
        {{"@Server=S;", "@DbName=D;"}, false, false, "@Server=S; @DbName=D;"},
    };
    for (const Caso& c : casos) {
        const ArgumentosPrograma a = LeeArgumentos(c.argumentos);
        EXPECT_EQ(a.ayuda, c.ayuda) << c.linea;
        EXPECT_EQ(a.demo, c.demo) << c.linea;
        EXPECT_EQ(a.linea, c.linea);
    }
}

TEST(ArgumentosTest, UsageNamesTheOptionsAndTheEnvironment) {
    const std::string ayuda = TextoAyuda();
    // A name only has to occur somewhere in the text, so the wording may change freely.
    for (const char* palabra : {"--demo", "--help", "@Server", "@Usuario", "VAR_DATA_DIR", "VAR_DATASOURCES",
                                "VAR_PASSWORD", "XDG_DATA_HOME", "DISPLAY", "LC_NUMERIC", "LC_MESSAGES", "LANG"})
        EXPECT_NE(ayuda.find(palabra), std::string::npos) << palabra;
}

TEST(ArgumentosTest, TheLastPairGetsItsClosingSemicolon) {
    // The semicolon goes right after the last non-blank character and trailing blanks stay behind
    // it: "@Caja=3  " becomes "@Caja=3;  ". Closed, blank or pairless text comes back unchanged.
    const std::pair<std::string, std::string> casos[] = {
        {"@Server=S;@DbName=D;@Usuario=ADMIN", "@Server=S;@DbName=D;@Usuario=ADMIN;"},
        {"@Server=S;@Caja=3  ", "@Server=S;@Caja=3;  "},
        {"@Server=S;@Usuario=ADMIN;", "@Server=S;@Usuario=ADMIN;"},
        {"", ""},
        {"   ", "   "},
        {"sin pares", "sin pares"},
    };
    for (const auto& [entrada, esperada] : casos) EXPECT_EQ(CierraUltimoParametro(entrada), esperada) << entrada;
}

TEST(ArgumentosTest, ADesktopSessionIsNeededUnlessAPlatformDrawsWithoutOne) {
    struct Caso {
        std::optional<std::string> display, wayland, plataforma;
        bool hay;
    };
    // An empty DISPLAY counts as no display. "offscreen" suffices alone, while "xcb" and "wayland"
    // still need a display.
    const Caso casos[] = {
        {std::nullopt, std::nullopt, std::nullopt, false},
        {std::string(""), std::nullopt, std::nullopt, false},
        {std::string(":0"), std::nullopt, std::nullopt, true},
        {std::nullopt, std::string("wayland-0"), std::nullopt, true},
        {std::nullopt, std::nullopt, std::string("offscreen"), true},
        {std::nullopt, std::nullopt, std::string("xcb"), false},
        {std::nullopt, std::nullopt, std::string("wayland"), false},
    };
    for (const Caso& c : casos) {
        // All three are controlled on each row, otherwise the DISPLAY of the machine running the
        // tests could decide the result.
        ScopedEnv display("DISPLAY", c.display), wayland("WAYLAND_DISPLAY", c.wayland),
            plataforma("QT_QPA_PLATFORM", c.plataforma);
        EXPECT_EQ(HaySesionEscritorio(), c.hay)
            << c.display.value_or("-") << " " << c.wayland.value_or("-") << " " << c.plataforma.value_or("-");
    }
}

}  // namespace
