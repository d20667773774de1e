/*
 * Checks reading and writing of settings kept as rows of group, key, value and auxiliary value.
 * Cfg and GrabaDfg work on the main database through the global table name gTablaConfiguracion,
 * while CfgTV and GrabaCfgTV use the statistics database. The tests seed rows directly, call a
 * reader or writer, then compare the returned text or query the table again. A missing key and a
 * failed read are told apart by the result: one blank for the first, an empty string for the
 * second.
 */
#include <gtest/gtest.h>

#include "settings_fixture.h"
#include "startup/Settings.h"

namespace {

using SettingsFixture = settings_test::Fixture;

class SettingsTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Six rows; the deletion test counts on that number. The doubled apostrophe stores the key
        // O'BRIEN.
        fx.Main().Execute(
            "INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, ValorAux) VALUES "
            "('DATOS', 'PIVA', '21', 'aux de piva'),"
            "('DATOS', 'VACIA', NULL, NULL),"
            "('DATOS', 'BLANCOS', '  x  ', ''),"
            "('OTRO', 'SOLOOTRO', 'del otro', 'aux otro'),"
            "('DATOS', 'O''BRIEN', 'comilla', NULL),"
            "('DATOS', '[FECHA DESDE]', '01/12/2025', NULL)");
    }
    SettingsFixture fx;
};

TEST_F(SettingsTableTest, CfgReturnsValueAndAuxiliaryValueOrOneBlank) {
    const struct {
        const char* clave;
        const char* grupo;
        const char* valor;
        const char* aux;
    } casos[] = {
        {"PIVA", "DATOS", "21", "aux de piva"},
        {"  piva ", "DATOS", "21", "aux de piva"},     // the key is trimmed in the statement
        {"VACIA", "DATOS", "", ""},                    // Null reads as ""
        {"BLANCOS", "DATOS", "  x  ", ""},             // the value as stored
        {"NOEXISTE", "DATOS", " ", ""},                // a missing key gives one blank
        {"SOLOOTRO", "datos", "del otro", "aux otro"}, // "DATOS" in any case reads by key alone
        {"SOLOOTRO", "OTRO", "del otro", "aux otro"},
        {"PIVA", "OTRO", " ", ""},                     // another group adds its condition
        {"O'BRIEN", "DATOS", "comilla", ""},
        {"[fecha desde]", "DATOS", "01/12/2025", ""},
        {"THEME", "DATOS", "1", ""},                   // a missing theme reads as 1
        {" THEME", "DATOS", " ", ""},                  // ... tested on the untrimmed key
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clave + std::string(" / ") + c.grupo);
        // A marker, so that an output left untouched would show. Each case here expects it to be
        // overwritten, with an empty string where there is no auxiliary value.
        std::string aux = "previo";
        EXPECT_EQ(Cfg(c.clave, aux, c.grupo), c.valor);
        EXPECT_EQ(aux, c.aux);
    }
}

TEST_F(SettingsTableTest, ThemeKeepsAStoredValueAndReplacesABlankOne) {
    std::string aux;
    // A theme of blanks counts as missing and reads as 1; the stored 3 further down is returned as
    // it is.
    fx.Setting("THEME", "   ");
    EXPECT_EQ(Cfg("theme", aux, "DATOS"), "1");
    fx.Main().Execute("UPDATE TA_CONFIGURACION SET Valor = '3' WHERE Clave = 'THEME'");
    EXPECT_EQ(Cfg("THEME", aux, "DATOS"), "3");
}

TEST_F(SettingsTableTest, CfgWithoutConnectionReturnsEmptyAndLeavesTheAuxiliaryValue) {
    // Only the flag is lowered; the connection itself is not closed. Cfg then returns "" and not
    // the single blank of a missing key, and does not touch the auxiliary output.
    gDB().gOpenFlag = false;
    std::string aux = "previo";
    EXPECT_EQ(Cfg("PIVA", aux, "DATOS"), "");
    EXPECT_EQ(aux, "previo");
}

TEST_F(SettingsTableTest, CfgRestoresABlankTableName) {
    // Cfg repairs the global itself, so later callers also find the default table name.
    gTablaConfiguracion = "  ";
    std::string aux;
    EXPECT_EQ(Cfg("PIVA", aux, "DATOS"), "21");
    EXPECT_EQ(gTablaConfiguracion, "TA_CONFIGURACION");
}

