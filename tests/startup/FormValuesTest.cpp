/*
 * Checks GrabaConfigFormulario, which saves control values, column widths and the window place as
 * rows of TA_CONFIG_FORM, and LeeConfigFormulario, which applies them to a form. Rows belong to
 * the form name plus an optional suffix and to the logged user. A further argument limits the work
 * to one control, one control type or the window itself, and the last one of the save adds list
 * boxes. Most tests save from one form and restore into a new one of the same class, so a value
 * that differs from the new form's own start must have come from the table.
 */
#include <gtest/gtest.h>

#include "forms/Form.h"
#include "settings_fixture.h"
#include "startup/FormValues.h"

namespace {

using SettingsFixture = settings_test::Fixture;
using testing_support::Row;

class frmPrueba : public forms::Form {
public:
    // The data field becomes part of a saved row's key. Text boxes 0 and 1 share "Codigo" on
    // purpose, since index 0 with that field is not saved. The chkOpcion boxes and optTodos get no
    // field, so their rows carry the index or the control name instead.
    frmPrueba() : Form("frmPrueba") {
        Txtfields(0).SetDataField("Codigo");
        Txtfields(1).SetDataField("Codigo");
        Txtfields(2).SetDataField("IdRubro");
        Txtfields(3).SetDataField("Descripcion");
        ChkBaseMaestra.SetDataField("BaseMaestra");
        cboLista.SetDataField("Lista");
        CboPlantilla.SetDataField("Plantilla");
        // Both combos get the same items, so their different behaviour on restore does not come
        // from the lists.
        for (auto* c : {&cboLista, &CboPlantilla}) {
            for (const char* item : {"A", "B", "C"}) c->AddItem(item);
        }
        for (const char* item : {"uno", "dos", "tres"}) lstItems.AddItem(item);
        // With multiple selection each item has a Selected state of its own, which is what the
        // save stores.
        lstItems.SetMultiSelect(1);
        lvwColumnas.ColumnHeaders().Add("Código");
        lvwColumnas.ColumnHeaders().Add("Descripción");
        // The order is left, top, width, height, so the saved Left is 1000 and Top is 800.
        Move(1000, 800, 6000, 5000);
    }

