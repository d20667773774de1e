/*
 * Checks what a window receives at startup: its icon, its skin, its fonts and flat borders, and
 * the texts and widths of its status bar. Icon and skin files are looked for under the program's
 * folder, which the styling tests point at a temporary one, and the user's choices come from an
 * ini file there. The window's name, the program's name and the controls present decide which
 * steps apply. The status bar tests use the services fixture, since filling the bar reads the till
 * from the database and creates it when missing.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "forms/Form.h"
#include "forms/SkinFramework.h"
#include "runtime/Strings.h"
#include "services_fixture.h"
#include "startup/Styling.h"
#include "startup/WorkstationSettings.h"
#include "support/InChild.h"

namespace fs = std::filesystem;

namespace {

using ServicesFixture = services_test::Fixture;

class Ventana : public forms::Form {
public:
    explicit Ventana(std::string nombre = "frmPrueba") : Form(std::move(nombre)) {
        // Two controls carry fonts that the styling has to leave alone: a label of 14 points and a
        // button in Marlett, a font of symbols that would turn into plain letters in another
        // typeface.
        forms::Font grande;
        grande.Size = 14;
        lblGrande.SetFont(grande);
        forms::Font marlett;
        marlett.Name = "Marlett";
        cmdMarlett.SetFont(marlett);
        // The order matters, because the widths are shared out by position. The sixth panel has no
        // key and stays without text.
        for (const char* clave : {"VERSION", "SERVER", "BASEDEDATOS", "USUARIO", "CAJA", "", "MENSAJE"})
            sbStatusBar.Panels().Add(clave);
        sbStatusBar.SetWidth(12000);
    }
    forms::SkinFramework& SkinFramework1 = New<forms::SkinFramework>("SkinFramework1");
    forms::Toolbar& Kelvast1 = New<forms::Toolbar>("Kelvast1");
    forms::Label& lblNormal = New<forms::Label>("lblNormal");
    forms::Label& lblGrande = New<forms::Label>("lblGrande");
    forms::CommandButton& cmdMarlett = New<forms::CommandButton>("cmdMarlett");
    forms::CommandButton& cmdAceptar = New<forms::CommandButton>("cmdAceptar");
    forms::TextBox& txtCampo = New<forms::TextBox>("txtCampo");
    forms::ComboBox& cboTipo = New<forms::ComboBox>("cboTipo");
    forms::ListBox& lstItems = New<forms::ListBox>("lstItems");
    forms::Frame& fraGrupo = New<forms::Frame>("fraGrupo");
    forms::StatusBar& sbStatusBar = New<forms::StatusBar>("sbStatusBar");
};

std::string Ini() { return suite::gUtil().AgregaBarra(suite::App::Path()) + kArchivoIni; }

// Builds the ini section from user, database and setting: user ana, database ostrana and Font give
// ANA_OSTRANAFont. The setting's part keeps its case.
std::string Seccion(const std::string& clave) {
    return vb::UCase(suite::gEquipo().UsuarioEquipo()) + "_" + vb::UCase(gDB().gDBName) + clave;
}

class StylingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The icon, the Styles folder and the ini file are all found from this path, so each test
        // sees only the files it writes.
        suite::App::SetPath(programa.Path().string());
        gDB().gDBName = "ostrana";
    }
    void TearDown() override {
        ResetDatabaseInstances();
        suite::ReleaseSuite();
        suite::App::Reset();
        // The skin and toolbar choices are globals that the styling functions read or set; they
        // would carry over to the next test.
        gFlatToolbars = 0;
        gEstiloSkin = 0;
    }
    testing_support::TempDir programa{"var-styling"};
    forms::ScriptedHost host;
    forms::HostScope use{host};
};

// Changes the process's working folder for one scope. The destructor restores it even when a fatal
// assertion leaves the test early.
class CurrentFolder {
public:
    explicit CurrentFolder(const fs::path& p) : old_(fs::current_path()) { fs::current_path(p); }
    ~CurrentFolder() { fs::current_path(old_); }

private:
    fs::path old_;
};

TEST_F(StylingTest, IconFromTheResourceOrTheCurrentFolderAndToolbarStyle) {
    gFlatToolbars = 1;
    testing_support::TempDir actual;
    std::ofstream(actual / "talvore.ico") << "ico";
    // Declared after the temporary folder, so it is destroyed first and the process has left that
    // folder before it is deleted.
    CurrentFolder enActual(actual.Path());

    Ventana disenada;
    disenada.SetIcon(forms::Picture{"disenado.ico", {}});
    Ventana sinIcono;
    const int eventos = host.DoEventsCount();
    AsignaIconoFormulario(disenada);
    AsignaIconoFormulario(sinIcono);
    // A window designed with its own icon keeps it; only one without an icon gets the file from
    // the current folder.
    EXPECT_EQ(disenada.Icon().Path, "disenado.ico");
    EXPECT_EQ(sinIcono.Icon().Path, (actual / "talvore.ico").string());
    EXPECT_EQ(disenada.Kelvast1.StyleBar(), vb::Variant(1.0));
    // Each call lets the host process events once, so two calls add two.
    EXPECT_EQ(host.DoEventsCount(), eventos + 2);

    // Both icons exist from here on, and the one beside the program wins over talvore.ico in the
    // current folder.
    std::ofstream(programa / kRecursoIcono) << "ico";
    Ventana conRecurso;
    AsignaIconoFormulario(conRecurso);
    EXPECT_EQ(conRecurso.Icon().Path, (programa / kRecursoIcono).string());
    // The bytes judged are the ones drawn: the host never opens the file again.
    EXPECT_EQ(std::string(conRecurso.Icon().Bytes.begin(), conRecurso.Icon().Bytes.end()), "ico");
}

TEST_F(StylingTest, MdiWindowGetsTheIconButNoToolbarStyle) {
    gFlatToolbars = 1;
    std::ofstream(programa / kRecursoIcono) << "ico";
    // The window's name alone makes the difference: this one has the same toolbar, but its style
    // stays unset although flat toolbars are on.
    Ventana mdi("frmMDI");
    AsignaIconoFormulario(mdi);
    EXPECT_FALSE(mdi.Icon().IsEmpty());
    EXPECT_TRUE(mdi.Kelvast1.StyleBar().isEmpty());
}

TEST_F(StylingTest, DefaultsSkinFontsAndFlatControls) {
    Ventana v;
    // The frame is the one control here whose typeface and size are compared as a whole, because
    // it must get a border but no new font.
    const forms::Font marcoAntes = v.fraGrupo.Font();
    AplicaEstiloFormulario(v, true);
    // No setting is stored, so the defaults apply: style 4, which is the iTunes skin, and Segoe UI
    // at 9 points.
    EXPECT_EQ(gEstiloSkin, 4);
    EXPECT_EQ(v.SkinFramework1.SkinPath(), (programa / "Styles/iTunes").string());
    EXPECT_EQ(v.SkinFramework1.IniFileName(), "Normalitunes.ini");
    EXPECT_EQ(v.SkinFramework1.ApplyOptions() & 1, 1);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&v.lblNormal, &v.cmdAceptar, &v.txtCampo,
                                                                      &v.cboTipo, &v.lstItems}) {
        SCOPED_TRACE(c->Name());
        EXPECT_EQ(c->Font().Name, "Segoe UI");
        EXPECT_EQ(c->Font().Size, 9);
    }
    EXPECT_EQ(v.lblGrande.Font().Size, 14);
    // A label with a size of its own keeps its typeface as well, not just the size.
    EXPECT_NE(v.lblGrande.Font().Name, "Segoe UI");
    EXPECT_EQ(v.cmdMarlett.Font().Name, "Marlett");
    EXPECT_EQ(v.fraGrupo.Font(), marcoAntes);
    EXPECT_EQ(v.txtCampo.Appearance(), 0);
    EXPECT_EQ(v.txtCampo.BorderStyle(), 1);
    EXPECT_EQ(v.cmdAceptar.Style(), 1);
    EXPECT_EQ(v.cmdAceptar.Appearance(), 0);
    EXPECT_EQ(v.cboTipo.Property("Appearance"), vb::Variant(int32_t{0}));
    EXPECT_EQ(v.fraGrupo.BorderStyle(), 1);

    Ventana sinAplanar;
    // False leaves borders and buttons as designed, yet the fonts are still applied.
    AplicaEstiloFormulario(sinAplanar, false);
    EXPECT_EQ(sinAplanar.txtCampo.Appearance(), 1);
    EXPECT_EQ(sinAplanar.cmdAceptar.Style(), 0);
    EXPECT_EQ(sinAplanar.txtCampo.Font().Name, "Segoe UI");
}

TEST_F(StylingTest, SettingsOfTheUserAndDatabase) {
    // The blanks around both values are dropped when they are read: the font becomes Tahoma and
    // the size 10.
    suite::gIni().GrabaIni(Ini(), Seccion("Font"), "Font", "  Tahoma ");
    suite::gIni().GrabaIni(Ini(), Seccion("FontSize"), "FontSize", " 10 ");
    // Styles 1 to 4 have skins of their own, and the values 0 and 5 fall back on Office2007. The
    // text 3.6 rounds to 4 and so gives iTunes.
    const struct {
        const char* estilo;
        const char* ruta;
        const char* ini;
    } rows[] = {
        {"1", "Styles/Vista.cjstyles", ""},
        {"2", "Styles/WinXP.Luna.cjstyles", ""},
        {"3", "Styles/WinXP.Royale.cjstyles", ""},
        {"4", "Styles/iTunes", "Normalitunes.ini"},
        {"0", "Styles/Office2007.cjstyles", ""},
        {"5", "Styles/Office2007.cjstyles", ""},
        {"3.6", "Styles/iTunes", "Normalitunes.ini"},  // rounded to a whole number
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.estilo);
        suite::gIni().GrabaIni(Ini(), Seccion("Styles"), "Styles", r.estilo);
        Ventana v;
        AplicaEstiloFormulario(v, true);
        EXPECT_EQ(v.SkinFramework1.SkinPath(), (programa / r.ruta).string());
        EXPECT_EQ(v.SkinFramework1.IniFileName(), r.ini);
        EXPECT_EQ(v.txtCampo.Font().Name, "Tahoma");
        EXPECT_EQ(v.txtCampo.Font().Size, 10);
    }
}

TEST_F(StylingTest, BeforeAnyDatabaseTheSectionHasNoDatabaseName) {
    gDB().gDBName.clear();
    // With no database name the section is just the user, an underscore and the setting, such as
    // ANA_Font.
    suite::gIni().GrabaIni(Ini(), vb::UCase(suite::gEquipo().UsuarioEquipo()) + "_Font", "Font", "Verdana");
    Ventana v;
    AplicaEstiloFormulario(v, true);
    EXPECT_EQ(v.txtCampo.Font().Name, "Verdana");
}

TEST_F(StylingTest, SkinFileBecomesTheWindowsStyleSheet) {
    fs::create_directories(programa / "Styles/iTunes");
    // For this skin the path is a folder and the ini name a file inside it; that file's text goes
    // to the window unchanged.
    std::ofstream(programa / "Styles/iTunes/Normalitunes.ini") << "QLabel { color: navy; }";
    Ventana v;
    AplicaEstiloFormulario(v, true);
    EXPECT_EQ(v.StyleSheet(), "QLabel { color: navy; }");
}

// A skin styles every window: one another account could change, the file or
// a folder on its way, is no skin; nor is a FIFO, which is never opened, so
// no start waits on it. Each case runs in a child that the alarm ends should
// it hang.
TEST_F(StylingTest, ASkinOthersCouldChangeIsNoSkin) {
    const struct {
        const char* caso;
        // Applied with chmod after the folder exists, because the mode given at creation would
        // depend on the umask.
        mode_t styles;
        bool fifo;
    } casos[] = {
        {"Styles anyone writes", 0777, false},
        {"a FIFO in Styles", 0755, true},
        {"a FIFO in a Styles anyone writes", 0777, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Starts each case from nothing. Otherwise the file or FIFO of the case before would still
        // be there and mkfifo would fail on the existing name.
        fs::remove_all(programa / "Styles");
        fs::create_directories(programa / "Styles/iTunes");
        const fs::path hoja = programa / "Styles/iTunes/Normalitunes.ini";
        if (c.fifo) {
            ASSERT_EQ(::mkfifo(hoja.c_str(), 0600), 0);
        } else {
            std::ofstream(hoja) << "QLabel { color: red; }";
        }
        ::chmod((programa / "Styles").c_str(), c.styles);
        const auto hijo = test_support::InChild([] {
            ::alarm(60);
            Ventana v;
            AplicaEstiloFormulario(v, true);
            // The brackets tell an empty style sheet from a child that ended before it could
            // answer, which would give no text at all.
            return "[" + v.StyleSheet() + "]";
        });
        EXPECT_TRUE(hijo.Succeeded()) << "the window waited on the skin";
        EXPECT_EQ(hijo.text, "[]");
    }
    fs::remove_all(programa / "Styles");

    // An icon others can write is taken as missing.
    std::ofstream(programa / kRecursoIcono) << "ico";
    ::chmod((programa / kRecursoIcono).c_str(), 0666);
    Ventana v;
    AsignaIconoFormulario(v);
    // Only the refused path is ruled out; whatever fallback the window gets instead does not
    // matter here.
    EXPECT_NE(v.Icon().Path, (programa / kRecursoIcono).string());
}

TEST_F(StylingTest, ConfigurationProgramAndMdiKeepFontsAndBorders) {
    fs::create_directories(programa / "Styles/iTunes");
    // A skin file is needed to show that the skin still applies while the fonts and borders are
    // left alone.
    std::ofstream(programa / "Styles/iTunes/Normalitunes.ini") << "x";
    // For this program name the window gets its skin but neither fonts nor flat borders.
    suite::App::SetEXEName("pelumar");
    Ventana v;
    AplicaEstiloFormulario(v, true);
    EXPECT_EQ(v.StyleSheet(), "x");
    EXPECT_NE(v.txtCampo.Font().Name, "Segoe UI");
    EXPECT_EQ(v.txtCampo.Appearance(), 1);

    // The usual program name is set again, so the result below can come only from the window's
    // name. Its odd capitals show that case is ignored.
    suite::App::SetEXEName("VARIACIONES");
    Ventana mdi("FRMMdi");
    AplicaEstiloFormulario(mdi, true);
    EXPECT_EQ(mdi.StyleSheet(), "x");
    EXPECT_EQ(mdi.txtCampo.Appearance(), 1);
}

// A window with no skin control, to show that fonts and flat borders do not depend on one.
class SinSkin : public forms::Form {
public:
    SinSkin() : Form("frmSinSkin") {}
    forms::TextBox& txtCampo = New<forms::TextBox>("txtCampo");
};

TEST_F(StylingTest, WindowWithoutSkinControlStillGetsFonts) {
    SinSkin v;
    AplicaEstiloFormulario(v, true);
    EXPECT_EQ(v.StyleSheet(), "");
    EXPECT_EQ(v.txtCampo.Font().Name, "Segoe UI");
    EXPECT_EQ(v.txtCampo.Appearance(), 0);
}

class StatusBarTest : public ::testing::Test {
protected:
    // These numbers are what the version panel must show, as V.1.0.133.
    void SetUp() override { suite::App::SetVersion({1, 0, 133}); }
    ServicesFixture f;
    Ventana v;
    // Looks a panel up by key; the width checks use positions counted from one.
    forms::Panel& Panel(const char* clave) { return v.sbStatusBar.Panels().Item(clave); }
};

TEST_F(StatusBarTest, FirstCallFillsEveryPanelAndCreatesTheTill) {
    gUsuarioLogeado = "ANA";
    // No till is chosen yet, so the call sets gCaja to 1, adds the missing row with the
    // description CAJA 1 and shows both.
    InicializaBarraEstado(v.sbStatusBar, "");
    EXPECT_EQ(Panel("SERVER").Text(), "Srv: LOCAL");
    EXPECT_EQ(Panel("USUARIO").Text(), "Uid: ANA");
    EXPECT_EQ(Panel("BASEDEDATOS").Text(), "Db: OSTRANA");
    EXPECT_EQ(Panel("BASEDEDATOS").ToolTipText(), "Db: OSTRANA");
    EXPECT_EQ(Panel("VERSION").Text(), "V.1.0.133");
    EXPECT_EQ(gCaja, "1");
    EXPECT_EQ(Panel("CAJA").Text(), "1 CAJA 1");
    EXPECT_EQ(Panel("CAJA").ToolTipText(), "1 CAJA 1");
    EXPECT_EQ(Panel("SERVER").ToolTipText(), "Srv: LOCAL");
    // The till code is stored right-aligned in four characters, while gCaja and the panel hold it
    // without blanks.
    EXPECT_EQ(f.Main().Scalar("SELECT Descripcion FROM V_TA_CAJAS WHERE IdCajas = '   1'"), "CAJA 1");
    // The shares add up to one: at 12000 twips the first panel gets 600 and the last 3600.
    const double partes[] = {0.05, 0.15, 0.15, 0.15, 0.10, 0.10, 0.30};
    for (int i = 1; i <= 7; ++i) EXPECT_DOUBLE_EQ(v.sbStatusBar.Panels().Item(i).Width(), 12000 * partes[i - 1]);
    EXPECT_EQ(v.sbStatusBar.Panels().Item(6).Text(), "");
}

TEST_F(StatusBarTest, ExistingTillAndDatabaseLoginAsUser) {
    f.Main().Execute("INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('   3', 'Caja tres')");
    gCaja = "3";
    InicializaBarraEstado(v.sbStatusBar, "hola");
    // Nobody has logged in to the program, so the panel shows the database login instead.
    EXPECT_EQ(Panel("USUARIO").Text(), "Uid: sa");
    EXPECT_EQ(Panel("CAJA").Text(), "3 Caja tres");
    EXPECT_EQ(Panel("MENSAJE").Text(), "hola");
    // The code 3 was matched to the stored '   3', so the till was found and not added again.
    EXPECT_EQ(f.Main().Scalar("SELECT COUNT(*) FROM V_TA_CAJAS"), "1");
}

TEST_F(StatusBarTest, TillCodeWithAQuoteEntersAsALiteral) {
    gCaja = "O'1";
    InicializaBarraEstado(v.sbStatusBar, "");
    // O'1 has three characters, so one blank in front fills the four; the doubled apostrophe
    // stands for a single one in the stored code.
    EXPECT_EQ(f.Main().Scalar("SELECT Descripcion FROM V_TA_CAJAS WHERE IdCajas = ' O''1'"), "CAJA O'1");
    EXPECT_EQ(Panel("CAJA").Text(), "O'1 CAJA O'1");
}

TEST_F(StatusBarTest, LaterCallsOnlyReplaceTheMessage) {
    InicializaBarraEstado(v.sbStatusBar, "uno");
    // The server name and the width change after the first call, and the second must ignore both.
    // The message panel keeps 3600 twips, where a new share-out would give 1800.
    gDB().gServidor = "OTRO";
    v.sbStatusBar.SetWidth(6000);
    InicializaBarraEstado(v.sbStatusBar, "dos");
    EXPECT_EQ(Panel("MENSAJE").Text(), "dos");
    EXPECT_EQ(Panel("SERVER").Text(), "Srv: LOCAL");
    EXPECT_DOUBLE_EQ(Panel("MENSAJE").Width(), 12000 * 0.30);
}

TEST_F(StatusBarTest, BarTooWideForItsWidthGivesZeroWidths) {
    // A VB Integer ends at 32767, which 40000 exceeds. The panels then get zero widths, but their
    // texts are still written.
    v.sbStatusBar.SetWidth(40000);
    InicializaBarraEstado(v.sbStatusBar, "");
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(v.sbStatusBar.Panels().Item(i).Width(), 0);
    EXPECT_EQ(Panel("SERVER").Text(), "Srv: LOCAL");
}

}  // namespace
