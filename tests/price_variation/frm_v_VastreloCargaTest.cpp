// The window after loading, for each list the command line can name, and
// its commands.

#include "vastrelo_fixture.h"

#include "price_variation/VastreloTextos.h"

namespace vastrelo_test {
namespace {

// Opens the window with different command lines, settings and databases, then checks what is
// visible, enabled and selected, and drives its handlers as the toolbar and keyboard would.
// Settings are read while the window loads, so a test changes them before calling Abre. Replies to
// message boxes and scripts for modal dialogs are likewise queued on the host before the action
// that raises them. Three small helpers turn groups of option buttons into a short string or an
// index, which lets a whole layout be compared in one line.
class CargaTest : public Fixture {};

// "1" visible and enabled, "d" visible but disabled, "-" hidden; index 0..8.
std::string Destinos(const frm_v_Vastrelo& v) {
    std::string s;
    for (int i = 0; i <= 8; ++i) s += !v.OptDestino(i).Visible() ? '-' : v.OptDestino(i).Enabled() ? '1' : 'd';
    return s;
}
// Returns the lowest selected index, or -1 when none is selected. Exists is asked first because a
// control array may have gaps in its indexes.
int Elegido(const forms::ControlArray<forms::OptionButton>& opciones) {
    for (int i = 0; i <= 8; ++i)
        if (opciones.Exists(i) && opciones(i).Value()) return i;
    return -1;
}
std::string Modos(const frm_v_Vastrelo& v) {
    std::string s;
    for (int i = 0; i <= 2; ++i) s += v.OptTipoAplic(i).Visible() ? '1' : '-';
    return s;
}

// The part before the bar is the list id, padded on the left to four characters; the part after it
// is the type, kept as typed but compared without regard to case. An id without a type, or a type
// without an id, opens the base list. Policy mode belongs to the base list and markup to sale
// lists, so a "C" list is left with percentage only. An id that is not on file, such as 12, still
// opens, with no name in the title.
TEST_F(CargaTest, OptionsTitleAndListForEachCommandLine) {
    const struct {
        const char* parametro;
        bool retail;
        const char* idLista;
        const char* tipo;
        const char* titulo;
        const char* modos;      // percentage, policy, markup
        // One character per target 0 to 8, as Destinos builds it. "-ddd11111" means that 0 is
        // hidden, 1 to 3 are visible but locked, and 4 to 8 can be chosen.
        const char* destinos;
        // The target selected after loading. It has to be one that can be chosen, so it moves to 1
        // when 0 is hidden or locked, and to 4 on a retail sale list.
        int destino;
    } casos[] = {
        {"", false, "", "", "Variaciones sobre la lista  Base", "11-", "111111111", 0},
        {"7", false, "", "", "Variaciones sobre la lista  Base", "11-", "111111111", 0},
        {"2|V", false, "   2", "V", "Variaciones sobre la lista     2 LISTA MAYORISTA", "1-1", "-11111111", 1},
        {"12|V", false, "  12", "V", "Variaciones sobre la lista    12 ", "1-1", "-11111111", 1},
        {"2|v", false, "   2", "v", "Variaciones sobre la lista     2 LISTA MAYORISTA", "1-1", "-11111111", 1},
        {"10|C", false, "  10", "C", "Variaciones sobre la lista    10 LISTA PROVEEDOR AURORA", "1--", "-11111111", 1},
        {"|V", false, "", "V", "Variaciones sobre la lista  Base", "11-", "111111111", 0},
        {"", true, "", "", "Variaciones sobre la lista  Base", "11-", "d1ddddddd", 1},
        {"1|V", true, "   1", "V", "Variaciones sobre la lista     1 LISTA MINORISTA", "1-1", "-ddd11111", 4},
        {"10|C", true, "  10", "C", "Variaciones sobre la lista    10 LISTA PROVEEDOR AURORA", "1--", "-1ddddddd", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.parametro) + (c.retail ? " retail" : ""));
        // Written on every row, also for "NO", and before Abre, since the window takes its retail
        // mode from it while loading.
        Ajuste("RETAIL", c.retail ? "si" : "NO");
        Ventana& v = Abre(c.parametro);
        EXPECT_EQ(v.mIdLista, c.idLista);
        EXPECT_EQ(v.mTipoLista, c.tipo);
        EXPECT_EQ(v.LblTitulo.Caption(), c.titulo);
        EXPECT_EQ(Modos(v), c.modos);
        EXPECT_EQ(Destinos(v), c.destinos);
        EXPECT_EQ(Elegido(v.OptDestino), c.destino);
        EXPECT_EQ(Elegido(v.OptOrigen), 0);
        EXPECT_TRUE(v.OptTipoAplic(0).Value());
        EXPECT_EQ(v.mRetail, c.retail);
        // The rounding tab: retail rounds class 4 only.
        for (int k = 0; k < 8; ++k) {
            // The boxes count from 0 and the price classes from 1: k below 3 is classes 1 to 3,
            // locked in retail, and k equal to 3 is class 4, the one that comes up ticked.
            const bool retailBloqueada = c.retail && k < 3;
            EXPECT_EQ(v.chkPrecio(k).Enabled(), !retailBloqueada) << k;
            EXPECT_EQ(v.chkPrecio(k).Value(), c.retail && k == 3 ? forms::vbChecked : forms::vbUnchecked) << k;
        }
        // The window goes first and the program state is restarted after it, so that the next row
        // loads from its own command line and setting.
        ventana.reset();
        ReiniciaPrograma();
    }
}

// The demo's retail database lets a person try the retail modes.
TEST_F(CargaTest, TheRetailDemoDatabaseOpensAsARetailInstallation) {
    // No RETAIL setting is written here; the mode has to come from the database that is opened.
    Ventana& v = Abre("1|V", testing_support::kDemoRetailDatabase);
    EXPECT_TRUE(v.mRetail);
    EXPECT_EQ(Destinos(v), "-ddd11111");
    EXPECT_TRUE(v.OptDestino(4).Value());
    EXPECT_EQ(v.chkPrecio(3).Value(), forms::vbChecked);
}

// Covers the values used when a setting is absent. Without NOM_PCLASE3 the class is called "Precio
// Nº 3", and that name must reach the origin options and the rounding boxes as well as the field.
TEST_F(CargaTest, ClassNamesDecimalsStepAndSaleLists) {
    SinAjuste("NOM_PCLASE3");
    SinAjuste("RedondeoDecimalesArticulos");
    // Blanks are stored around both the id and the name, so the checks on the third row show that
    // the two are trimmed.
    Main().Execute("INSERT INTO V_MA_PRECIOSCAB (IdLista, TipoLista, Nombre) VALUES ('   7', 'V', ' OFERTAS ')");
    Ventana& v = Abre();
    EXPECT_EQ(v.Caption(), "Variaciones de Precios");
    EXPECT_EQ(v.SSTab1.Tab(), 0);
    EXPECT_EQ(v.Label7.Caption(), vastrelo::kAvisoBackup);
    EXPECT_EQ(v.mNombreClase1, "Lista");
    EXPECT_EQ(v.mNombreClase3, "Precio Nº 3");
    EXPECT_EQ(v.mNombreClase8, "Precio Nº 8");
    EXPECT_EQ(v.OptOrigen(3).Caption(), "Precio Nº 3");
    EXPECT_EQ(v.OptDestino(1).Caption(), "Lista");
    // Box 2 is class 3: this array starts at 0, while the origin and target options carry the
    // class number itself.
    EXPECT_EQ(v.chkPrecio(2).Caption(), "Precio Nº 3");
    EXPECT_EQ(v.TxtRedondeo.Text(), "2");
    EXPECT_EQ(v.txtRedDecimal.Text(), "2");
    EXPECT_EQ(v.txtLimiteRedondeo.Text(), " ");
    EXPECT_FALSE(v.OptTipoAplic(2).Visible());
    EXPECT_FALSE(v.txtPolitica.Visible());
    EXPECT_FALSE(v.PicMsg.Visible());
    // The sale lists only, trimmed, keyed "@" + id.
    ASSERT_EQ(v.ListView1.ListItems().Count(), 3);
    EXPECT_EQ(v.ListView1.ColumnHeaders().Item(1).Text(), "LISTA ");
    EXPECT_TRUE(v.ListView1.Checkboxes());
    EXPECT_EQ(v.ListView1.ListItems().Item(1).Key(), "@1");
    EXPECT_EQ(v.ListView1.ListItems().Item(1).SubItems(1), "LISTA MINORISTA");
    EXPECT_EQ(v.ListView1.ListItems().Item(3).Text(), "7");
    EXPECT_EQ(v.ListView1.ListItems().Item(3).SubItems(1), "OFERTAS");
    // The optional toolbar buttons are off; save and close stay.
    for (const char* clave : {"NUEVO", "BORRAR", "CONSULTAR", "PLANILLA", "REPORTE", "CANCELAR"})
        EXPECT_FALSE(v.Kelvast1.IsAvailable(clave)) << clave;
    EXPECT_TRUE(v.Kelvast1.IsAvailable("GRABAR"));
    EXPECT_TRUE(v.Kelvast1.IsAvailable("CERRAR"));
}

// Markup always starts from the configured sale class, so choosing it selects that target, puts
// the origin back to 0 and locks both frames.
TEST_F(CargaTest, ModesShowTheirFieldsAndMarkupSelectsTheSaleClass) {
    Ajuste("ClasePrecioVenta", "4");
    Ventana& v = Abre("2|V");
    // Moves the origin off 0 first; otherwise the check that markup resets it would pass without
    // any reset.
    v.OptOrigen(2).SetValue(true);
    v.OptTipoAplic(2).Click();
    EXPECT_EQ(v.Label1(0).Caption(), "Puntos a Aplicar");
    EXPECT_FALSE(v.Frame1(0).Enabled());
    EXPECT_FALSE(v.Frame1(1).Enabled());
    EXPECT_TRUE(v.OptDestino(4).Value());
    EXPECT_TRUE(v.OptOrigen(0).Value());
    v.OptTipoAplic(1).SetValue(true);  // hidden on a list; set from code it still raises its Click
    EXPECT_FALSE(v.TxtFields.Visible());
    EXPECT_TRUE(v.txtPolitica.Visible());
    EXPECT_TRUE(v.lblDescPolitica.Visible());
    v.OptTipoAplic(0).Click();
    EXPECT_EQ(v.Label1(0).Caption(), "Porcentaje a Aplicar");
    EXPECT_TRUE(v.TxtFields.Visible());
    EXPECT_FALSE(v.txtPolitica.Visible());
    EXPECT_TRUE(v.Frame1(0).Enabled());
    // Going back to percentage unlocks the frames but does not restore the earlier target: 4 stays
    // selected.
    EXPECT_TRUE(v.OptDestino(4).Value());
}

// Return in either box looks the code up. A code that is found shows its description; one that is
// not raises a message and leaves "...", and the rubro box keeps the text that was typed.
TEST_F(CargaTest, PolicyAndRubroFieldsLookUpTheirDescriptions) {
    host.AnswerWhen(vastrelo::kPoliticaNoExiste, forms::vbOK);
    host.AnswerWhen(vastrelo::kRubroNoExiste, forms::vbOK);
    Ventana& v = Abre();
    v.OptTipoAplic(1).Click();
    v.txtPolitica.SetText("2");
    // The key handlers take the key code by reference, so it has to be a variable and not a
    // constant.
    int enter = forms::vbKeyReturn;
    v.txtPolitica_KeyDown(enter, 0);
    EXPECT_EQ(v.lblDescPolitica.Caption(), "POLITICA MAYORISTA");
    v.txtPolitica.SetText("99");
    v.txtPolitica_KeyDown(enter, 0);
    EXPECT_EQ(v.lblDescPolitica.Caption(), "...");

    v.txtRubro.SetText("5");
    v.txtRubro_KeyDown(enter, 0);
    EXPECT_NE(v.lblRubro.Caption(), "...");
    v.txtRubro.SetText("77");
    v.txtRubro_KeyDown(enter, 0);
    EXPECT_EQ(v.lblRubro.Caption(), "...");
    EXPECT_EQ(v.txtRubro.Text(), "77");
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{vastrelo::kPoliticaNoExiste, vastrelo::kRubroNoExiste}));
    // The rubro field switches the lookup button on for good.
    v.txtRubro_GotFocus();
    EXPECT_TRUE(v.Kelvast1.IsAvailable("CONSULTAR"));
}