    // These initializers run before the constructor body, which already uses the controls. The
    // saved rows are expected in this same order, so moving a member changes what the first save
    // test must list.
    forms::ControlArray<forms::TextBox>& Txtfields = NewArray<forms::TextBox>("Txtfields", {0, 1, 2, 3});
    forms::CheckBox& ChkBaseMaestra = New<forms::CheckBox>("ChkBaseMaestra");
    forms::ControlArray<forms::CheckBox>& chkOpcion = NewArray<forms::CheckBox>("chkOpcion", {0, 1});
    forms::OptionButton& optTodos = New<forms::OptionButton>("optTodos");
    forms::ComboBox& cboLista = New<forms::ComboBox>("cboLista");
    forms::ComboBox& CboPlantilla = New<forms::ComboBox>("CboPlantilla");
    forms::ListBox& lstItems = New<forms::ListBox>("lstItems");
    forms::ListView& lvwColumnas = New<forms::ListView>("lvwColumnas");
    forms::CommandButton& cmdAceptar = New<forms::CommandButton>("cmdAceptar");
};

// The suite's data grid as a window carries it: PageSize and CamposSel by
// name, its columns in an inner flexible grid.
class TVDBGrid : public forms::Control, public TVDBGridColumnas {
public:
    TVDBGrid(forms::Form& f, std::string nombre, int indice = -1)
        : Control(f, std::move(nombre), indice, "TVDBGrid", kVisual), grilla_(f, "MsFlexGrid") {}
    // Overrides an accessor of a base class, so code that knows just the base can reach the
    // columns.
    forms::FlexGrid& MsFlexGrid() override { return grilla_; }
    int32_t PageSize = 20;
    std::string CamposSel;

protected:
    // Expects the key in lower case. A name that is not handled here goes to Control, which then
    // decides the result.
    bool GetProp(const std::string& key, vb::Variant& out) const override {
        if (key == "pagesize") out = vb::Variant(PageSize);
        else if (key == "campossel") out = vb::Variant(CamposSel);
        else return Control::GetProp(key, out);
        return true;
    }
    // Saved values are text, so the variant conversion is needed here: "35" becomes the page size
    // 35.
    bool SetProp(const std::string& key, const vb::Variant& valor) override {
        if (key == "pagesize") PageSize = valor.toLong();
        else if (key == "campossel") CamposSel = valor.toString();
        else return Control::SetProp(key, valor);
        return true;
    }

private:
    forms::FlexGrid grilla_;
};

class frmGrilla : public forms::Form {
public:
    frmGrilla() : Form("frmGrilla") {
        forms::FlexGrid& g = grdDatos.MsFlexGrid();
        g.SetCols(3);
        // The titles identify the columns in the saved width rows, so they need to be distinct.
        const char* titulos[] = {"Codigo", "Descripción", "Precio"};
        for (int k = 0; k < 3; ++k) {
            // The index counts cells row by row; with three columns, 0 to 2 are the cells of row
            // 0, the headings.
            g.SetTextArray(k, titulos[k]);
            g.SetColWidth(k, 1000);
        }
        Move(0, 0, 6000, 5000);
    }
    TVDBGrid& grdDatos = New<TVDBGrid>("grdDatos");
};

class FormValuesTest : public ::testing::Test {
protected:
    // The user goes into the Usuario column of the rows, and the screen size is the limit the
    // restore fits a window into.
    void SetUp() override {
        gUsuarioLogeado = "ANA";
        fx.host.SetScreenSize(15360, 11520);
    }
    // Ordering by id makes a comparison of the lists check the order of saving as well.
    std::vector<Row> Filas(const std::string& condicion = "1=1") {
        return fx.Main().Query("SELECT Formulario, Usuario, TipoObjeto, Nombre, Propiedad, DataField, Valor "
                               "FROM TA_CONFIG_FORM WHERE " + condicion + " ORDER BY id");
    }
    // The count comes back as text, which is why the tests compare it with strings such as "1".
    std::string Cuenta(const std::string& condicion) {
        return fx.Main().Scalar("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE " + condicion);
    }
    SettingsFixture fx;
};

// The parameters follow the column order of the SELECT in Filas; both must change together.
Row R(const char* formulario, const char* usuario, const char* tipo, const char* nombre, const char* propiedad,
      const char* dataField, const char* valor) {
    return {formulario, usuario, tipo, nombre, propiedad, dataField, valor};
}

TEST_F(FormValuesTest, SavesEveryControlAndTheWindowPlace) {
    frmPrueba f;
    f.Txtfields(1).SetText("uno");
    f.Txtfields(3).SetText(" caja ");
    f.ChkBaseMaestra.SetValue(1);
    f.chkOpcion(1).SetValue(2);
    f.cboLista.SetListIndex(2);
    f.lstItems.SetSelected(1, true);
    f.lvwColumnas.ColumnHeaders().Item(2).SetWidth(2500);
    // The final true adds the list box rows, which are left out by default.
    GrabaConfigFormulario(f, "", "", vb::Variant(true));

    // Besides a bound field, the sixth column can hold an array index, a control name or a column
    // heading. Logical values are stored as "Falso" and "Verdadero", and text keeps its outer
    // blanks. The window rows use the form's name as both type and name.
    const std::vector<Row> esperadas = {
        R("frmPrueba", "ANA", "TextBox", "Txtfields", "Text", "Codigo", "uno"),  // index 0 bound to Codigo is not saved
        R("frmPrueba", "ANA", "TextBox", "Txtfields", "Text", "IdRubro", ""),
        R("frmPrueba", "ANA", "TextBox", "Txtfields", "Text", "Descripcion", " caja "),
        R("frmPrueba", "ANA", "CheckBox", "ChkBaseMaestra", "Value", "BaseMaestra", "1"),
        R("frmPrueba", "ANA", "CheckBox", "chkOpcion", "Value", "0", "0"),
        R("frmPrueba", "ANA", "CheckBox", "chkOpcion", "Value", "1", "2"),
        R("frmPrueba", "ANA", "OptionButton", "optTodos", "Value", "optTodos", "Falso"),
        R("frmPrueba", "ANA", "ComboBox", "cboLista", "ListIndex", "Lista", "2"),
        R("frmPrueba", "ANA", "ComboBox", "CboPlantilla", "ListIndex", "Plantilla", "-1"),
        R("frmPrueba", "ANA", "ListBox", "lstItems", "List", "", "uno"),
        R("frmPrueba", "ANA", "ListBox", "lstItems", "Selected", "", "Falso"),
        R("frmPrueba", "ANA", "ListBox", "lstItems", "List", "", "dos"),
        R("frmPrueba", "ANA", "ListBox", "lstItems", "Selected", "", "Verdadero"),
        R("frmPrueba", "ANA", "ListBox", "lstItems", "List", "", "tres"),
        R("frmPrueba", "ANA", "ListBox", "lstItems", "Selected", "", "Falso"),
        R("frmPrueba", "ANA", "ListView", "lvwColumnas", "ColWidth", "Código", "1440"),
        R("frmPrueba", "ANA", "ListView", "lvwColumnas", "ColWidth", "Descripción", "2500"),
        R("frmPrueba", "ANA", "ListView", "lvwColumnas", "ColPosition", "Código", "1"),
        R("frmPrueba", "ANA", "ListView", "lvwColumnas", "ColPosition", "Descripción", "2"),
        R("frmPrueba", "ANA", "frmPrueba", "frmPrueba", "Top", "", "800"),
        R("frmPrueba", "ANA", "frmPrueba", "frmPrueba", "Left", "", "1000"),
        R("frmPrueba", "ANA", "frmPrueba", "frmPrueba", "Width", "", "6000"),
        R("frmPrueba", "ANA", "frmPrueba", "frmPrueba", "Height", "", "5000"),
    };
    EXPECT_EQ(Filas(), esperadas);

    // Saving again replaces the rows; list boxes only when asked.
    GrabaConfigFormulario(f, "", "");
    // The 23 rows less six for the list box, List and Selected for three items, give 17. Had the
    // old rows not been deleted, there would be 40.
    EXPECT_EQ(Cuenta("1=1"), std::to_string(esperadas.size() - 6));
}

TEST_F(FormValuesTest, DataGridsKeepPageSizeSelectedColumnsAndWidths) {
    frmGrilla f;
    f.grdDatos.PageSize = 35;
    f.grdDatos.CamposSel = " Codigo|Precio ";
    f.grdDatos.MsFlexGrid().SetColWidth(1, 3000);
    // The width of 1500 is not what gets saved: the last column is stored as 0.
    f.grdDatos.MsFlexGrid().SetColWidth(2, 1500);
    GrabaConfigFormulario(f, "", "grdDatos");
    const std::vector<Row> esperadas = {
        R("frmGrilla", "ANA", "TVDBGrid", "grdDatos", "PageSize", "", "35"),
        R("frmGrilla", "ANA", "TVDBGrid", "grdDatos", "CamposSel", "", " Codigo|Precio "),
        R("frmGrilla", "ANA", "TVDBGrid", "grdDatos", "ColWidth", "Codigo", "1000"),
        R("frmGrilla", "ANA", "TVDBGrid", "grdDatos", "ColWidth", "Descripción", "3000"),
        R("frmGrilla", "ANA", "TVDBGrid", "grdDatos", "ColWidth", "Precio", "0"),  // the last column closed
    };
    EXPECT_EQ(Filas(), esperadas);

    frmGrilla g;
    LeeConfigFormulario(g, "", "");
    EXPECT_EQ(g.grdDatos.PageSize, 35);
    // The blanks were stored with the value and are trimmed on restore.
    EXPECT_EQ(g.grdDatos.CamposSel, "Codigo|Precio");
    EXPECT_EQ(g.grdDatos.MsFlexGrid().ColWidth(0), 1000);
    EXPECT_EQ(g.grdDatos.MsFlexGrid().ColWidth(1), 3000);
    // The stored 0 is applied too, over the new grid's own 1000.
    EXPECT_EQ(g.grdDatos.MsFlexGrid().ColWidth(2), 0);
}

TEST_F(FormValuesTest, SavesAndRestoresOneControl) {
    frmPrueba f;
    GrabaConfigFormulario(f, "", "");
    f.ChkBaseMaestra.SetValue(1);
    f.Txtfields(3).SetText("cambiada");
    // Replaces the row of this check box alone. The text "cambiada" is not saved, so the stored
    // description stays empty.
    GrabaConfigFormulario(f, "", "ChkBaseMaestra");
    EXPECT_EQ(Cuenta("Nombre = 'ChkBaseMaestra'"), "1");
    EXPECT_EQ(Cuenta("Propiedad = 'Top'"), "1");  // the window rows stay
    EXPECT_EQ(fx.Main().Scalar("SELECT Valor FROM TA_CONFIG_FORM WHERE Nombre = 'Txtfields' AND DataField = 'Descripcion'"), "");

    frmPrueba g;
    g.Txtfields(3).SetText("propia");
    LeeConfigFormulario(g, "", "ChkBaseMaestra");
    EXPECT_EQ(g.ChkBaseMaestra.Value(), 1);
    EXPECT_EQ(g.Txtfields(3).Text(), "propia");  // other controls are not restored
}

TEST_F(FormValuesTest, RestoresEveryKind) {
    frmPrueba f;
    // Stored with its blanks; the restore trims them.
    f.Txtfields(1).SetText("  uno  ");
    f.chkOpcion(1).SetValue(1);
    f.optTodos.SetValue(true);
    f.cboLista.SetListIndex(2);
    f.CboPlantilla.SetListIndex(2);
    f.lvwColumnas.ColumnHeaders().Item(1).SetWidth(900);
    // Lies within the screen and above the minimum size, so the restore applies it unchanged.
    f.Move(2000, 1500, 7000, 6000);
    GrabaConfigFormulario(f, "", "");

    frmPrueba g;
    // Differs from the saved index 2, which shows that this combo is passed over while cboLista,
    // saved with the same index, takes it.
    g.CboPlantilla.SetListIndex(1);
    LeeConfigFormulario(g, "", "");
    EXPECT_EQ(g.Txtfields(1).Text(), "uno");
    EXPECT_EQ(g.chkOpcion(1).Value(), 1);
    EXPECT_TRUE(g.optTodos.Value());
    EXPECT_EQ(g.cboLista.ListIndex(), 2);
    EXPECT_EQ(g.CboPlantilla.ListIndex(), 1);  // keeps its own selection
    EXPECT_EQ(g.lvwColumnas.ColumnHeaders().Item(1).Width(), 900);
    EXPECT_EQ(g.Left(), 2000);
    EXPECT_EQ(g.Top(), 1500);
    EXPECT_EQ(g.Width(), 7000);
    EXPECT_EQ(g.Height(), 6000);
}

TEST_F(FormValuesTest, ComboIndexZeroOrNoneKeepsTheSelection) {
    frmPrueba f;
    // A saved 0 is treated like -1, no selection: neither replaces the index 1 that the new form
    // already has.
    for (const int indice : {0, -1}) {
        SCOPED_TRACE(indice);
        f.cboLista.SetListIndex(indice);
        GrabaConfigFormulario(f, "", "cboLista");
        frmPrueba g;
        g.cboLista.SetListIndex(1);
        LeeConfigFormulario(g, "", "cboLista");
        EXPECT_EQ(g.cboLista.ListIndex(), 1);
    }
}

TEST_F(FormValuesTest, SharedSetsHaveNoUserAndNoWindowPlace) {
    frmPrueba f;
    f.Txtfields(3).SetText("compartida");
    GrabaConfigFormulario(f, "@Lista", "");
    // Comparing with the count of all rows proves that none was saved under another key or under
    // the user ANA.
    EXPECT_EQ(Cuenta("Formulario = 'frmPrueba@Lista' AND Usuario = ''"), Cuenta("1=1"));
    EXPECT_EQ(Cuenta("Propiedad IN ('Top', 'Left', 'Width', 'Height')"), "0");

    // A different user finds the set because it was stored without one.
    gUsuarioLogeado = "OTRO";
    frmPrueba g;
    g.Move(100, 100, 100, 100);
    LeeConfigFormulario(g, "@Lista", "");
    EXPECT_EQ(g.Txtfields(3).Text(), "compartida");
    EXPECT_EQ(g.Width(), 100);  // no place kept, no minimum size
}

TEST_F(FormValuesTest, ATypeNameSavesThoseControlsAndTheNewestRowWins) {
    frmPrueba f;
    f.chkOpcion(0).SetValue(1);
    GrabaConfigFormulario(f, "", "");
    f.chkOpcion(0).SetValue(2);
    // The type name is matched without regard to case. The delete goes by control name, so the
    // earlier rows stay and chkOpcion(0) now has two, with the values 1 and 2.
    GrabaConfigFormulario(f, "", "checkbox");  // deletes nothing of those controls ...
    EXPECT_EQ(Cuenta("Nombre = 'chkOpcion' AND DataField = '0'"), "2");
    // Still the three text box rows of the first save, as a type name leaves other types out.
    EXPECT_EQ(Cuenta("TipoObjeto = 'TextBox'"), "3");

    frmPrueba g;
    LeeConfigFormulario(g, "", "");
    EXPECT_EQ(g.chkOpcion(0).Value(), 2);  // ... and the newest row is applied
}

TEST_F(FormValuesTest, TheRestoreKeepsTheWindowOnTheScreen) {
    // The first five numbers are the saved place and the border style of the restored form, the
    // last four the expected place. A left of 20000 is beyond the 15360 wide screen and becomes 0,
    // as negative positions do. A width of 20000 is cut to 15360, and a height of 2000 is raised
    // to the minimum of 3500. With border 3 the form keeps its own 1000 by 1000, which the minimum
    // then raises to 3500 each way.
    const struct {
        int left, top, width, height, borde;
        int eLeft, eTop, eWidth, eHeight;
    } casos[] = {
        {20000, 500, 6000, 5000, 2, 0, 500, 6000, 5000},      // beyond the screen's width
        {-10, -20, 20000, 2000, 2, 0, 0, 15360, 3500},        // wider than the screen, too low
        {100, 100, 2000, 1000, 3, 100, 100, 3500, 3500},      // fixed dialog: size not applied, still widened
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.left);
        frmPrueba f;
        f.Move(c.left, c.top, c.width, c.height);
        // The form's own name as the filter selects the window place.
        GrabaConfigFormulario(f, "", "frmPrueba");
        frmPrueba g;
        // Must be set before the restore, which uses it to decide whether the saved size applies.
        g.SetBorderStyle(c.borde);
        g.Move(100, 100, 1000, 1000);
        LeeConfigFormulario(g, "", "");
        EXPECT_EQ(g.Left(), c.eLeft);
        EXPECT_EQ(g.Top(), c.eTop);
        EXPECT_EQ(g.Width(), c.eWidth);
        EXPECT_EQ(g.Height(), c.eHeight);
    }
}