TEST_F(SettingsTableTest, GroupTextIsBoundNotSpliced) {
    std::string aux;
    // Placed inside the statement, this text would make the condition true for every row and some
    // value would come back. Compared as a plain value it matches no group, hence the single
    // blank.
    EXPECT_EQ(Cfg("SOLOOTRO", aux, "X' OR '1'='1"), " ");
    EXPECT_EQ(Cfg("PIVA' OR CLAVE='SOLOOTRO", aux, "DATOS"), " ");
}

TEST_F(SettingsTableTest, CfgFailureGoesToTheErrorDialogAndAnyAnswerButIgnoreGivesEmpty) {
    gTablaConfiguracion = "TABLA_QUE_NO_EXISTE";
    for (const int respuesta : {3, 4}) {
        SCOPED_TRACE(respuesta);
        // The database class reports the failed open first; it is left.
        fx.host.FailOnUnexpectedMessage(false);
        // The default serves the messages that come before Cfg's own dialog; the answer under test
        // is tied to the name Cfg.
        fx.host.SetDefaultAnswer(3);
        fx.host.AnswerWhen("", respuesta, "Cfg");
        // Messages of the first pass stay in the host. Searching from this count keeps the second
        // pass from finding the first one's dialog.
        const size_t antes = fx.host.Messages().size();
        std::string aux = "previo";
        EXPECT_EQ(Cfg("PIVA", aux, "DATOS"), "");
        bool dialogoCfg = false;
        for (size_t i = antes; i < fx.host.Messages().size(); ++i) {
            if (fx.host.Messages()[i].title.find("Cfg") != std::string::npos) dialogoCfg = true;
        }
        EXPECT_TRUE(dialogoCfg);
    }
}

TEST_F(SettingsTableTest, CfgTVReadsTheStatisticsDatabaseByKeyAlone) {
    fx.Stats().Execute(
        "INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, ValorAux) VALUES ('REMOTOS', 'TimeOut', '90', 'seg')");
    std::string aux;
    // Blanks around the key and its case are ignored: the row is stored as TimeOut, in a group
    // that the call never names.
    EXPECT_EQ(CfgTV(" TIMEOUT ", aux), "90");
    EXPECT_EQ(aux, "seg");
    EXPECT_EQ(CfgTV("PIVA", aux), " ");  // a main-database key is not there
    // The miss also clears the auxiliary output, which still held "seg" from the call before.
    EXPECT_EQ(aux, "");
    EXPECT_EQ(CfgTV("THEME", aux), "1");
}

TEST_F(SettingsTableTest, GrabaDfgAddsAMissingSetting) {
    gTablaConfiguracion = "ta_configuracion";
    // The last two arguments are the trimming of the value and the deletion of the row. The false
    // before the group becomes the 0 in PoliticaNegocio.
    GrabaDfg("CFondo", vb::Variant(int32_t{16774118}), "", false, "DATOS", true, false);
    const auto filas = fx.Main().Query(
        "SELECT Grupo, Clave, Valor, PoliticaNegocio, ValorAux FROM TA_CONFIGURACION WHERE Clave = 'CFONDO'");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0][0], "DATOS");
    EXPECT_EQ(filas[0][1], "CFONDO");
    EXPECT_EQ(filas[0][2], "16774118");
    EXPECT_EQ(filas[0][3], "0");
    // An empty auxiliary argument leaves the column Null in a new row.
    EXPECT_FALSE(filas[0][4].has_value());
}

TEST_F(SettingsTableTest, GrabaDfgReplacesTheValueAndKeepsTheAuxiliaryValue) {
    // Stored in lower case and under another group, so only a search by key alone, blind to case,
    // can find it.
    fx.Main().Execute("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, ValorAux) VALUES "
                      "('VIEJO', 'cfondo', '255', 'guardado')");
    gTablaConfiguracion = "ta_configuracion";
    GrabaDfg("CFondo ", vb::Variant("  16774118 "), "", false, "DATOS", true, false);
    const auto filas = fx.Main().Query("SELECT Grupo, Clave, Valor, ValorAux FROM TA_CONFIGURACION "
                                       "WHERE Clave = 'CFONDO'");
    // One row proves an update: a failed match would have added a second CFONDO beside the old
    // one.
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0][0], "DATOS");  // found by key alone and moved into the group
    EXPECT_EQ(filas[0][1], "CFONDO");
    EXPECT_EQ(filas[0][2], "16774118");
    // An empty auxiliary argument means leave it alone, so a caller cannot clear the stored value
    // this way.
    EXPECT_EQ(filas[0][3], "guardado");
}

