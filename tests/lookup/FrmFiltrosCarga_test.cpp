/*
 * Drives the filter dialog as an operator would and checks the WHERE text it leaves for its
 * caller, along with what the lookups write into the fields. A test sets the dialog's options,
 * registers a handler for the modal window and calls Show; the members are read after Show
 * returns, since the dialog object outlives its window. Lookups opened from the dialog have their
 * own handlers, registered inside the dialog's handler just before the key or click that opens
 * them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lookup/FrmFiltrosCarga.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "lookup_fixture.h"
#include "runtime/Strings.h"

namespace {

using lookup_test::Fixture;

// The tests fill this by position, so the order of the members matters: {"", "3", "", "12"} means
// brand 3 and rubro 12. Members left out are empty.
struct Campos {
    std::string familias, marcas, proveedores, rubros, articulos, especial;
};

class FiltrosTest : public Fixture {
protected:
    // Shows a new dialog, fills the fields as the operator would and
    // presses the button; returns the dialog for reading.
    std::unique_ptr<FrmFiltrosCarga> Acepta(const Campos& c, const std::function<void(FrmFiltrosCarga&)>& antes = {},
                                            const std::string& boton = "CmdAceptar") {
        auto dlg = std::make_unique<FrmFiltrosCarga>();
        // Options such as FiltroArticulos are set before the window is shown, as a calling program
        // would do.
        if (antes) antes(*dlg);
        // Capturing by reference works because Show below runs the handler before it returns,
        // while the parameters and the dialog still exist.
        host.OnModalOnce("FrmFiltrosCarga", [&](forms::Form& f) {
            auto& d = dynamic_cast<FrmFiltrosCarga&>(f);
            d.Campo("Familias").SetText(c.familias);
            d.Campo("Marcas").SetText(c.marcas);
            d.Campo("Proveedores").SetText(c.proveedores);
            d.Campo("Rubros").SetText(c.rubros);
            // The text is set even when the field is hidden; one case relies on this to show that
            // a hidden articles field adds nothing to the condition.
            d.Campo("Articulos").SetText(c.articulos);
            d.Campo("Especial").SetText(c.especial);
            if (boton == "CmdAceptar") d.CmdAceptar.Click();
            if (boton == "cmdFiltrosFlias") d.cmdFiltrosFlias.Click();
            if (boton == "cmdCancelar") d.cmdCancelar.Click();
        });
        dlg->Show(forms::vbModal);
        return dlg;
    }
};

TEST_F(FiltrosTest, AcceptBuildsTheConditionFromTheFilledFields) {
    struct Caso {
        const char* nombre;
        Campos campos;
        bool articulos;
        bool sinComodato;
        std::string where;
    };
    // A clause brings its own blanks at both ends, and the first opens with "where", the later
    // ones with "and"; that is why two blanks stand between clauses. Codes are quoted one by one,
    // so "01, 02" gives ('01','02').
    const Caso casos[] = {
        {"nothing", {}, true, false, ""},
        {"families lose their blanks", {"01, 02"}, true, false, " where idfamilia in ('01','02') "},
        {"brands and rubros", {"", "3", "", "12"}, true, false,
         " where ltrim(IdTipo) in ('3')  and ltrim(IdRubro) in ('12') "},
        {"every field", {"01", "3", "A1", "2", "1001"}, true, false,
         " where idfamilia in ('01')  and ltrim(IdTipo) in ('3')  and CUENTAPROVEEDOR in ('A1')  and "
         "ltrim(IdRubro) in ('2')  and ltrim(IdArticulo) in ('1001') "},
        {"articles ignored while hidden", {"", "", "", "", "1001"}, false, false, ""},
        {"a quote stays inside its literal", {"", "", "O'Hara"}, true, false, " where CUENTAPROVEEDOR in ('O''Hara') "},
        {"loan clause alone is closed in itself", {}, true, true, " where (EnComodato = 0 or EnComodato is null) "},
        {"loan clause after another", {"", "", "", "2"}, true, true,
         " where ltrim(IdRubro) in ('2')  and (EnComodato = 0 or EnComodato is null) "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto dlg = Acepta(c.campos, [&](FrmFiltrosCarga& d) {
            d.FiltroArticulos = c.articulos;
            d.SinComodato = c.sinComodato;
        });
        EXPECT_EQ(dlg->Where, c.where);
        EXPECT_FALSE(dlg->Cancelar);
        EXPECT_FALSE(dlg->FiltrosFamilias);
        EXPECT_EQ(dlg->Campo("Articulos").Visible(), c.articulos);
    }
    auto dlg = Acepta({"01, 02"});
    // The blanks are removed from the field itself and not only from the condition.
    EXPECT_EQ(dlg->Campo("Familias").Text(), "01,02");
}

TEST_F(FiltrosTest, TheConditionSelectsTheRightArticles) {
    // AND binds tighter than OR. Without its brackets the loan clause would split what is joined
    // to it: the text before would go with EnComodato = 0 and the text after with the null test.
    auto dlg = Acepta({"", "", "", "2"}, [](FrmFiltrosCarga& d) { d.SinComodato = true; });
    // A caller joins its own condition; the loan clause must not swallow it.
    const std::string todas = Main().Scalar("SELECT count(*) FROM V_MA_ARTICULOS WHERE ltrim(IdRubro) = '2'");
    // The dialog's clause compares the trimmed rubro and the caller's the padded one, '   2'; both
    // name the same rubro. The counts agree only while the fixture has no article of that rubro on
    // loan.
    const std::string conFiltro = Main().Scalar("SELECT count(*) FROM V_MA_ARTICULOS " + dlg->Where +
                                                " and IdRubro = '   2'");
    EXPECT_EQ(conFiltro, todas);
    // Two counts of zero would also be equal, so the rubro must have articles for the comparison
    // to mean anything.
    EXPECT_NE(todas, "0");
}

TEST_F(FiltrosTest, CancelAndTheFamilyProposal) {
    auto cancelado = Acepta({"01"}, [](FrmFiltrosCarga& d) { d.FiltrosFamilias = true; }, "cmdCancelar");
    EXPECT_TRUE(cancelado->Cancelar);
    EXPECT_EQ(cancelado->Where, "");
    // The flag works both ways: set beforehand it offers the family button, and afterwards it
    // tells whether that button closed the dialog. Cancelling therefore has to clear it, and the
    // condition stays empty although the field keeps its 01.
    EXPECT_FALSE(cancelado->FiltrosFamilias);
    EXPECT_EQ(cancelado->Campo("Familias").Text(), "01");

    auto propuesta = Acepta({"01"}, [](FrmFiltrosCarga& d) { d.FiltrosFamilias = true; }, "cmdFiltrosFlias");
    EXPECT_TRUE(propuesta->FiltrosFamilias);
    EXPECT_TRUE(propuesta->cmdFiltrosFlias.Visible());
    // The family button builds the same condition as accepting would, so the caller needs only the
    // flag to tell them apart.
    EXPECT_EQ(propuesta->Where, " where idfamilia in ('01') ");
}

TEST_F(FiltrosTest, SpecialListTakesNumbersOnlyAndJoinsTheFamilies) {
    auto dlg = Acepta({"01", "", "", "", "", " 12, 7"}, [](FrmFiltrosCarga& d) {
        d.FiltroEspecial = true;
        d.EspecialName = "IdFormPedido";
    });
    // The special list goes first, on the column given in EspecialName, and its numbers are not
    // quoted: " 12, 7" becomes (12,7).
    EXPECT_EQ(dlg->Where, " where IdFormPedido in (12,7)  and idfamilia in ('01') ");

    // Anything but numbers is refused and the dialog stays open.
    auto mal = std::make_unique<FrmFiltrosCarga>();
    mal->FiltroEspecial = true;
    mal->EspecialName = "IdFormPedido";
    host.AnswerWhen("solamente números", forms::vbOK);
    bool abierta = false;
    host.OnModalOnce("FrmFiltrosCarga", [&](forms::Form& f) {
        auto& d = dynamic_cast<FrmFiltrosCarga&>(f);
        // Placed unquoted between the brackets of the IN list, this text would close it and add a
        // condition that is true for any row, which is why only numbers are accepted.
        d.Campo("Especial").SetText("1) or (1=1");
        d.CmdAceptar.Click();
        // Read inside the handler, before the cancel below hides the dialog; after Show returns it
        // would be false in either case.
        abierta = d.Visible();
        d.cmdCancelar.Click();
    });
    mal->Show(forms::vbModal);
    EXPECT_TRUE(abierta);
    EXPECT_EQ(host.Prompts().back(), FrmFiltrosCarga::kMensajeEspecialNumerico);
}

TEST_F(FiltrosTest, ListLookupsFillTheFieldWithTheChosenCodes) {
    auto dlg = std::make_unique<FrmFiltrosCarga>();
    dlg->FiltroArticulos = true;
    std::string sqlArticulos;
    host.OnModalOnce("FrmFiltrosCarga", [&](forms::Form& f) {
        auto& d = dynamic_cast<FrmFiltrosCarga&>(f);
        // Rubros: check ALMACEN and LIMPIEZA.
        host.OnModalOnce("Lib_FrmCons3", [](forms::Form& w) {
            auto& v = dynamic_cast<Lib_FrmCons3&>(w);
            for (forms::ListItem& item : v.ListView1.ListItems()) {
                const std::string d = item.ColumnText(v.IndiceColumna("Descripcion"));
                if (d == "ALMACEN" || d == "LIMPIEZA") item.SetChecked(true);
            }
            v.CmdAceptar.Click();
        });
        // F5 looks up the field that has the focus, so the focus is placed first.
        d.Campo("Rubros").SetFocus();
        d.PressKey(forms::vbKeyF5);
        // The codes of the ticked rows are joined by commas without padding, ready to be read as a
        // list when the dialog is accepted.
        EXPECT_EQ(d.Campo("Rubros").Text(), "1,3");
        // The focus went on, as after Enter.
        EXPECT_FALSE(d.Campo("Rubros").HasFocus());

        // A cancelled lookup keeps the text.
        host.OnModalOnce("Lib_FrmCons3", [](forms::Form& w) { dynamic_cast<Lib_FrmCons3&>(w).CmdCancelar.Click(); });
        // The lookup before moved the focus on, so it has to come back to Rubros for the button to
        // serve this field.
        d.Campo("Rubros").SetFocus();
        d.CmdConsultar.Click();
        EXPECT_EQ(d.Campo("Rubros").Text(), "1,3");

        // The articles list follows the rubros chosen so far.
        host.OnModalOnce("Lib_FrmCons3", [&](forms::Form& w) {
            auto& v = dynamic_cast<Lib_FrmCons3&>(w);
            sqlArticulos = v.Sql;
            v.ListView1.ListItems().Item(1).SetChecked(true);
            v.CmdAceptar.Click();
        });
        d.Campo("Articulos").SetFocus();
        d.PressKey(forms::vbKeyF5);
        EXPECT_FALSE(d.Campo("Articulos").Text().empty());

        // Accepted with nothing chosen: the field is emptied.
        host.OnModalOnce("Lib_FrmCons3", [](forms::Form& w) { dynamic_cast<Lib_FrmCons3&>(w).CmdAceptar.Click(); });
        // A value is typed first so that emptying can be seen: accepting with no ticks clears the
        // field, whereas the cancel above kept it.
        d.Campo("Marcas").SetText("9");
        d.Campo("Marcas").SetFocus();
        d.PressKey(forms::vbKeyF5);
        EXPECT_EQ(d.Campo("Marcas").Text(), "");
        d.cmdCancelar.Click();
    });
    dlg->Show(forms::vbModal);
    // The rubros field held "1,3" when the articles were looked up, and those codes reach the
    // list's statement quoted one by one.
    EXPECT_NE(sqlArticulos.find("ltrim(IdRubro) in ('1','3')"), std::string::npos) << sqlArticulos;
    EXPECT_NE(sqlArticulos.find("VT_MA_ARTICULOS"), std::string::npos) << sqlArticulos;
}

TEST_F(FiltrosTest, FamiliesAreChosenInTheTreeWithTheirBranches) {
    auto dlg = std::make_unique<FrmFiltrosCarga>();
    host.OnModalOnce("FrmFiltrosCarga", [&](forms::Form& f) {
        auto& d = dynamic_cast<FrmFiltrosCarga&>(f);
        host.OnModalOnce("Lib_FrmCons3Tree", [](forms::Form& w) {
            auto& t = dynamic_cast<Lib_FrmCons3Tree&>(w);
            // Node keys are the letter A followed by the family code. Ticking 02 brings its
            // branches 0201 and 0202 into the answer as well.
            t.TreeV.CheckNode(t.TreeV.Nodes().Item("A02"), true);
            t.CmdAceptar.Click();
        });
        d.Campo("Familias").SetFocus();
        d.PressKey(forms::vbKeyF5);
        EXPECT_EQ(d.Campo("Familias").Text(), "02,0201,0202");
        d.CmdAceptar.Click();
    });
    dlg->Show(forms::vbModal);
    EXPECT_EQ(dlg->Where, " where idfamilia in ('02','0201','0202') ");
}

TEST_F(FiltrosTest, TheClerkFiltersWithTheKeyboardAlone) {
    // No mouse: the lookups open in their search box, the arrows reach the
    // rows, Space ticks them and Enter accepts. Any message box would fail.
    auto dlg = std::make_unique<FrmFiltrosCarga>();
    std::string proveedor;
    host.OnModalOnce("FrmFiltrosCarga", [&](forms::Form& f) {
        auto& d = dynamic_cast<FrmFiltrosCarga&>(f);
        // An ASSERT that fails in a handler leaves only that handler, and the test goes on after
        // Show.
        ASSERT_EQ(d.ActiveControl(), &d.Campo("Familias"));
        host.OnModalOnce("Lib_FrmCons3Tree", [](forms::Form& w) {
            auto& t = dynamic_cast<Lib_FrmCons3Tree&>(w);
            ASSERT_EQ(t.ActiveControl(), &t.CmbSearch(0));
            t.PressKey(forms::vbKeyDown);  // to the tree, at its root
            ASSERT_EQ(t.ActiveControl(), &t.TreeV);
            // The root has the selection at first, so one press reaches 01 and the second 02.
            for (int i = 0; i < 2; ++i) t.PressKey(forms::vbKeyDown);  // 01, 02
            t.PressKey(forms::vbKeySpace);
            t.PressKey(forms::vbKeyReturn);
        });
        d.PressKey(forms::vbKeyF5);
        EXPECT_EQ(d.Campo("Familias").Text(), "02,0201,0202");
        // Choosing the families moved the focus to the next field; one Tab from here passes over
        // Marcas to Proveedores.
        ASSERT_EQ(d.ActiveControl(), &d.Campo("Marcas"));

        host.OnModalOnce("Lib_FrmCons3", [&](forms::Form& w) {
            auto& v = dynamic_cast<Lib_FrmCons3&>(w);
            ASSERT_EQ(v.ActiveControl(), &v.CmbSearch(0));
            v.PressKey(forms::vbKeyDown);  // to the list, at its first row
            ASSERT_EQ(v.ActiveControl(), &v.ListView1);
            // The row is checked before it is dereferenced on the next line.
            ASSERT_NE(v.ListView1.SelectedItem(), nullptr);
            // The first row depends on the list's order, so its code is noted here and compared
            // later instead of being written into the test.
            proveedor = vb::Trim(v.ListView1.SelectedItem()->ColumnText(v.IndiceColumna("CODIGO")));
            v.PressKey(forms::vbKeySpace);
            v.PressKey(forms::vbKeyReturn);
        });
        d.PressKey(forms::vbKeyTab);
        d.PressKey(forms::vbKeyF5);
        EXPECT_EQ(d.Campo("Proveedores").Text(), proveedor);
        while (d.ActiveControl() != &d.CmdAceptar) d.PressKey(forms::vbKeyTab);
        d.PressKey(forms::vbKeyReturn);
    });
    dlg->Show(forms::vbModal);
    // An empty code would mean that the supplier handler did not get as far as reading its row,
    // and the condition below would then be compared with a wrong text.
    ASSERT_FALSE(proveedor.empty());
    EXPECT_EQ(dlg->Where, " where idfamilia in ('02','0201','0202')  and CUENTAPROVEEDOR in ('" + proveedor + "') ");
    // The order of the windows also shows that Marcas was passed without opening a lookup.
    EXPECT_EQ(host.ModalShows(), (std::vector<std::string>{"FrmFiltrosCarga", "Lib_FrmCons3Tree", "Lib_FrmCons3"}));
}

TEST_F(FiltrosTest, F5OnAFieldWithoutALookupDoesNothing) {
    auto dlg = std::make_unique<FrmFiltrosCarga>();
    // Turns the special field on, so that the F5 is pressed in a field that is in use.
    dlg->FiltroEspecial = true;
    host.OnModalOnce("FrmFiltrosCarga", [&](forms::Form& f) {
        auto& d = dynamic_cast<FrmFiltrosCarga&>(f);
        d.Campo("Especial").SetFocus();
        d.PressKey(forms::vbKeyF5);
        d.cmdCancelar.Click();
    });
    dlg->Show(forms::vbModal);
    // The dialog is the only window on record, so the key opened nothing.
    EXPECT_EQ(host.ModalShows(), std::vector<std::string>{"FrmFiltrosCarga"});
}

}  // namespace