TEST_F(FormValuesTest, QuotesAndLongKeysAreStoredSafely) {
    gUsuarioLogeado = "O'HARA";
    frmPrueba f;
    f.Txtfields(3).SetText("it's");
    // The 9 letters of frmPrueba plus 120 make 129 characters, more than the 100 the stored key is
    // cut to.
    const std::string sufijo(120, 'x');
    GrabaConfigFormulario(f, sufijo, "");
    const std::string clave = fx.Main().Scalar("SELECT Formulario FROM TA_CONFIG_FORM LIMIT 1");
    EXPECT_EQ(clave.size(), 100u);
    EXPECT_EQ(fx.Main().Scalar("SELECT Valor FROM TA_CONFIG_FORM WHERE DataField = 'Descripcion'"), "it's");

    frmPrueba g;
    // The restore has to cut the key in the same way, or it would find no rows.
    LeeConfigFormulario(g, sufijo, "");
    EXPECT_EQ(g.Txtfields(3).Text(), "it's");
}

TEST_F(FormValuesTest, AFailedSaveKeepsTheEarlierRows) {
    frmPrueba f;
    GrabaConfigFormulario(f, "", "");
    const std::string antes = Cuenta("1=1");
    // The delete itself is refused: nothing of the earlier set is lost.
    fx.Main().Execute("CREATE TRIGGER no_borra BEFORE DELETE ON TA_CONFIG_FORM BEGIN "
                      "SELECT RAISE(ABORT, 'bloqueado'); END");
    f.Txtfields(3).SetText("nueva");
    // The refused delete does not raise an error to the caller. The old rows stay and no new ones
    // are put beside them.
    GrabaConfigFormulario(f, "", "");
    EXPECT_EQ(Cuenta("1=1"), antes);
    EXPECT_EQ(Cuenta("Valor = 'nueva'"), "0");
}

TEST_F(FormValuesTest, ARefusedRowIsSkippedAndTheOthersAreSaved) {
    // In SQLite, ABORT undoes the failing statement alone, so rows already inserted stay and the
    // save can go on.
    fx.Main().Execute("CREATE TRIGGER sin_opciones BEFORE INSERT ON TA_CONFIG_FORM WHEN NEW.TipoObjeto = 'OptionButton' "
                      "BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    frmPrueba f;
    GrabaConfigFormulario(f, "", "");
    EXPECT_EQ(Cuenta("TipoObjeto = 'OptionButton'"), "0");
    // Height is the last row of a save and the option button comes well before it, so its presence
    // shows that the save ran to the end.
    EXPECT_EQ(Cuenta("Propiedad = 'Height'"), "1");
}

}  // namespace