// A description shows the code its box held when it was checked: once the
// box changes it shows "..." until the code is checked again.
TEST_F(CargaTest, ADescriptionGoesBackToDotsWhenItsBoxChanges) {
    Ventana& v = Abre();
    v.OptTipoAplic(1).Click();
    // Ties a box to its label and its key handler, so both fields go through the same sequence.
    struct Caso {
        forms::TextBox& caja;
        forms::Label& rotulo;
        void (frm_v_Vastrelo::*comprueba)(int&, int);
        std::string descripcion;
    };
    for (const Caso& c : {Caso{v.txtPolitica, v.lblDescPolitica, &frm_v_Vastrelo::txtPolitica_KeyDown,
                               "POLITICA MAYORISTA"},
                          Caso{v.txtRubro, v.lblRubro, &frm_v_Vastrelo::txtRubro_KeyDown, "BEBIDAS"}}) {
        SCOPED_TRACE(c.caja.Name());
        int enter = forms::vbKeyReturn;
        c.caja.SetText("2");
        (v.*c.comprueba)(enter, 0);
        EXPECT_EQ(c.rotulo.Caption(), c.descripcion);
        c.caja.SetText("");
        EXPECT_EQ(c.rotulo.Caption(), "...");
        // Typing the same code again is not enough; the description returns only after Return
        // checks it.
        c.caja.SetText("2");
        EXPECT_EQ(c.rotulo.Caption(), "...");
        (v.*c.comprueba)(enter, 0);
        EXPECT_EQ(c.rotulo.Caption(), c.descripcion);
        // One more character makes it a different code, so the description of "2" may not stay
        // beside it.
        c.caja.SetText("27");
        EXPECT_EQ(c.rotulo.Caption(), "...");
    }
    // No message was shown: editing a box only clears its label, and "27", never confirmed, is not
    // looked up.
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
}

