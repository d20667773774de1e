/*
 * Drives the list lookup window under a scripted host, with a database, settings and files
 * prepared by each test. A test sets up its tables, settings or width file first, then opens the
 * window through Abre, because columns, rows, marks and colours are already in place when Load
 * returns. Keys and clicks are then sent to the window, and the test reads back its statement, its
 * rows and the answer fields left for the caller. Replies to prompts have to be queued on the host
 * before the key that raises them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "lookup/AnchosConsulta.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup_fixture.h"
#include "product_info/Rt_ImgThumbs.h"
#include "runtime/Strings.h"

namespace fs = std::filesystem;

namespace {

using lookup_test::Fixture;

// Holds one window at a time; Columna and Fila read whichever window was opened last.
class ListaTest : public Fixture {
protected:
    // A loaded window on a statement (not shown).
    Lib_FrmCons3& Abre(const std::string& sql, const std::function<void(Lib_FrmCons3&)>& antes = {}) {
        // Replacing the pointer destroys the window opened before, so a reference returned by an
        // earlier call to Abre must not be used after the next one.
        ventana = std::make_unique<Lib_FrmCons3>();
        ventana->Sql = sql;
        // Runs before Load because properties such as ValoresDefault and CheckBoxes must be set by
        // then: the default marks are checked right after Load, without a Show.
        if (antes) antes(*ventana);
        ventana->Load();
        return *ventana;
    }
    // Columns count from 1 here, and column 1 is the row's own text. SubItems counts from the one
    // after it, so Columna(2) reads the same cells as SubItems(1).
    std::vector<std::string> Columna(int c) {
        std::vector<std::string> textos;
        for (forms::ListItem& item : ventana->ListView1.ListItems()) textos.push_back(vb::Trim(item.ColumnText(c)));
        return textos;
    }
    // Returns the first row whose trimmed cell equals the text. A missing row throws, which fails
    // the test with the text that was sought instead of handing back an invalid reference.
    forms::ListItem& Fila(int columna, const std::string& texto) {
        for (forms::ListItem& item : ventana->ListView1.ListItems())
            if (vb::Trim(item.ColumnText(columna)) == texto) return item;
        throw std::runtime_error("no row " + texto);
    }
    void TearDown() override {
        // The window goes first, while the fixture it was opened on is still standing.
        ventana.reset();
        Fixture::TearDown();
    }
    std::unique_ptr<Lib_FrmCons3> ventana;
};

TEST_F(ListaTest, LoadBuildsColumnsSearchBoxesAndRows) {
    auto& v = Abre("SELECT IdRubro, Descripcion FROM V_TA_RUBROS");
    EXPECT_EQ(v.Tabla(), "V_TA_RUBROS");
    ASSERT_EQ(v.ListView1.ColumnHeaders().Count(), 2);
    EXPECT_EQ(v.ListView1.ColumnHeaders().Item(2).Text(), "Descripcion");
    // Defined sizes in capital X of the scripted host (120 twips each).
    EXPECT_EQ(v.ListView1.ColumnHeaders().Item(1).Width(), 4 * 120);
    EXPECT_EQ(v.ListView1.ColumnHeaders().Item(2).Width(), 50 * 120);
    EXPECT_EQ(v.CmbSearch(1).DataField(), "Descripcion");
    // The second box starts where the first column ends, at 4 * 120 = 480 twips.
    EXPECT_EQ(v.CmbSearch(1).Left(), 4 * 120);
    EXPECT_EQ(v.ListView1.ListItems().Count(), 8);
    EXPECT_EQ(v.ListView1.ListItems().Item(1).Text(), "1");
    ASSERT_TRUE(v.Valores);
    ASSERT_TRUE(v.Cantidades);
    // Narrow columns: the window is their sum plus 640.
    EXPECT_EQ(v.Width(), 54 * 120 + 640);

    // Wider text columns stop at 60 characters, "@10" widens other tables.
    host.SetScreenSize(12000, 9000);
    Main().Execute("CREATE TABLE T_ANCHOS (Largo VARCHAR(200), Medio VARCHAR(50), Cantidad INTEGER)");
    auto& w = Abre("SELECT Largo, Medio, Cantidad FROM T_ANCHOS", [](Lib_FrmCons3& f) { f.ValoresDefault = "@10"; });
    // The 200 characters of Largo are cut to 60 and then widened by the 10 of "@10", giving 70;
    // Medio goes from 50 to 60 the same way.
    EXPECT_EQ(w.ListView1.ColumnHeaders().Item(1).Width(), 70 * 120);
    EXPECT_EQ(w.ListView1.ColumnHeaders().Item(2).Width(), 60 * 120);
    EXPECT_EQ(w.ListView1.ColumnHeaders().Item(3).Width(), 22 * 120);
    EXPECT_EQ(w.Width(), 12000 - 480);
}

TEST_F(ListaTest, ABooleanColumnShowsTheRunTimesWordsWithRoomForThem) {
    auto& v = Abre("SELECT IdRubro, Descripcion, Pesable FROM V_TA_RUBROS ORDER BY IdRubro");
    // Its defined size is 2; the column takes the longer word, "Verdadero".
    EXPECT_EQ(v.ListView1.ColumnHeaders().Item(3).Width(), 9 * 120);
    // The row is found by column 2, the description, while SubItems(2) is the third column,
    // Pesable.
    EXPECT_EQ(vb::Trim(Fila(2, "ALMACEN").SubItems(2)), "Falso");
    EXPECT_EQ(vb::Trim(Fila(2, "FIAMBRERIA").SubItems(2)), "Verdadero");
}

TEST_F(ListaTest, ArticleStatementsNameThePriceClasses) {
    Setting("NOM_PCLASE3", "Mayorista");
    auto& v = Abre("SELECT TOP 5 IdArticulo, Descripcion, precio3 FROM STK_MA_ARTICULOS");
    EXPECT_EQ(v.ListView1.ColumnHeaders().Item(3).Text(), "Mayorista");
    EXPECT_TRUE(v.EsConsultaArticulos());
    // The setting is still in place, yet a price column read from V_MA_PRECIOS keeps its field
    // name as heading.
    auto& w = Abre("SELECT IdArticulo, Precio3 FROM V_MA_PRECIOS");
    EXPECT_EQ(w.ListView1.ColumnHeaders().Item(2).Text(), "Precio3");
}

TEST_F(ListaTest, F5NarrowsOnTheServerAndNewSearchGoesBack) {
    auto& v = Abre("SELECT IdRubro, Descripcion FROM V_TA_RUBROS ORDER BY Descripcion");
    v.Show();
    v.CmbSearch(1).SetFocus();
    v.CmbSearch(1).SetText("b*a");
    v.PressKey(forms::vbKeyF5);
    // The asterisk becomes % and another % is added at the end, so "b*a" turns into 'b%a%'. The
    // condition goes in ahead of ORDER BY, and the doubled blanks are part of the exact text
    // expected.
    EXPECT_EQ(v.Sql, "SELECT IdRubro, Descripcion FROM V_TA_RUBROS  where Descripcion LIKE 'b%a%' ORDER BY Descripcion  ");
    EXPECT_EQ(Columna(2), (std::vector<std::string>{"BAZAR", "BEBIDAS"}));
    EXPECT_EQ(v.CmbSearch(1).Text(), "");

    // A second search adds its condition; a quote stays inside the literal.
    v.CmbSearch(0).SetFocus();
    v.CmbSearch(0).SetText("x' or '1'='1");
    v.PressKey(forms::vbKeyF5);
    // Each quote typed is doubled and the first condition stays, so this one is joined with "and".
    // No row satisfies both.
    EXPECT_NE(v.Sql.find(" and IdRubro LIKE 'x'' or ''1''=''1%'"), std::string::npos) << v.Sql;
    EXPECT_EQ(v.ListView1.ListItems().Count(), 0);

    // Drops both conditions at once: the eight rows return and the focus goes to the first box.
    v.CmdNueva.Click();
    EXPECT_EQ(v.ListView1.ListItems().Count(), 8);
    EXPECT_TRUE(v.CmbSearch(0).HasFocus());
    v.Hide();
}

TEST_F(ListaTest, ContainsSearchAndArticleColumns) {
    auto& v = Abre("SELECT v_ma_articulos.Descripcion, v_ma_articulos.IdArticulo FROM v_ma_articulos",
                   [](Lib_FrmCons3& f) { f.CfgUsaConsultaLIKE = true; });
    v.Show();
    v.CmbSearch(0).SetFocus();
    v.CmbSearch(0).SetText("co la");
    v.PressKey(forms::vbKeyF5);
    // With CfgUsaConsultaLIKE the pattern also starts with %, and the blank between words becomes
    // % too, so "co la" finds "co" followed anywhere later by "la".
    EXPECT_NE(v.Sql.find(" where v_ma_articulos.Descripcion LIKE '%co%la%'"), std::string::npos) << v.Sql;
    // Without this check an empty list would pass the loop below unnoticed.
    EXPECT_GT(v.ListView1.ListItems().Count(), 0);
    for (const std::string& d : Columna(1)) EXPECT_NE(vb::FindNoCase(d, "co"), std::string::npos) << d;
    v.Hide();
}

TEST_F(ListaTest, TypingJumpsToTheFirstMatchingRow) {
    auto& v = Abre("SELECT IdRubro, Descripcion FROM V_TA_RUBROS");
    v.Show();
    v.CmbSearch(1).SetFocus();
    // Setting the text is enough to move the selection, with no key sent, and the match ignores
    // case.
    v.CmbSearch(1).SetText("lim");
    ASSERT_NE(v.ListView1.SelectedItem(), nullptr);
    EXPECT_EQ(v.ListView1.SelectedItem()->SubItems(1), "LIMPIEZA");
    // Letters typed in the list go to the last search box used.
    v.ListView1.SetFocus();
    // Empties the box so that the letters build up from nothing: P, then PA. The focus is put back
    // on the list before each key, so that the key is sent from the list and not from the box.
    v.CmbSearch(1).SetText("");
    v.ListView1.SetFocus();
    // Fifteen letters after A is P.
    v.PressKey(forms::vbKeyA + 15);
    v.ListView1.SetFocus();
    v.PressKey(forms::vbKeyA);
    EXPECT_EQ(v.CmbSearch(1).Text(), "PA");
    EXPECT_EQ(v.ListView1.SelectedItem()->SubItems(1), "PANADERIA");
    v.ListView1.SetFocus();
    // Backspace pressed in the list also acts on the search box and takes off its last letter.
    v.PressKey(forms::vbKeyBack);
    EXPECT_EQ(v.CmbSearch(1).Text(), "P");
    v.Hide();
}

// Page Down in the search box enters the list at its first row; there Page
// Down and Page Up move a page of the rows the list shows, and Enter answers
// the row reached.
TEST_F(ListaTest, PageDownAndPageUpMoveAPageOfShownRows) {
    // The padding to three digits makes text order equal number order, so ORDER BY Codigo puts
    // code i in row i and the final answer can be worked out from the row reached.
    auto codigo = [](int i) {
        char texto[16];
        std::snprintf(texto, sizeof texto, "%03d", i);
        return std::string(texto);
    };
    std::string filas;
    for (int i = 1; i <= 200; ++i) filas += std::string(filas.empty() ? "" : ",") + "('" + codigo(i) + "','articulo')";
    Main().Execute("CREATE TABLE T_LISTA (Codigo VARCHAR(10), Descripcion VARCHAR(20));"
                   "INSERT INTO T_LISTA VALUES " + filas);
    auto& v = Abre("SELECT Codigo, Descripcion FROM T_LISTA ORDER BY Codigo",
                   [](Lib_FrmCons3& f) { f.CampoDevuelto = "Codigo"; });
    v.Show();
    // The expected positions depend on starting here: from the box, the first Page Down spends
    // itself on entering the list.
    ASSERT_EQ(v.ActiveControl(), &v.CmbSearch(0));
    std::vector<int> actuales;
    for (int k : {forms::vbKeyPageDown, forms::vbKeyPageDown, forms::vbKeyPageDown, forms::vbKeyPageUp}) {
        v.PressKey(k);
        actuales.push_back(v.ListView1.SelectedItem() ? v.ListView1.SelectedItem()->Index() : 0);
    }
    ASSERT_EQ(actuales.size(), 4u);
    // The page size is taken from where the second key lands, so the third and fourth keys are
    // what test it. If the second key reaches row 21, a page is 20 and the rows must be 1, 21, 41,
    // 21.
    const int pagina = actuales[1] - 1;
    EXPECT_GT(pagina, 1);
    EXPECT_EQ(actuales, (std::vector<int>{1, 1 + pagina, 1 + 2 * pagina, 1 + pagina}));
    v.PressKey(forms::vbKeyReturn);
    EXPECT_FALSE(v.Visible());
    EXPECT_EQ(vb::Trim(v.ValorDevuelto), codigo(1 + pagina));
}

TEST_F(ListaTest, AcceptAndCancelAnswers) {
    auto& v = Abre("SELECT IdRubro, Descripcion FROM V_TA_RUBROS", [](Lib_FrmCons3& f) {
        f.CampoDevuelto = "IdRubro";
        f.CmpsDevueltos = std::make_shared<ColeccionTextos>(ColeccionTextos{"Descripcion", "NoHay"});
    });
    // Without a selected row nothing is set.
    v.Show();
    // Accepting with no row leaves Valores as an empty collection, whereas Escape, further down,
    // leaves a null pointer; a caller can tell the two apart.
    v.CmdAceptar.Click();
    EXPECT_FALSE(v.Visible());
    EXPECT_EQ(v.ValorDevuelto, "");
    EXPECT_TRUE(v.Valores->empty());

    v.Show();
    v.ListView1.ClickItem(Fila(2, "BEBIDAS"));
    v.ListView1.SetFocus();
    v.PressKey(forms::vbKeyReturn);
    EXPECT_FALSE(v.Visible());
    EXPECT_EQ(v.ValorDevuelto, "2");
    // CmpsDevueltos asks for two fields and NoHay is not a column of the statement, yet the answer
    // still has two entries, the second repeating BEBIDAS.
    EXPECT_EQ(*v.Valores, (std::vector<std::string>{"BEBIDAS", "BEBIDAS"}));

    v.Show();
    v.PressKey(forms::vbKeyEscape);
    EXPECT_FALSE(v.Visible());
    EXPECT_EQ(v.ValorDevuelto, "");
    EXPECT_EQ(v.Valores, nullptr);
    EXPECT_EQ(v.CmpsDevueltos, nullptr);
}

TEST_F(ListaTest, DefaultMarksMatchWholeItemsAndCheckedRowsAnswer) {
    auto& v = Abre("SELECT IdRubro, Descripcion FROM V_TA_RUBROS", [](Lib_FrmCons3& f) {
        f.CheckBoxes = true;
        f.CampoDevuelto = "IdRubro";
        f.ValoresDefault = "12, 3";
    });
    EXPECT_TRUE(v.ListView1.Checkboxes());
    std::vector<std::string> marcadas;
    for (forms::ListItem& item : v.ListView1.ListItems())
        if (item.Checked()) marcadas.push_back(vb::Trim(item.Text()));
    // The text is split at the comma and the blank dropped, giving 12 and 3. Rows 1 and 2 stay
    // unmarked because 12 is compared whole, not searched for digits.
    EXPECT_EQ(marcadas, std::vector<std::string>{"3"});

    v.Show();
    // The button inverts the marks instead of setting them all: row 3, ticked by default, is the
    // one missing from the answer.
    v.CmdTodos.Click();
    v.CmdAceptar.Click();
    EXPECT_EQ(*v.Valores, (std::vector<std::string>{"1", "2", "4", "5", "6", "7", "8"}));

    // With no column to answer from, the first column answers.
    auto& w = Abre("SELECT Descripcion, IdRubro FROM V_TA_RUBROS", [](Lib_FrmCons3& f) { f.CheckBoxes = true; });
    w.Show();
    Fila(1, "BAZAR").SetChecked(true);
    w.CmdAceptar.Click();
    EXPECT_EQ(*w.Valores, std::vector<std::string>{"BAZAR"});
}

TEST_F(ListaTest, ColumnClicksSortTheListAndDatesOnTheServer) {
    auto& v = Abre("SELECT IdRubro, Descripcion FROM V_TA_RUBROS");
    v.ListView1.ClickColumn(v.ListView1.ColumnHeaders().Item(2));
    // The first click sorts downwards, with PERFUMERIA ahead of BAZAR and BEBIDAS; the following
    // click, on the other column, sorts upwards from 1.
    EXPECT_EQ(Columna(2).front(), "PERFUMERIA");
    v.ListView1.ClickColumn(v.ListView1.ColumnHeaders().Item(1));
    EXPECT_EQ(Columna(1).front(), "1");

    // Inserted out of date order, so that the sequence expected below can only come from sorting.
    Main().Execute("INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES "
                   "('2025-01-03', 'A', 'tercero', 'x'), ('2025-01-01', 'B', 'primero', 'x'), "
                   "('2025-01-02', 'C', 'segundo', 'x')");
    auto& w = Abre("SELECT Descripcion, FechaHora FROM V_MV_FALTANTES");
    const std::string sql = w.Sql;
    w.ListView1.ClickColumn(w.ListView1.ColumnHeaders().Item(2));
    // The date order is asked of the server without leaving a trace in Sql, so later searches
    // start from the same statement. The list's own sorting must be off, or it would rearrange the
    // rows the server has ordered.
    EXPECT_EQ(w.Sql, sql);
    EXPECT_FALSE(w.ListView1.Sorted());
    EXPECT_EQ(Columna(1), (std::vector<std::string>{"primero", "segundo", "tercero"}));
}

TEST_F(ListaTest, QuantitiesReadInTheWorkstationFormat) {
    // With this locale the comma is the decimal sign, so '2,50' reads as two and a half; the
    // previous locale returns when the test ends.
    vb::ScopedLocale coma(vb::Locale::esAR());
    auto& v = Abre("SELECT Descripcion, '2,50' AS [**Cantidad**] FROM V_TA_RUBROS WHERE IdRubro = '   1'",
                   [](Lib_FrmCons3& f) {
                       f.UsaCantidades = true;
                       f.CheckBoxes = true;
                   });
    v.Show();
    forms::ListItem& fila = v.ListView1.ListItems().Item(1);
    v.ListView1.ClickItem(fila);
    v.PressKey(forms::vbKeyInsert);
    // Insert adds one, 2.5 + 1 = 3.5, writes it back with a comma and ticks the row.
    EXPECT_EQ(fila.SubItems(1), "3,5");
    EXPECT_TRUE(fila.Checked());
    for (int i = 0; i < 3; ++i) {
        v.ListView1.SetFocus();
        v.PressKey(forms::vbKeyDelete);
    }
    // Three presses of Delete take 3.5 down to 0.5. One more would go below zero, so the cell is
    // set to the text "0.00", with a point even in this locale, and the tick is removed.
    EXPECT_EQ(fila.SubItems(1), "0,5");
    v.ListView1.SetFocus();
    v.PressKey(forms::vbKeyDelete);
    EXPECT_EQ(fila.SubItems(1), "0.00");
    EXPECT_FALSE(fila.Checked());

    // With 1 as the second argument of PressKey, Insert asks for the amount instead of adding one.
    // The reply is queued first because the prompt is answered during the key press.
    host.InputNext(std::string("7,25"));
    v.ListView1.SetFocus();
    v.PressKey(forms::vbKeyInsert, 1);
    EXPECT_EQ(fila.SubItems(1), "7,25");
    EXPECT_TRUE(fila.Checked());
    host.InputNext(std::string("siete"));
    host.AnswerWhen("no es un número", forms::vbOK);
    v.ListView1.SetFocus();
    v.PressKey(forms::vbKeyInsert, 1);
    // Text that is not a number raises the message and leaves the former amount as it was.
    EXPECT_EQ(fila.SubItems(1), "7,25");
    // Quantities are not handed back.
    v.CmdAceptar.Click();
    EXPECT_TRUE(v.Cantidades->empty());
}

TEST_F(ListaTest, F12ReportsTheSelectedArticleAsAShortage) {
    auto& v = Abre("SELECT TOP 3 Descripcion, IdArticulo FROM V_MA_ARTICULOS ORDER BY IdArticulo");
    v.Show();
    v.ListView1.ClickItem(v.ListView1.ListItems().Item(1));
    const std::string id = vb::Trim(v.ListView1.ListItems().Item(1).SubItems(1));
    // Answering no must leave the table empty; the same key is then repeated with yes.
    host.AnswerNext(forms::vbNo);
    v.PressKey(forms::vbKeyF12);
    EXPECT_EQ(Main().Scalar("SELECT count(*) FROM V_MV_FALTANTES"), "0");
    // Fixes the clock so that the stored time is known; the comparison stops at the minutes, the
    // first 16 characters.
    host.SetNow(vb::DateTime::fromParts(2025, 12, 15, 10, 30, 0));
    host.AnswerNext(forms::vbYes);
    v.PressKey(forms::vbKeyF12);
    auto filas = Main().Query("SELECT FechaHora, IdArticulo, Usuario FROM V_MV_FALTANTES");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0][0].value_or("").substr(0, 16), "2025-12-15 10:30");
    // The id is stored padded with blanks on the left to 25 characters. The subtraction is
    // unsigned, so it needs an id of at most 25.
    EXPECT_EQ(filas[0][1].value_or(""), std::string(25 - id.size(), ' ') + id);
    EXPECT_EQ(filas[0][2].value_or(""), "sa");
    // Message 0 is the question answered with no; message 1 is the one that led to the insert.
    EXPECT_EQ(host.Messages()[1].title, "Atención!");
    EXPECT_NE(host.Messages()[1].prompt.find("como un faltante de stock?"), std::string::npos);
    v.Hide();

    // Outside an article lookup the key goes on untouched.
    auto& w = Abre("SELECT IdRubro, Descripcion FROM V_TA_RUBROS");
    w.Show();
    // The host keeps the earlier messages, so the check compares the count before and after the
    // key.
    const size_t mensajes = host.Messages().size();
    w.PressKey(forms::vbKeyF12);
    EXPECT_EQ(host.Messages().size(), mensajes);
    w.Hide();
}

TEST_F(ListaTest, SavedWidthsApplyToTheirTable) {
    // Each line holds a table name and its widths, each ended by a bar. The name matches in either
    // case, so the first line gives 1000, 2000.5 and 3000, and the last replaces just the first
    // width with 1500.
    std::ofstream(dir / kArchivoAnchos, std::ios::binary)
        << "\"v_ta_rubros\",\"1000|2000.5|3000|\"\r\n\"OTRA\",\"1|1|\"\r\n\"V_TA_RUBROS\",\"1500|\"\r\n";
    auto& v = Abre("SELECT IdRubro, Descripcion, Pesable FROM V_TA_RUBROS");
    // Lines apply in file order; the short last one sets the first column only.
    EXPECT_EQ(v.ListView1.ColumnHeaders().Item(1).Width(), 1500);
    EXPECT_EQ(v.ListView1.ColumnHeaders().Item(2).Width(), 2000.5);
    EXPECT_EQ(v.ListView1.ColumnHeaders().Item(3).Width(), 3000);
    EXPECT_EQ(v.CmbSearch(1).Left(), 1500);

    // The stock view reads the article master's line and keeps its name.
    std::ofstream(dir / kArchivoAnchos, std::ios::binary | std::ios::app) << "\"VT_MA_ARTICULOS\",\"3000|\"\r\n";
    auto& w = Abre("SELECT TOP 2 IdArticulo FROM Stk_ma_articulos");
    EXPECT_EQ(w.Tabla(), "VT_MA_ARTICULOS");
    EXPECT_EQ(w.ListView1.ColumnHeaders().Item(1).Width(), 3000);

    // Saved at unload only when asked.
    w.GrabarCfg = true;
    w.Unload();
    std::vector<std::string> lineas;
    ASSERT_TRUE(LeeLineasAnchos("VT_MA_ARTICULOS", lineas));
    // A single line is expected, so saving must replace the table's previous line and not add
    // another beside it.
    EXPECT_EQ(lineas, std::vector<std::string>{"3000|"});
}

TEST_F(ListaTest, ThumbnailsAndStockColours) {
    Setting("ConsultaArticuloConImagen", "SI", "2");
    Setting("RUTAIMAGENES", "Imagenes");
    // The picture store makes the thumbnails the window reads.
    const fs::path foto = dir / "foto.bmp";
    {
        const unsigned char bmp[58] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0,
                                       1,   0,   0,  0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0,  0, 0, 0, 0, 0, 0, 0,
                                       0,   0,   0,  0, 0, 0, 0,  0, 0, 0, 0, 0, 255, 0};
        std::ofstream(foto, std::ios::binary).write(reinterpret_cast<const char*>(bmp), sizeof bmp);
    }
    std::string carpeta = "Imagenes", guardada;
    ASSERT_TRUE(Rt_ImgThumbs::GenerarMiniaturas(carpeta, foto.string(), "A12", 0, guardada, false));
    ASSERT_TRUE(fs::exists(dir / "Imagenes" / "thumbs2" / "A12.bmp"));
    // The rows cover stock with and without an order point, then above, below and equal to it, a
    // negative point, a blank id and a repeated one. The padded '  A12 ' and the later 'A12' must
    // share one picture.
    Main().Execute(
        "CREATE TABLE T_ARTICULOS (IdArticulo VARCHAR(25), Descripcion VARCHAR(30), PuntoPedido MONEY, Stock MONEY, "
        "RutaImagen VARCHAR(100));"
        "INSERT INTO T_ARTICULOS VALUES ('  A12 ', 'uno', 0, 5, ''), ('A13', 'dos', 0, 0, ''), "
        "('A14', 'tres', 10, 15, ''), ('A15', 'cuatro', 10, 5, ''), ('A16', 'cinco', 10, 10, ''), "
        "('A17', 'seis', -1, 3, ''), ('', 'sin id', 0, 0, ''), ('A12', 'uno otra vez', 0, 5, '')");
    auto& v = Abre("SELECT IdArticulo, Descripcion, PuntoPedido, Stock, RutaImagen FROM T_ARTICULOS",
                   [](Lib_FrmCons3& f) {
                       f.MuestraStock = "si";
                       f.StkNivel1 = vb::Variant(1);
                       f.StkNivel2 = vb::Variant(2);
                       f.StkNivel3 = vb::Variant(3);
                       f.StkNivel4 = vb::Variant(4);
                   });
    EXPECT_TRUE(v.MostrarImagen());
    // Five fields are selected but four become columns.
    EXPECT_EQ(v.ListView1.ColumnHeaders().Count(), 4);
    // The row without an id is not listed; the picture is loaded once.
    ASSERT_EQ(v.ListView1.ListItems().Count(), 7);
    EXPECT_EQ(v.ImageArticulos.Count(), 1);
    EXPECT_EQ(v.ImageArticulos.Item(1).Picture.Path, (dir / "Imagenes" / "thumbs2" / "A12.bmp").string());
    EXPECT_EQ(v.ListView1.ListItems().Item(1).SmallIcon(), "ART_A12");
    EXPECT_EQ(v.ListView1.ListItems().Item(2).SmallIcon(), "");
    // Levels 1 to 4 serve as colours here. Without an order point, stock 5 gives 1 and stock 0
    // gives 4; against a point of 10, stock 15 gives 2, 5 gives 3 and 10 gives 4; a point of -1
    // gives 4.
    const std::vector<forms::Color> colores = {1, 4, 2, 3, 4, 4, 1};
    for (size_t i = 0; i < colores.size(); ++i) {
        forms::ListItem& fila = v.ListView1.ListItems().Item(static_cast<int>(i) + 1);
        EXPECT_EQ(fila.ForeColor(), colores[i]) << fila.Text();
        EXPECT_TRUE(fila.Bold());
        EXPECT_EQ(fila.SubItemForeColor(2), colores[i]);
    }
    // Picture keys are found whatever their case: this one was stored as ART_A12.
    EXPECT_TRUE(v.existeEnImage("art_a12"));
}

TEST_F(ListaTest, EquivalentArticlesPanel) {
    auto& v = Abre("SELECT Descripcion, IdArticulo FROM V_MA_ARTICULOS ORDER BY IdArticulo");
    v.Show();
    // The return type is spelled out because a plain lambda would return a copy of the row, and
    // the click needs the row in the list.
    auto fila = [&](int id) -> forms::ListItem& { return Fila(2, std::to_string(id)); };
    v.ListView1.ClickItem(fila(1012));
    ASSERT_TRUE(v.MSFlexGrid1.Visible());
    // One heading row, two similar articles and the hint row.
    EXPECT_EQ(v.MSFlexGrid1.Rows(), 4);
    std::vector<std::string> ids = {v.MSFlexGrid1.TextMatrix(1, 1), v.MSFlexGrid1.TextMatrix(2, 1)};
    // The order of the similar articles is not part of what is checked.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"1036", "1060"}));
    EXPECT_EQ(v.MSFlexGrid1.TextMatrix(3, 2), "* DOBLE CLIC PARA ELEGIR *");
    EXPECT_EQ(v.MSFlexGrid1.TextMatrix(0, 2), "Descripción ARTICULOS SIMILARES");

    // The hint row answers nothing and the window stays.
    v.MSFlexGrid1_DblClick();
    EXPECT_TRUE(v.Visible());
    // The double click answers from the grid's current row, so the row is set before the handler
    // is called.
    v.MSFlexGrid1.SetRow(1);
    const std::string elegido = v.MSFlexGrid1.TextMatrix(1, 1);
    v.MSFlexGrid1_DblClick();
    EXPECT_FALSE(v.Visible());
    EXPECT_EQ(v.ValorDevuelto, elegido);

    // The window can be shown again after answering. The panel left from the earlier article must
    // disappear for one that has no similar articles.
    v.Show();
    v.ListView1.ClickItem(fila(1001));
    EXPECT_FALSE(v.MSFlexGrid1.Visible());
    v.Hide();
}

TEST_F(ListaTest, ABlankStatementLeavesAnEmptyPlacedWindow) {
    // With nothing but blanks there is no query to run, but Load must still create the collection
    // that callers read.
    auto& v = Abre("  ");
    EXPECT_EQ(v.ListView1.ColumnHeaders().Count(), 0);
    EXPECT_EQ(v.ListView1.ListItems().Count(), 0);
    EXPECT_TRUE(v.Valores && v.Valores->empty());
}

}  // namespace

namespace {

// The buttons that start the suite's programs: a stand-in program in the
// program folder writes the parameter string it was started with.
TEST_F(ListaTest, NewRecordAndConfigureStartTheTablesPrograms) {
    const fs::path salida = dir / "argumentos.txt";
    for (const char* programa : {"MIRLATOS", "PELUMAR"}) {
        const fs::path p = dir / programa;
        // The script writes to a .tmp file and then renames it, so the wait below, which looks for
        // the final name, cannot read a half-written line. The stream is a temporary, closed
        // before the permissions are set and the program is started.
        std::ofstream(p) << "#!/bin/sh\nprintf '%s %s\\n' \"$(basename \"$0\")\" \"$1\" >> '" << salida.string()
                         << ".tmp' && mv '" << salida.string() << ".tmp' '" << salida.string() << "'\n";
        fs::permissions(p, fs::perms::owner_all);
    }
    auto espera = [&] {
        // The window does not wait for the program: wait here for its answer.
        for (int i = 0; i < 6000 && !fs::exists(salida); ++i) usleep(10000);
        std::ifstream in(salida);
        std::string linea;
        std::getline(in, linea);
        // Removed so that the next wait sees a new answer and not this one.
        fs::remove(salida);
        return linea;
    };
    auto& v = Abre("SELECT Razon_Social, Codigo FROM   vt_clientes ");
    // This statement, with several blanks after FROM and no WHERE, yields no table name; the next
    // one does, and the buttons are tried on that window.
    EXPECT_EQ(v.Tabla(), "");
    auto& w = Abre("SELECT Razon_Social, Codigo FROM vt_clientes WHERE Dada_De_Baja = 0");
    EXPECT_EQ(w.Tabla(), "vt_clientes");
    w.CmdNuevo.Click();
    // Read before the second button is clicked, because both programs write to the same file.
    const std::string nuevo = espera();
    // rfind with position 0 tests the start of the line: the program's own name comes first, then
    // its parameter string.
    EXPECT_EQ(nuevo.rfind("MIRLATOS ", 0), 0u) << nuevo;
    EXPECT_NE(nuevo.find("@ParametroAdicional=1;"), std::string::npos) << nuevo;
    w.CmdConfigurar.Click();
    const std::string configurar = espera();
    EXPECT_EQ(configurar.rfind("PELUMAR ", 0), 0u) << configurar;
    // The configuration program receives the table name after an asterisk, where the new record
    // program receives a 1.
    EXPECT_NE(configurar.find("@ParametroAdicional=*vt_clientes;"), std::string::npos) << configurar;
}

}  // namespace
