/*
 * Checks the form helpers behind gControles and gUtil on a small form built in code: finding a
 * field by its column, moving the focus with Enter, filtering typed keys, clearing, selecting and
 * centring. The form's constructor sets the column bindings, tags and tab positions that the tests
 * then address by index, so a change there shifts the expected results. The key helpers take the
 * key by reference and set it to 0 to swallow it, so a test reads the key back after the call.
 */
#include <gtest/gtest.h>

#include "forms/Form.h"
#include "forms/ScriptedHost.h"
#include "runtime/Codepage.h"
#include "runtime/Locale.h"
#include "suite/Suite.h"

namespace suite {
namespace {

class FrmPrueba : public forms::Form {
public:
    FrmPrueba() : forms::Form("FrmPrueba") {
        const char* bound[] = {"IdArticulo", "Descripcion", "Costo", "FechaAlta"};
        // The array can be filled here because the member initializers below run before the
        // constructor body.
        for (int i = 0; i < 4; ++i) {
            auto& t = TxtFields.Add(i);
            t.SetDataField(bound[i]);
            t.SetTabIndex(i);
        }
        // The tag selects the key filter: FiltraTecla treats box 2 as a number and box 3 as a
        // date. Boxes 0 and 1 have no tag, and box 1 serves as the plain text case.
        TxtFields(2).SetTag("Numero");
        TxtFields(3).SetTag("FECHA");
        chkMantener.SetTabIndex(4);
        cmdGrabar.SetTabIndex(5);
    }
    forms::ControlArray<forms::TextBox>& TxtFields = NewArray<forms::TextBox>("TxtFields");
    forms::CheckBox& chkMantener = New<forms::CheckBox>("chkMantener");
    forms::CommandButton& cmdGrabar = New<forms::CommandButton>("cmdGrabar");
};

class SuiteFormulariosTest : public ::testing::Test {
protected:
    void TearDown() override { ReleaseSuite(); }
    forms::ScriptedHost host;
    forms::HostScope use{host};
    // Comes last so that the form is built after the host is in place and destroyed before it
    // goes.
    FrmPrueba frm;
};

TEST_F(SuiteFormulariosTest, IndiceCampoFindsTheBoundMemberWithoutRegardToCase) {
    // The lookup ignores case and surrounding blanks, and gives -1 for a name that no box is bound
    // to as well as for an empty one.
    const struct { const char* column; int index; } rows[] = {
        {"IdArticulo", 0}, {"IDARTICULO", 0}, {"descripcion", 1}, {" costo ", 2}, {"Precio", -1}, {"", -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.column);
        EXPECT_EQ(gControles().IndiceCampo(r.column, frm.TxtFields), r.index);
    }
}

TEST_F(SuiteFormulariosTest, AcceptKeyIsEnter) {
    EXPECT_TRUE(gControles().EsTeclaAceptar(forms::vbKeyReturn));
    EXPECT_FALSE(gControles().EsTeclaAceptar(forms::vbKeyTab));
    EXPECT_FALSE(gControles().EsTeclaAceptar(forms::vbKeyF5));
}

TEST_F(SuiteFormulariosTest, PasaAlSiguienteFollowsTabOrderSkippingWhatCannotTakeFocus) {
    frm.Show();
    frm.TxtFields(0).SetFocus();
    // With boxes 1 and 3 out of the way, Enter leads from box 0 to box 2, chkMantener, cmdGrabar
    // and back to box 0.
    frm.TxtFields(1).SetEnabled(false);
    frm.TxtFields(3).SetVisible(false);

    int key = forms::vbKeyReturn;
    gControles().PasaAlSiguiente(key);
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(frm.TxtFields(2).HasFocus());

    key = forms::vbKeyReturn;
    gControles().PasaAlSiguiente(key);
    EXPECT_TRUE(frm.chkMantener.HasFocus());

    // Two Enters: the first reaches cmdGrabar, the last in tab order, and the second wraps.
    key = forms::vbKeyReturn;
    gControles().PasaAlSiguiente(key);
    key = forms::vbKeyReturn;
    gControles().PasaAlSiguiente(key);
    EXPECT_TRUE(frm.TxtFields(0).HasFocus()) << "wraps round after the last control";

    key = forms::vbKeyA;
    gControles().PasaAlSiguiente(key);
    EXPECT_EQ(key, forms::vbKeyA);
    EXPECT_TRUE(frm.TxtFields(0).HasFocus());
}

TEST_F(SuiteFormulariosTest, FiltraTeclaKeepsNumbersAndDatesClean) {
    vb::ScopedLocale use(vb::Locale::esAR());
    // Offers one typed character at the given caret and returns what is left of the key: the same
    // character, a replacement, or 0. The cast through unsigned char keeps characters above 127
    // from turning negative.
    auto filtered = [&](forms::TextBox& box, const std::string& text, int caret, char typed) {
        box.SetText(text);
        box.SetSelStart(caret);
        int key = static_cast<unsigned char>(typed);
        gControles().FiltraTecla(box, key);
        return key;
    };
    auto& numero = frm.TxtFields(2);
    auto& fecha = frm.TxtFields(3);
    auto& texto = frm.TxtFields(1);
    EXPECT_EQ(filtered(numero, "12", 2, '5'), '5');
    EXPECT_EQ(filtered(numero, "12", 2, 'a'), 0);
    EXPECT_EQ(filtered(numero, "12", 2, '.'), ',') << "the keypad point becomes the decimal separator";
    EXPECT_EQ(filtered(numero, "12,5", 4, ','), 0) << "a second separator";
    EXPECT_EQ(filtered(numero, "12", 0, '-'), '-');
    // A minus passes at caret 0, but is dropped at caret 1, where it would stand between the
    // digits.
    EXPECT_EQ(filtered(numero, "12", 1, '-'), 0);
    // Backspace is a key code too and has to pass, or the field could not be corrected.
    EXPECT_EQ(filtered(numero, "12", 2, '\b'), '\b');
    EXPECT_EQ(filtered(fecha, "01", 2, '/'), '/');
    EXPECT_EQ(filtered(fecha, "01", 2, 'x'), 0);
    EXPECT_EQ(filtered(texto, "", 0, 'x'), 'x');
    EXPECT_EQ(filtered(texto, "", 0, '\''), '\'');
    // A selected separator is replaced by the typed one.
    numero.SetText("1,5");
    // Set by hand because the helper above makes no selection. Unlike the "12,5" case, the old
    // comma is about to disappear, so the new one is accepted.
    numero.SetSelStart(1);
    numero.SetSelLength(1);
    int key = ',';
    gControles().FiltraTecla(numero, key);
    EXPECT_EQ(key, ',');

    // This scope overrides the esAR one, and the mapping turns round with it: now a typed comma
    // becomes a point.
    vb::ScopedLocale point(vb::Locale::enUS());
    EXPECT_EQ(filtered(numero, "12", 2, ','), '.');
}

TEST_F(SuiteFormulariosTest, LimpiaFormularioEmptiesTextBoxesOnlyAndSeleccionaTextoSelectsAll) {
    frm.TxtFields(0).SetText("A12");
    frm.TxtFields(1).SetText("Ñandú");
    frm.chkMantener.SetValue(forms::vbChecked);
    gControles().LimpiaFormulario(frm);
    EXPECT_EQ(frm.TxtFields(0).Text(), "");
    EXPECT_EQ(frm.TxtFields(1).Text(), "");
    EXPECT_EQ(frm.chkMantener.Value(), forms::vbChecked);

    frm.TxtFields(1).SetText("Ñandú");
    gControles().SeleccionaTexto(frm.TxtFields(1));
    EXPECT_EQ(frm.TxtFields(1).SelStart(), 0);
    EXPECT_EQ(frm.TxtFields(1).SelText(), "Ñandú");
}

TEST_F(SuiteFormulariosTest, ArrayMembersAreRecognised) {
    EXPECT_TRUE(gUtil().EsArregloDeControles(frm.TxtFields(0)));
    EXPECT_FALSE(gUtil().EsArregloDeControles(frm.chkMantener));
}

TEST_F(SuiteFormulariosTest, CentraFormularioPlacesTheWindowInTheMiddleOfTheScreen) {
    host.SetScreenSize(20000, 10000);
    frm.Move(0, 0, 6000, 4000);
    gUtil().CentraFormulario(frm, false);
    // Half of what the form leaves free: (20000 - 6000) / 2 = 7000 and (10000 - 4000) / 2 = 3000.
    EXPECT_EQ(frm.Left(), 7000);
    EXPECT_EQ(frm.Top(), 3000);
}

}  // namespace
}  // namespace suite