TEST_F(SettingsTableTest, GrabaDfgWritesTheAuxiliaryValueAndKeepsBlanksWithoutRecortar) {
    gTablaConfiguracion = "TA_CONFIGURACION";
    // With trimming off, the value and the auxiliary value both keep their outer blanks.
    GrabaDfg("Nota", vb::Variant("  con blancos "), " aux ", true, "DATOS", false, false);
    EXPECT_EQ(fx.Main().Scalar("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'NOTA'"), "  con blancos ");
    EXPECT_EQ(fx.Main().Scalar("SELECT ValorAux FROM TA_CONFIGURACION WHERE Clave = 'NOTA'"), " aux ");
    EXPECT_EQ(fx.Main().Scalar("SELECT PoliticaNegocio FROM TA_CONFIGURACION WHERE Clave = 'NOTA'"), "1");
    // A Null value replaces the old text and reads back as an empty string.
    GrabaDfg("Nota", vb::Variant(vb::NullValue{}), "", false, "DATOS", true, false);
    EXPECT_EQ(fx.Main().Scalar("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'NOTA'"), "");
}

TEST_F(SettingsTableTest, GrabaDfgWithBorrarDeletesTheRowAndWritesNothing) {
    gTablaConfiguracion = "TA_CONFIGURACION";
    // With deletion on, the value 27 is ignored.
    GrabaDfg("PIVA", vb::Variant("27"), "", false, "DATOS", true, true);
    EXPECT_EQ(fx.Main().Scalar("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE Clave = 'PIVA'"), "0");
    // Six seeded rows less one: the others stay and no replacement is inserted.
    EXPECT_EQ(fx.Main().Scalar("SELECT COUNT(*) FROM TA_CONFIGURACION"), "5");
}

TEST_F(SettingsTableTest, GrabaDfgKeyWithQuoteAndFailuresAreSilent) {
    gTablaConfiguracion = "TA_CONFIGURACION";
    GrabaDfg("O'BRIEN", vb::Variant("nuevo"), "", false, "DATOS", true, false);
    EXPECT_EQ(fx.Main().Scalar("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'O''BRIEN'"), "nuevo");

    // A table that cannot be opened: nothing written and nothing shown by the writer.
    fx.host.FailOnUnexpectedMessage(false);
    gTablaConfiguracion = "TABLA_QUE_NO_EXISTE";
    const size_t antes = fx.host.Messages().size();
    GrabaDfg("NUEVA", vb::Variant("x"), "", false, "DATOS", true, false);
    for (size_t i = antes; i < fx.host.Messages().size(); ++i) {
        // The database class may report the failed open under its own title; only a message naming
        // GrabaDfg would break the rule.
        EXPECT_EQ(fx.host.Messages()[i].title.find("GrabaDfg"), std::string::npos);
    }
    // The query names the real table, so it does not depend on the global set above to a table
    // that does not exist.
    EXPECT_EQ(fx.Main().Scalar("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE Clave = 'NUEVA'"), "0");
}

TEST_F(SettingsTableTest, GrabaCfgTVFindsTheRowByKeyAloneAndMovesItIntoTheGroup) {
    fx.Stats().Execute("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES ('DATOS', 'SERVIDOR1', 'viejo')");
    // This writer has no argument for trimming the value, so " nuevo " keeps its blanks.
    GrabaCfgTV("servidor1", vb::Variant(" nuevo "), " aux ", false, "REMOTOS", false);
    // No condition in the query: one row in the whole table shows that the old one was changed and
    // none added.
    const auto filas = fx.Stats().Query("SELECT Grupo, Clave, Valor, ValorAux FROM TA_CONFIGURACION");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0][0], "REMOTOS");
    EXPECT_EQ(filas[0][1], "SERVIDOR1");
    EXPECT_EQ(filas[0][2], " nuevo ");
    EXPECT_EQ(filas[0][3], "aux");  // always trimmed
}

}  // namespace
