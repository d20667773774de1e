/*
 * Exercises the article code lookups and allocators against a fresh SQLite database: ElCodigo
 * finds the code of a description or creates its row, AsignaCodigo4 picks the next four-character
 * code, and CodigoArticuloNuevo proposes an article number. A Fixture must exist before any of
 * these calls, since it sets up the process-wide connection; rows are seeded and inspected through
 * its own handle. Its host treats unexpected messages as failures, so tests that provoke one
 * switch that off first.
 */
#include "articles/ElCodigo.h"

#include <gtest/gtest.h>

#include "ArticlesFixture.h"

namespace {

using articles_test::A25;
using articles_test::Fixture;
using articles_test::Sql;

// ElCodigo rewrites its text argument, so it gets these by-value copies and callers can pass
// literals. Tests that check the rewritten text call it directly.
std::string Codigo(std::string tabla, std::string valor) { return articulos::ElCodigo(tabla, valor); }

void Marcas(Fixture& fx, std::initializer_list<std::string> codigos) {
    for (const auto& c : codigos) {
        fx.Execute("INSERT INTO V_TA_TIPOARTICULO (IdTipo, Descripcion) VALUES (" + Sql(c) + ", " + Sql("M" + c) + ")");
    }
}

TEST(ElCodigoTest, BrandFoundByDescriptionOrCreatedUnderTheTableNameAsSpelled) {
    Fixture fx;
    fx.Execute("INSERT INTO V_TA_TIPOARTICULO (IdTipo, Descripcion) VALUES ('A007', 'ACME')");
    // The description matches regardless of letter case, so the existing code is returned.
    EXPECT_EQ(Codigo("V_TA_TipoArticulo", "acme"), "A007");

    std::string tabla = "V_TA_TipoArticulo";
    std::string valor = "O'Brien, \"Hnos\"";
    // Quotes and the comma are stripped in the caller's string before it is stored. The new code
    // is 1000 despite the existing A007, because digit prefixes come before letters.
    EXPECT_EQ(articulos::ElCodigo(tabla, valor), "1000");
    EXPECT_EQ(valor, "OBrien Hnos");
    EXPECT_EQ(fx.main->Scalar("SELECT Descripcion FROM V_TA_TIPOARTICULO WHERE IdTipo = '1000'"), "OBrien Hnos");
    EXPECT_EQ(Codigo("v_ta_tipoarticulo", "Otra"), "1001");
}

TEST(ElCodigoTest, FourCharacterAllocationFollowsPrefixes) {
    struct Caso {
        const char* nombre;
        std::vector<std::string> existentes;
        const char* esperado;
    };
    std::vector<std::string> todosDigitos;
    for (int n = 1000; n <= 9999; ++n) todosDigitos.push_back(std::to_string(n));
    std::vector<std::string> digitosYA = todosDigitos;
    // Adds A001 to A999 to the 9000 numeric codes, which leaves B as the next prefix.
    for (int n = 1; n <= 999; ++n) {
        char c[8];
        std::snprintf(c, sizeof c, "A%03d", n);
        digitosYA.push_back(c);
    }
    // A code is one prefix character and a three-digit number. The prefix in use continues from
    // its highest number, so "   9" leads to " 010"; at 999 the next prefix takes over, so 1999
    // leads to 2000.
    const Caso casos[] = {
        {"empty table starts at 1000", {}, "1000"},
        {"right-aligned 1..9 continue under the blank", {"   1", "   9"}, " 010"},
        {"right-aligned up to 99", {"   5", "  99"}, " 100"},
        {"blank prefix used up", {"   1", " 999"}, "1000"},
        {"digit 1 used up moves to 2", {"1998", "1999"}, "2000"},
        {"all digits taken gives A001", todosDigitos, "A001"},
        {"all digits and A taken gives B001", digitosYA, "B001"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Fixture fx;
        // One transaction keeps up to 9999 inserts from being committed one by one. It has to be
        // committed before the allocator reads the table through the program's connection.
        fx.Execute("BEGIN");
        for (const auto& c : caso.existentes) {
            fx.Execute("INSERT INTO V_TA_RUBROS (IdRubro, Descripcion) VALUES (" + Sql(c) + ", 'R')");
        }
        fx.Execute("COMMIT");
        EXPECT_EQ(articulos::AsignaCodigo4("v_ta_rubros", "IdRubro"), caso.esperado);
    }
}

TEST(ElCodigoTest, BlankDescriptionCreatesNoRow) {
    Fixture fx;
    EXPECT_EQ(Codigo("v_ta_unidad", "   "), "");
    EXPECT_EQ(fx.main->Scalar("SELECT COUNT(*) FROM V_TA_UNIDAD"), "0");
}

TEST(ElCodigoTest, RefusedInsertReturnsEmptyAfterShowingTheError) {
    Fixture fx;
    // Seeded before the trigger exists, since the trigger would abort this insert too.
    Marcas(fx, {"1000"});
    fx.Execute("CREATE TRIGGER no_brands BEFORE INSERT ON V_TA_TIPOARTICULO BEGIN SELECT RAISE(ABORT, 'refused'); END");
    fx.host.FailOnUnexpectedMessage(false);
    EXPECT_EQ(Codigo("v_ta_tipoarticulo", "Nueva"), "");
    ASSERT_EQ(fx.host.Messages().size(), 1u);
    EXPECT_NE(fx.host.Messages()[0].prompt.find("refused"), std::string::npos);
}

TEST(ElCodigoTest, FamilyBranchesGetTwoDigitsPerLevel) {
    Fixture fx;
    const std::string sep = "\xC3\xBF";
    std::string tabla = "v_ta_familias";
    std::string rama = "Bebidas" + sep + "Gaseosas";
    // Each level adds two digits: Bebidas becomes 01 and Gaseosas below it 0101. The caller's text
    // is cut down to the last level.
    EXPECT_EQ(articulos::ElCodigo(tabla, rama), "0101");
    EXPECT_EQ(rama, "Gaseosas");
    EXPECT_EQ(Codigo("v_ta_familias", "Almacen"), "02");
    EXPECT_EQ(Codigo("v_ta_familias", "Bebidas" + sep + "Aguas"), "0102");
    // A level name found with the same code length under another parent is reused.
    EXPECT_EQ(Codigo("v_ta_familias", "Almacen" + sep + "Gaseosas"), "0101");
    // A blank level counts by position: the name after it is looked up two levels down.
    EXPECT_EQ(Codigo("v_ta_familias", "Almacen" + sep + " " + sep + "Fideos"), "0201");
    // The five rows are Bebidas 01, Gaseosas 0101, Almacen 02, Aguas 0102 and Fideos 0201. Neither
    // the reused Gaseosas nor the blank level added one.
    EXPECT_EQ(fx.main->Scalar("SELECT COUNT(*) FROM V_TA_FAMILIAS"), "5");
}

TEST(ElCodigoTest, ColoursAndSizesAreConfigurationRows) {
    Fixture fx;
    // Colour codes are running numbers right-aligned to 25 characters, and a repeated name gets
    // its first number back.
    EXPECT_EQ(Codigo("Color", "Rojo"), A25("1"));
    EXPECT_EQ(Codigo("Color", " Azul "), A25("2"));
    EXPECT_EQ(Codigo("Color", "Rojo"), A25("1"));
    // The key uses the trimmed name, but a colour's value keeps its blanks, whereas a size's value
    // is trimmed. Sizes also count separately, so XL gets 1 after two colours.
    EXPECT_EQ(fx.main->Scalar("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'COLOR_ART_Azul'"), " Azul ");
    EXPECT_EQ(Codigo("Talle", " XL "), A25("1"));
    EXPECT_EQ(fx.main->Scalar("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'TALLE_ART_XL'"), "XL");
    EXPECT_EQ(Codigo("Color", "  "), "");
}

TEST(ElCodigoTest, SexWordsAndUnknownTables) {
    Fixture fx;
    // An empty word and a blank one differ: the first gives F, the second U, as does an
    // unrecognised word.
    const std::pair<const char*, const char*> casos[] = {
        {"", "F"}, {" ", "U"}, {"man", "M"}, {"female", "F"}, {"Derecha", "D"}, {"izquierdo", "I"}, {"otro", "U"}};
    for (const auto& [palabra, letra] : casos) {
        SCOPED_TRACE(palabra);
        EXPECT_EQ(Codigo("Sexo", palabra), letra);
    }
    std::string tabla = "V_TA_OTRA";
    std::string valor = "a,b";
    // An unknown table yields no code, yet the text is still cleaned.
    EXPECT_EQ(articulos::ElCodigo(tabla, valor), "");
    EXPECT_EQ(valor, "ab");
}

// ---- New article code ----------------------------------------------------------

void Articulos(Fixture& fx, std::initializer_list<std::string> ids) {
    fx.Execute("BEGIN");
    for (const auto& id : ids) {
        fx.Execute("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion) VALUES (" + Sql(id) + ", 'ART')");
    }
    fx.Execute("COMMIT");
}

TEST(CodigoArticuloNuevoTest, NumberAfterTheHighestOrTheFirstGap) {
    struct Caso {
        const char* nombre;
        std::vector<std::string> ids;
        const char* esperado;
    };
    std::vector<std::string> cien;
    // Leaves 50 free below a highest code of 100, to show that the gap is ignored while 101 is
    // available.
    for (int n = 1; n <= 100; ++n) if (n != 50) cien.push_back(A25(std::to_string(n)));
    // In the "gap after 3" row the highest padded code is 5, so 6 is the candidate; the unpadded
    // "6" already holds it, and the search falls back to the first gap, 4. Zero filling keeps its
    // width, so 0099 leads to 0100.
    const Caso casos[] = {
        {"empty master", {}, "1"},
        {"gaps lower down stay while the next is free", cien, "101"},
        {"zero-filled highest", {A25("0099")}, "0100"},
        {"candidate in use: gap after 3", {A25("1"), A25("2"), A25("3"), A25("5"), "6"}, "4"},
        {"codes with an e are not numbers", {A25("7"), A25("9e3")}, "8"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Fixture fx;
        std::vector<std::string> ids = caso.ids;
        fx.Execute("BEGIN");
        for (const auto& id : ids) {
            fx.Execute("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion) VALUES (" + Sql(id) + ", 'ART')");
        }
        fx.Execute("COMMIT");
        std::string mostrado;
        // The callback receives the code without padding, such as "101", while the return value is
        // padded to 25 characters.
        articulos::AvisosCodigoNuevo avisos{[&](const std::string& c) { mostrado = c; }, {}};
        EXPECT_EQ(articulos::CodigoArticuloNuevo(avisos), A25(caso.esperado));
        EXPECT_EQ(mostrado, caso.esperado);
    }
}

TEST(CodigoArticuloNuevoTest, CodeKnownAsAnotherArticlesBarcodeIsRefused) {
    Fixture fx;
    Articulos(fx, {A25("1")});
    // Article 1 now carries the padded 2 as its barcode, which is the very code the next article
    // would get. The call gives up with a message instead of trying 3.
    fx.Execute("UPDATE V_MA_ARTICULOS SET CodigoBarra = " + Sql(A25("2")));
    fx.host.FailOnUnexpectedMessage(false);
    EXPECT_EQ(articulos::CodigoArticuloNuevo({}), "");
    ASSERT_EQ(fx.host.Messages().size(), 1u);
    EXPECT_EQ(fx.host.Messages()[0].prompt,
              "Error al obtener el nuevo codigo " + A25("2") + "\r\nNo se pudo dar de alta automaticamente");
    EXPECT_EQ(fx.host.Messages()[0].title, "Atención");
}

}  // namespace
