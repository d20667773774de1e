/*
 * Checks the lookup object that gConsulta() returns: first the statements it builds with
 * ArmaSentencia, then whole lookups through ConsultaSearch, and last the lists made from options
 * or from a file's lines. A lookup window is modal, so a test queues the operator's actions with
 * host.OnModalOnce before the call that opens it, and reads the answer once the call returns. The
 * object's own fields carry both the request (CampoDevuelto, CmpsDevueltos, Checks) and the answer
 * (ValorDevuelto, Valores, Cantidades), so a second lookup in the same test has to set its request
 * again. Expected message boxes are given their answers beforehand with host.AnswerWhen.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "lookup/MascarasConsulta.h"
#include "lookup_fixture.h"
#include "runtime/Strings.h"
#include "support/InChild.h"
#include <algorithm>

namespace {

using lookup_test::Fixture;

class ConsultaTest : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        // The statements expected in this file carry TOP 1000 under this setting;
        // RowLimitComesFromTheSettingEachCall writes other values over it.
        Setting("TopConsArt", "");
    }
    // Adds a mask to the file gRutaMascaraConsultas names at the moment of the call. Field names
    // go between bars: |Descripcion|IdBanco| ends up as "SELECT TOP 1000 Descripcion,IdBanco". The
    // leading :: in the last line reaches the global function, which this member would otherwise
    // hide.
    void AgregaMascara(const std::string& tabla, const std::string& campos, const std::string& condicion = "") {
        RegistroMascaraConsulta r;
        r.Titulo = tabla;
        r.Tabla = tabla;
        r.Campos = campos;
        r.Condicion = condicion;
        ::AgregaMascara(gConsulta().gRutaMascaraConsultas, r);
    }
    // The window of the next list lookup selects the first row whose
    // column `columna` shows `texto`, and accepts.
    void EligeFila(const std::string& columna, const std::string& texto) {
        // Copies columna and texto into the handler, because it runs later, when a lookup opens
        // the window; references to the arguments would be dangling by then.
        host.OnModalOnce("Lib_FrmCons3", [=](forms::Form& f) {
            auto& v = dynamic_cast<Lib_FrmCons3&>(f);
            const int c = v.IndiceColumna(columna);
            for (forms::ListItem& item : v.ListView1.ListItems())
                if (item.ColumnText(c) == texto) v.ListView1.SetSelectedItem(&item);
            // Aceptar is clicked even if no row matched, so a missing row shows up only in the
            // caller's check of the answer.
            v.CmdAceptar.Click();
        });
    }
};

TEST_F(ConsultaTest, StatementsBuiltFromMasksRulesAndCallers) {
    // The "all columns" case lists this table's columns from last to first, without ID and
    // FECHAHORA_GRABACION: PRECIO, DESCRIPCION, CODIGO.
    Main().Execute(
        "CREATE TABLE TPRUEBA (ID INTEGER, CODIGO VARCHAR(4), DESCRIPCION VARCHAR(30), PRECIO MONEY, "
        "FECHAHORA_GRABACION DATETIME)");
    AgregaMascara("V_TA_COLORES", "|Descripcion|");
    AgregaMascara("V_TA_BANCOS", "|Descripcion|IdBanco|", "Activo = 1");
    // One call of ArmaSentencia: the four texts after nombre go in, the rest is what must come
    // out. Texts are compared to the last blank. A caller's "x = 1" comes back as " (x = 1) " for
    // a table and as " WHERE  (x = 1) " for a whole statement, while "(a = 1) or (b = 2)", which
    // already has its parentheses, comes back unchanged.
    struct Caso {
        const char* nombre;
        std::string sql, campo, where, opcional;
        std::string esperada, campoFinal, whereFinal;
        bool ordenarPorLwv;
    };
    // In the V_TA_BANCOS case the two results part: the statement runs with the mask's Activo = 1,
    // yet Where still reports the caller's condition. The last member is true just in the three
    // cases where the caller supplies the SELECT.
    const std::vector<Caso> casos = {
        {"mask with its table default", "vt_clientes", "", "", "",
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE Dada_De_Baja = 0 "
         "ORDER BY RAZON_SOCIAL",
         "RAZON_SOCIAL", "", false},
        {"mask with the caller's condition", "VT_CLIENTES", "", "x = 1", "",
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE  (x = 1)  "
         "ORDER BY RAZON_SOCIAL",
         "RAZON_SOCIAL", " (x = 1) ", false},
        {"the mask's own condition wins", "V_TA_BANCOS", "", "x = 1", "",
         "SELECT TOP 1000 Descripcion,IdBanco FROM V_TA_BANCOS  with(nolock)  WHERE Activo = 1 ORDER BY Descripcion",
         "Descripcion", " (x = 1) ", false},
        {"articles read the view without suspended ones", "V_MA_ARTICULOS", "", "", "",
         "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS  with(nolock)  WHERE SUSPENDIDO = 0 "
         "ORDER BY DESCRIPCION",
         "DESCRIPCION", "", false},
        {"single field with the caller's search column", "V_TA_COLORES", "Codigo", "", "",
         "SELECT TOP 1000 Descripcion FROM V_TA_COLORES  with(nolock)  ORDER BY Codigo", "Codigo", "", false},
        {"fixed list", "v_ta_unidad", "Otra", "", "",
         "SELECT TOP 1000 Descripcion,IdUnidad FROM v_ta_unidad  ORDER BY IdUnidad", "IdUnidad", "", false},
        {"all columns", "TPRUEBA", "", "(a = 1) or (b = 2)", "",
         "SELECT TOP 1000 PRECIO,DESCRIPCION,CODIGO FROM TPRUEBA WHERE  (a = 1) or (b = 2) ORDER BY DESCRIPCION",
         "DESCRIPCION", "(a = 1) or (b = 2)", false},
        {"all columns of the mutual-aid table", "v_mv_mutuales", "", "", "",
         "SELECT TOP 1000 FechaHora_Modificacion,FechaHora_Grabacion,Descripcion,Codigo,Id FROM v_mv_mutuales  "
         "ORDER BY FechaHora_Modificacion",
         "FechaHora_Modificacion", "", false},
        {"a table the database lacks", "NO_EXISTE", "Codigo", "", "",
         "SELECT TOP 1000  *  FROM NO_EXISTE  ORDER BY Codigo", "Codigo", "", false},
        {"the caller's optional statement", "NO_EXISTE", "Codigo", "x = 1", "select 1 as Codigo",
         "select 1 as Codigo", "Codigo", " (x = 1) ", true},
        {"the caller's statement", "Select Descripcion From V_MA_ARTICULOS", "", "x = 1", "",
         "Select Descripcion From VT_MA_ARTICULOS WHERE  (x = 1) ", "", " WHERE  (x = 1) ", true},
        {"a one-character condition is not enclosed", "SELECT a FROM t", "", "x", "",
         "SELECT a FROM t WHERE x", "", " WHERE x", true},
    };
    // The database class reports the missing table; the lookup goes on.
    host.AnswerWhen("Invalid object name", forms::vbIgnore);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        SentenciaConsulta s = gConsulta().ArmaSentencia(c.sql, c.campo, c.where, c.opcional);
        EXPECT_TRUE(s.MostrarVentana);
        EXPECT_EQ(s.Sql, c.esperada);
        EXPECT_EQ(s.CampoBusqueda, c.campoFinal);
        EXPECT_EQ(s.Where, c.whereFinal);
        EXPECT_EQ(s.OrdenarPorLwv, c.ordenarPorLwv);
    }
    // Two cases name NO_EXISTE but one message is expected, so the count also fails if the case
    // with an optional statement begins to report the table.
    EXPECT_EQ(host.Messages().size(), 1u);
    host.AnswerWhen("Debe configurar", forms::vbOK);

    // A mask with one field and no search column: the operator is told, no window.
    SentenciaConsulta s = gConsulta().ArmaSentencia("V_TA_COLORES", "", "", "");
    EXPECT_FALSE(s.MostrarVentana);
    // Has to stop the test on failure, because the next two lines read the second message. The
    // first is still the missing table of the loop above.
    ASSERT_EQ(host.Messages().size(), 2u);
    EXPECT_EQ(host.Messages()[1].prompt, "Debe configurar la consulta para esta tabla");
    EXPECT_EQ(host.Messages()[1].title, "Aviso al operador");
}

TEST_F(ConsultaTest, RowLimitComesFromTheSettingEachCall) {
    struct Caso {
        const char* valor;
        const char* top;
    };
    // Zero and text that is no number fall back to 1000, while "  99.6 " loses its blanks and
    // rounds up to 100.
    for (const Caso& c : {Caso{"250", "SELECT TOP 250 "}, Caso{"0", "SELECT TOP 1000 "}, Caso{"abc", "SELECT TOP 1000 "},
                          Caso{"  99.6 ", "SELECT TOP 100 "}}) {
        SCOPED_TRACE(c.valor);
        Setting("TopConsArt", test_support::Local(c.valor));
        // rfind with start position 0 can match nowhere but at the beginning, so a result of 0
        // means the statement opens with the expected text. The blank that ends each prefix
        // matters: without it "SELECT TOP 100" would also accept TOP 1000.
        EXPECT_EQ(gConsulta().ArmaSentencia("v_ta_unidad", "", "", "").Sql.rfind(c.top, 0), 0u);
    }
}

TEST_F(ConsultaTest, WithoutMasksTheTableRulesApply) {
    gConsulta().gUsarMascarasConsultas = false;
    // With the masks switched off, this table still gets its own choice of columns and its order
    // by IdDeposito.
    EXPECT_EQ(gConsulta().ArmaSentencia("V_TA_DEPOSITO", "", "", "").Sql,
              "SELECT TOP 1000 Descripcion,Unidad,IdDeposito FROM V_TA_DEPOSITO  ORDER BY IdDeposito");
    // A mask file that went away: the bare name reaches the window.
    gConsulta().gUsarMascarasConsultas = true;
    std::filesystem::remove(gConsulta().gRutaMascaraConsultas);
    EXPECT_EQ(gConsulta().ArmaSentencia("VT_CLIENTES", "", "", "").Sql, "VT_CLIENTES");
}

TEST_F(ConsultaTest, RubroLookupAnswersTheChosenRowAndResetsTheCall) {
    Lib_ClsCons3& c = gConsulta();
    // CmpsDevueltos lists the columns whose texts come back in Valores; CampoDevuelto names the
    // single column that comes back in ValorDevuelto.
    c.CmpsDevueltos->push_back("Descripcion");
    c.CampoDevuelto = "IdRubro";
    EligeFila("Descripcion", "BEBIDAS");
    c.ConsultaSearch("V_TA_RUBROS", c.CmpsDevueltos);
    // The code carries leading blanks (the tree tests show \"   3 - LIMPIEZA\"), hence the trim
    // before comparing.
    EXPECT_EQ(vb::Trim(c.ValorDevuelto), "2");
    ASSERT_TRUE(c.Valores);
    EXPECT_EQ(*c.Valores, std::vector<std::string>{"BEBIDAS"});
    ASSERT_TRUE(c.Cantidades);
    EXPECT_TRUE(c.Cantidades->empty());
    EXPECT_EQ(c.CampoDevuelto, "");
    // The class's own collection stays, empty, for the next caller.
    ASSERT_TRUE(c.CmpsDevueltos);
    EXPECT_TRUE(c.CmpsDevueltos->empty());

    // A caller's own collection is emptied and let go.
    ColeccionPtr propias = std::make_shared<ColeccionTextos>(ColeccionTextos{"Descripcion"});
    // Set again because the lookup above cleared it.
    c.CampoDevuelto = "IdRubro";
    EligeFila("Descripcion", "LIMPIEZA");
    std::string campo, where = "Pesable = 0";
    // The collection, campo and where are variables here because the call writes to them: the
    // pointer comes back null, campo holds the search column that was chosen, and where holds the
    // condition in its parentheses.
    c.ConsultaSearch("V_TA_RUBROS", propias, "", campo, where, "", false, "");
    EXPECT_EQ(propias, nullptr);
    EXPECT_EQ(campo, "Descripcion");
    EXPECT_EQ(where, " (Pesable = 0) ");
    EXPECT_EQ(vb::Trim(c.ValorDevuelto), "3");
}

// The mask file swapped for a FIFO after the start: the rubro lookup takes
// it as missing and shows the table itself, instead of waiting for good. In
// a child that the alarm ends should it hang.
TEST_F(ConsultaTest, AMaskFileSwappedForAFifoIsNoMaskFile) {
    const std::string ruta = gConsulta().gRutaMascaraConsultas;
    std::filesystem::remove(ruta);
    // Opening a FIFO to read blocks until somebody opens it to write, and nobody does here, so a
    // lookup that took it for a mask file would hang.
    ASSERT_EQ(::mkfifo(ruta.c_str(), 0600), 0);
    // The answer travels back as the lambda's return value, in hijo.text, since what a child
    // process changes in gConsulta() does not reach the parent.
    const auto hijo = test_support::InChild([&] {
        ::alarm(60);
        Lib_ClsCons3& c = gConsulta();
        c.CampoDevuelto = "IdRubro";
        EligeFila("Descripcion", "BEBIDAS");
        c.ConsultaSearch("V_TA_RUBROS", c.CmpsDevueltos);
        return vb::Trim(c.ValorDevuelto);
    });
    EXPECT_TRUE(hijo.Succeeded()) << "the lookup waited on the FIFO (status " << hijo.status << ")";
    EXPECT_EQ(hijo.text, "2");
}

TEST_F(ConsultaTest, CancelLeavesNoAnswer) {
    Lib_ClsCons3& c = gConsulta();
    // A leftover from an earlier lookup, to show that cancelling clears the field instead of
    // letting the old answer pass for a new one.
    c.ValorDevuelto = "anterior";
    c.CampoDevuelto = "IdRubro";
    host.OnModalOnce("Lib_FrmCons3", [](forms::Form& f) { f.PressKey(forms::vbKeyEscape); });
    c.ConsultaSearch("V_TA_RUBROS", c.CmpsDevueltos);
    EXPECT_EQ(c.ValorDevuelto, "");
    // Null means cancelled. An accepted window leaves a collection, even if it is empty, as the
    // multiple choice test below checks.
    EXPECT_EQ(c.Valores, nullptr);
    EXPECT_EQ(c.CampoDevuelto, "");
}

TEST_F(ConsultaTest, MultipleChoiceOpensUncheckedAndAnswersTheCheckedRows) {
    Lib_ClsCons3& c = gConsulta();
    c.Checks = true;
    c.CampoDevuelto = "IdRubro";
    // Starts at a count no window can give, so that a handler that did not run cannot pass for one
    // that found no checked rows.
    int marcadas = -1;
    host.OnModalOnce("Lib_FrmCons3", [&](forms::Form& f) {
        auto& v = dynamic_cast<Lib_FrmCons3&>(f);
        marcadas = 0;
        for (forms::ListItem& item : v.ListView1.ListItems()) marcadas += item.Checked();
        v.CmdAceptar.Click();
    });
    // The final argument names codes 1 and 2, and the window must still open with no row checked.
    c.ConsultaSearch("V_TA_RUBROS", c.CmpsDevueltos, "", "", "", "", false, "1,2");
    EXPECT_EQ(marcadas, 0);
    ASSERT_TRUE(c.Valores);
    // Accepted without a checked row: the collection exists and is empty. Checks goes back to
    // false, so the next lookup is a single choice unless it asks again.
    EXPECT_TRUE(c.Valores->empty());
    EXPECT_FALSE(c.Checks);
}

TEST_F(ConsultaTest, EveryLookupStartsFromANewWindow) {
    Lib_ClsCons3& c = gConsulta();
    size_t filasPrimera = 0, filasSegunda = 0;
    // Kept just to show that the first handler ran. The pointer is compared with null and not
    // followed, as the window may be gone by then.
    const Lib_FrmCons3* primera = nullptr;
    host.OnModalOnce("Lib_FrmCons3", [&](forms::Form& f) {
        auto& v = dynamic_cast<Lib_FrmCons3&>(f);
        primera = &v;
        // Narrows the first window to the one rubro that matches BEB, so that a filter carried
        // over to the second window would show in both its row count and its Sql.
        v.CmbSearch(1).SetText("BEB");
        v.CmbSearch(1).SetFocus();
        v.PressKey(forms::vbKeyF5);
        filasPrimera = v.ListView1.ListItems().Count();
        v.CmdCancelar.Click();
    });
    c.ConsultaSearch("V_TA_RUBROS", c.CmpsDevueltos);
    host.OnModalOnce("Lib_FrmCons3", [&](forms::Form& f) {
        auto& v = dynamic_cast<Lib_FrmCons3&>(f);
        filasSegunda = v.ListView1.ListItems().Count();
        EXPECT_EQ(v.Sql.find("LIKE"), std::string::npos);
        v.CmdCancelar.Click();
    });
    c.ConsultaSearch("V_TA_RUBROS", c.CmpsDevueltos);
    EXPECT_NE(primera, nullptr);
    EXPECT_EQ(filasPrimera, 1u);
    // All the rubros of the fixture, the same eight that the tree test counts as nine nodes with
    // the root.
    EXPECT_EQ(filasSegunda, 8u);
}

TEST_F(ConsultaTest, TreeLookupAnswersAndKeepsTheQuantities) {
    Lib_ClsCons3& c = gConsulta();
    // Put there by the caller before the lookup. The tree must leave it alone, whereas the rubro
    // lookup on the list ends with an empty Cantidades.
    c.Cantidades = std::make_shared<ColeccionTextos>(ColeccionTextos{"5"});
    c.CampoDevuelto = "IDFAMILIA";
    host.OnModalOnce("Lib_FrmCons3Tree", [](forms::Form& f) {
        auto& t = dynamic_cast<Lib_FrmCons3Tree&>(f);
        // Node keys are the letter A followed by the code, so choosing A0201 answers 0201.
        t.TreeV.SetSelectedItem(&t.TreeV.Nodes().Item("A0201"));
        t.CmdAceptar.Click();
    });
    // The true near the end asks for the tree window instead of the list. CmpsDevueltos is empty,
    // which is why Valores comes back empty too.
    c.ConsultaSearch("SELECT IDFAMILIA, DESCRIPCION FROM V_TA_FAMILIAS ORDER BY IDFAMILIA ", c.CmpsDevueltos, "", "",
                     "", "", true, "");
    EXPECT_EQ(c.ValorDevuelto, "0201");
    ASSERT_TRUE(c.Valores);
    EXPECT_TRUE(c.Valores->empty());
    ASSERT_TRUE(c.Cantidades);
    EXPECT_EQ(*c.Cantidades, std::vector<std::string>{"5"});
}

TEST_F(ConsultaTest, SettingsOfTheInstance) {
    Setting("Stk_Nivel1", "255");
    Setting("Stk_Nivel2", "");
    Setting("MostrarStockenConsultas", "SI");
    // The three settings are written before the new instance is made, so that it can pick them up.
    NuevaConsulta();
    EXPECT_EQ(gConsulta().StkNivel1.toString(), "255");
    EXPECT_EQ(gConsulta().StkNivel2.toDouble(), 0);
    EXPECT_EQ(gConsulta().MuestraStock, "SI");
}

TEST_F(ConsultaTest, OptionAndFileLists) {
    Lib_ClsCons3& c = gConsulta();
    host.OnModalOnce("Lib_FrmCons3", [](forms::Form& f) {
        auto& v = dynamic_cast<Lib_FrmCons3&>(f);
        EXPECT_FALSE(v.CmdNueva.Visible());
        ASSERT_EQ(v.ListView1.ListItems().Count(), 3);
        v.CmdAceptar.Click();
    });
    // The first character of an option is its initial check and is not part of the text: "1Uno"
    // opens checked as Uno, "0Dos" opens unchecked. Accepting at once therefore answers Uno and
    // Tres, in Valores, while the return value stays empty.
    EXPECT_EQ(c.CheckOpciones("Opciones", nullptr, {"1Uno", "0Dos", "1Tres"}), "");
    ASSERT_TRUE(c.Valores);
    std::vector<std::string> elegidas = *c.Valores;
    // Sorted so that the comparison does not depend on the order in which Valores holds the
    // choices.
    std::sort(elegidas.begin(), elegidas.end());
    EXPECT_EQ(elegidas, (std::vector<std::string>{"Tres", "Uno"}));

    host.OnModalOnce("Lib_FrmCons3", [](forms::Form& f) { dynamic_cast<Lib_FrmCons3&>(f).CmdCancelar.Click(); });
    c.CheckOpciones("Opciones", nullptr, {"1Uno"});
    // Uno was checked from the start, and cancelling must still drop it.
    EXPECT_EQ(c.Valores, nullptr);

    host.OnModalOnce("Lib_FrmCons3", [](forms::Form& f) {
        auto& v = dynamic_cast<Lib_FrmCons3&>(f);
        // The width follows the longest option: 30 characters at 120 units each, 3600 in all. The
        // ó has to count as one character; counting UTF-8 bytes would give 31.
        EXPECT_EQ(v.Width(), 30 * 120);
        // Items are numbered from 1, so this is the second option.
        v.ListView1.SetSelectedItem(&v.ListView1.ListItems().Item(2));
        v.CmdAceptar.Click();
    });
    EXPECT_EQ(c.MenuOpciones("Elija uno..", {"Alfa", "una opción de treinta letras.."}),
              "una opción de treinta letras..");

    // Binary mode writes the line ends just as given. The blank line in the middle counts as a row
    // and the final line end adds none, which makes three rows.
    std::ofstream(dir / "lineas.txt", std::ios::binary) << "primera\r\n\r\ntercera\r\n";
    host.OnModalOnce("Lib_FrmCons3", [](forms::Form& f) {
        auto& v = dynamic_cast<Lib_FrmCons3&>(f);
        EXPECT_EQ(v.ListView1.ListItems().Count(), 3);
        // Typing in the search box is enough to select the row that begins with the text; no row
        // is clicked before accepting.
        v.CmbSearch(0).SetText("terc");
        v.CmdAceptar.Click();
    });
    EXPECT_EQ(c.ConsultaDesdeArchivo("Lineas", (dir / "lineas.txt").string()), "tercera");

    host.AnswerWhen("No existe el archivo", forms::vbOK);
    EXPECT_EQ(c.ConsultaDesdeArchivo("Lineas", (dir / "falta.txt").string()), "");
    EXPECT_EQ(host.Prompts().back(), "No existe el archivo " + (dir / "falta.txt").string() +
                                         " que desea consultar consulta ");
}

}  // namespace

namespace {

// A mask whose condition leaves the statement nothing to run: the database
// class reports the refusal once and the list window opens empty, without
// reading the result it could not open.
TEST_F(ConsultaTest, AMaskConditionTheServerRefusesGivesOneMessage) {
    host.AnswerWhen("Incorrect syntax", forms::vbIgnore);
    // Any other box is counted, whatever it asks.
    host.FailOnUnexpectedMessage(false);
    // Five ways to spoil the statement: a comment left open, a line comment, a lone semicolon, an
    // IF with nothing to run and a string left open.
    for (const char* condicion : {"/* sin cerrar", "-- c", ";", "IF 1 = 1 ;", "'abc"}) {
        SCOPED_TRACE(condicion);
        NuevaConsulta();
        AgregaMascara("V_TA_COLORES", "|Descripcion|Color|", condicion);
        // Messages pile up over the rounds, so each round is measured against the count it started
        // with.
        const size_t antes = host.Messages().size();
        // Both start at -1, so zero columns and zero rows can come only from the handler.
        long columnas = -1, filas = -1;
        host.OnModalOnce("Lib_FrmCons3", [&](forms::Form& f) {
            auto& v = dynamic_cast<Lib_FrmCons3&>(f);
            columnas = v.ListView1.ColumnHeaders().Count();
            filas = v.ListView1.ListItems().Count();
            v.CmdCancelar.Click();
        });
        Lib_ClsCons3& c = gConsulta();
        c.ConsultaSearch("V_TA_COLORES", c.CmpsDevueltos);
        ASSERT_EQ(host.Messages().size(), antes + 1);
        EXPECT_NE(host.Messages().back().prompt.find("Incorrect syntax"), std::string::npos);
        EXPECT_EQ(columnas, 0);
        EXPECT_EQ(filas, 0);
        EXPECT_EQ(c.ValorDevuelto, "");
        // The next round adds a mask for the same table; with the file left in place, this round's
        // refused record would still be in it.
        std::filesystem::remove(gConsulta().gRutaMascaraConsultas);
    }
}

}  // namespace