// "CONSULTAR" (and F5 in the field) opens the rubro lookup; the chosen rubro
// is checked and described, a cancelled lookup leaves the field as it was.
TEST_F(CargaTest, TheRubroLookupFillsTheField) {
    // The two scripts are used in the order they are queued: the first lookup picks a row and
    // accepts, the second cancels.
    host.OnModalOnce("Lib_FrmCons3", [](forms::Form& f) {
        auto& lista = dynamic_cast<forms::ListView&>(*f.FindControl("ListView1"));
        // List items count from 1, so picking the second needs at least two rows.
        ASSERT_GT(lista.ListItems().Count(), 1);
        lista.ClickItem(lista.ListItems().Item(2));
        dynamic_cast<forms::CommandButton&>(*f.FindControl("CmdAceptar")).Click();
    });
    host.OnModalOnce("Lib_FrmCons3", [](forms::Form& f) {
        dynamic_cast<forms::CommandButton&>(*f.FindControl("CmdCancelar")).Click();
    });
    Ventana& v = Abre();
    v.SSTab1.SetTab(1);
    // Focus on the rubro field is what switches the lookup button on, so it comes before the
    // button is pressed.
    v.txtRubro_GotFocus();
    std::string consultar = "CONSULTAR";
    v.Kelvast1_BotonPulsado(consultar);
    const std::string elegido = v.txtRubro.Text();
    EXPECT_FALSE(elegido.empty());
    // The stored ids may carry padding while the box holds the trimmed code, hence the trim in the
    // query.
    EXPECT_EQ(v.lblRubro.Caption(),
              Scalar("SELECT Descripcion FROM V_TA_RUBROS WHERE trim(IdRubro) = '" + elegido + "'"));
    int f5 = forms::vbKeyF5;
    v.txtRubro_KeyDown(f5, 0);
    EXPECT_EQ(v.txtRubro.Text(), elegido);
    // An unchanged box would look the same if F5 did nothing; the count proves that the second
    // lookup really opened.
    EXPECT_EQ(host.ModalShows().size(), 2u);
}

TEST_F(CargaTest, CloseKeyEndsTheProgramAndUnknownKeysDoNothing) {
    Ventana& v = Abre();
    std::string otra = "REPORTE";
    v.Kelvast1_BotonPulsado(otra);
    EXPECT_TRUE(v.IsLoaded());
    // Lower case on purpose: toolbar keys are matched without regard to case.
    std::string cerrar = "cerrar";
    v.Kelvast1_BotonPulsado(cerrar);
    EXPECT_FALSE(v.IsLoaded());
    // The exit time is in the access log.
    EXPECT_NE(Scalar("SELECT Egreso FROM Control_Acceso"), "");
}

}  // namespace
}  // namespace vastrelo_test
