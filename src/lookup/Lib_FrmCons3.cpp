/*
 * Runs the statement in Sql and shows its rows in a list with one search box above each column;
 * the operator's choice comes back through Valores and ValorDevuelto. Form_Load is the centre: it
 * opens the result, has Encolumnar build columns and boxes and Leer fill the rows, closes the
 * result, then sets widths and layout. A server search, a reset and a click on a date column
 * change Sql and call Form_Load again, so its steps must bear repetition. Search box i, field name
 * mCampos[i] and column header i + 1 belong together throughout. Accept and cancel fill or drop
 * the answer and hide the window, so its members can still be read afterwards.
 */
#include "lookup/Lib_FrmCons3.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "ado/Connection.h"
#include "database/DB_Dll.h"
#include "database/Session.h"
#include "forms/Host.h"
#include "lookup/AnchosConsulta.h"
#include "lookup/Miniaturas.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Format.h"
#include "runtime/Strings.h"
#include "startup/CommandLine.h"
#include "startup/ErrorDialog.h"
#include "startup/Formatting.h"
#include "startup/Settings.h"
#include "startup/SuitePrograms.h"
#include "suite/App.h"
#include "suite/Suite.h"

namespace {

// The first three numbers are passed over while rows are read, so a missing picture or column does
// not stop the list. ColorFila also uses kErrSinColumna to recognise a result without stock
// columns.
constexpr long kErrImageList = 35613;
constexpr long kErrIndiceImagen = 35617;
constexpr long kErrSinColumna = 3265;
constexpr long kErrYaCargado = 360;

// Columns of the first three types get a fixed width of 12 characters and right-aligned cells;
// adBoolean only affects the width.
constexpr long adInteger = 3;
constexpr long adCurrency = 6;
constexpr long adNumeric = 131;
constexpr long adBoolean = 11;
// Room for the longer of the words a Boolean cell shows.
const long kCaracteresLogico = std::max(vb::Len(vb::kTextoVerdadero), vb::Len(vb::kTextoFalso));

const forms::Color kColorBusqueda = forms::RGB(0, 255, 255);

// Runs a step and passes over any run-time error it raises.
void Silencioso(const std::function<void()>& paso) {
    // Only vb::RuntimeError is swallowed; other exceptions still leave. What the step did before
    // the error stays done, which is why the layout code wraps small pieces separately.
    try {
        paso();
    } catch (const vb::RuntimeError&) {
    }
}

// Cfg also fills its second argument. This shortcut drops that text; Form_Load calls Cfg directly
// where it needs it.
std::string DatosCfg(const std::string& clave) {
    std::string aux;
    return Cfg(clave, aux, "DATOS");
}

// Matches anywhere in the text and ignores case: "articulos" is found in "SELECT * FROM
// V_MA_ARTICULOS".
bool Contiene(const std::string& texto, const std::string& buscado) {
    return vb::FindNoCase(texto, buscado) != std::string::npos;
}

// With the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RedondeoPar(double v) { return static_cast<int>(std::nearbyint(v)); }

// The setting's colour value (red in the lowest byte); nullopt for none.
forms::Color AColor(const vb::Variant& v) { return static_cast<forms::Color>(v.toDouble()); }

}  // namespace

Lib_FrmCons3::Lib_FrmCons3() : forms::Form("Lib_FrmCons3") {
    SetCaption("Consulta...");
    SetBorderStyle(forms::vbSizableToolWindow);
    SetMinButton(false);
    SetMaxButton(false);
    SetKeyPreview(true);
    SetShowInTaskbar(false);
    SetWidth(7260);
    SetHeight(6255);

    // The window opens in the first search box; Tab goes through the search
    // boxes, the list and the buttons below it before the ones above.
    //                          Left   Top  Width Height  Caption              TabIndex Container
    Place(CmdNuevo,           {    0,    0, 1095,  375, "N&uevo",            7});
    Place(CmdTodos,           { 1080,    0, 1095,  375, "&Marcar",           8});
    Place(CmdConfigurar,      { 2160,    0, 1095,  375, "Co&nfigurar",       9});
    Place(Label1,             { 3255,    0, 3960,  375, "CONSULTA"});
    // The search boxes and the list share this container, so HScroll1 moves them together by
    // shifting picFields alone.
    Place(picFields,          {    0,  360, 7215, 5000});
    Place(CmbSearch, 0,       {    0,    0, 2000,  315, "",                  0, &picFields});
    Place(ListView1,          {    0,  360, 7000, 4200, "",                  1, &picFields});
    Place(MSFlexGrid1,        {    0,    0, 4000, 1500, "",                  2, &picFields});
    Place(lblFieldName, 0,    {    0,    0, 1200,  255, "",                 -1, &picFields});
    Place(HScroll1,           {    0, 5400, 7215,  255, "",                  3});
    Place(Frame1,             {    0, 5400, 7215,  600});
    Place(CmdAceptar,         {    0,   60, 1695,  495, "&Aceptar",          4, &Frame1});
    Place(CmdCancelar,        {    0,   60, 1695,  495, "&Cancelar",         5, &Frame1});
    Place(CmdNueva,           {    0,   60, 1695,  495, "&Nueva Busqueda",   6, &Frame1});

    const forms::Font calibri{"Calibri", 8.25};
    for (forms::CommandButton* b : {&CmdNuevo, &CmdTodos, &CmdConfigurar}) {
        b->SetFont(calibri);
        b->SetStyle(1);
    }
    Label1.SetAlignment(forms::vbCenter);
    Label1.SetBackColor(0x0080C0FF);
    Label1.SetFont(calibri);
    picFields.SetBorderStyle(0);
    picFields.SetTabStop(false);
    Frame1.SetBorderStyle(0);
    // Only element 0 exists at this point. Encolumnar loads one more box for each further column.
    forms::ComboBox& primera = CmbSearch(0);
    primera.SetSorted(true);
    primera.SetToolTipText("F5 realiza nueva busqueda");
    ListView1.SetView(forms::lvwReport);
    ListView1.SetFullRowSelect(true);
    ListView1.SetHideSelection(false);
    ListView1.SetLabelEdit(1);
    ListView1.SetSmallIcons(&ImageArticulos);
    MSFlexGrid1.SetVisible(false);
    lblFieldName(0).SetVisible(false);
    lblFieldName(0).SetFont(forms::Font{"Tahoma", 8.25});
    HScroll1.SetSmallChange(480);
    HScroll1.SetLargeChange(480);
    CmdAceptar.SetDefault(true);
    CmdCancelar.SetCancel(true);

    // Boxes loaded later are wired in Encolumnar with the same six handlers. An event added here
    // must be added there too, or only the first column reacts to it.
    primera.OnGotFocus = [this] { CmbSearch_GotFocus(0); };
    primera.OnLostFocus = [this] { CmbSearch_LostFocus(0); };
    primera.OnChange = [this] { CmbSearch_Change(0); };
    primera.OnClick = [this] { CmbSearch_Click(0); };
    primera.OnKeyDown = [this](int& k, int s) { CmbSearch_KeyDown(0, k, s); };
    primera.OnKeyPress = [this](int& k) { CmbSearch_KeyPress(0, k); };
    ListView1.OnKeyDown = [this](int& k, int s) { ListView1_KeyDown(k, s); };
    ListView1.OnDblClick = [this] { ListView1_DblClick(); };
    ListView1.OnItemClick = [this](forms::ListItem& item) { ListView1_ItemClick(item); };
    ListView1.OnColumnClick = [this](forms::ColumnHeader& c) { ListView1_ColumnClick(c); };
    // Rows are never edited in place.
    ListView1.OnBeforeLabelEdit = [](bool& cancel) { cancel = true; };
    ListView1.OnAfterLabelEdit = [](bool& cancel, std::string&) { cancel = true; };
    CmdAceptar.OnClick = [this] { CmdAceptar_Click(); };
    CmdCancelar.OnClick = [this] { CmdCancelar_Click(); };
    CmdNueva.OnClick = [this] { CmdNueva_Click(); };
    CmdNuevo.OnClick = [this] { CmdNuevo_Click(); };
    CmdConfigurar.OnClick = [this] { CmdConfigurar_Click(); };
    CmdTodos.OnClick = [this] { CmdTodos_Click(); };
    HScroll1.OnChange = [this] { HScroll1_Change(); };
    MSFlexGrid1.OnDblClick = [this] { MSFlexGrid1_DblClick(); };
    MSFlexGrid1.OnKeyPress = [this](int& k) { MSFlexGrid1_KeyPress(k); };
}

Lib_FrmCons3::~Lib_FrmCons3() = default;

// ---- Loading -------------------------------------------------------------------

void Lib_FrmCons3::Form_Load() {
    // The load is cut into steps, and where left() answers true the rest is abandoned. Since the
    // window reloads itself, rows, columns and answer collections are emptied or replaced before
    // they are filled.
    vb::ErrorSteps pasos("FORM_LOAD", ManejoErroresAsk());
    pasos.passOver({kErrImageList});
    // The choice of connection holds for reloads as well, until Form_Unload clears UsarUDBC.
    DB_Dll& db = UsarUDBC ? gDBConsulta() : gDB();

    // 1-2. Thumbnails.
    pasos.run([&] {
        std::string aux;
        // One call yields two values: the returned text switches the thumbnails on, and the text
        // left in aux is their size, with "0" standing in for a blank one.
        mMostrarImagen = vb::EqualsNoCase(vb::Trim(Cfg("ConsultaArticuloConImagen", aux, "DATOS")), "SI");
        mTamanoImagen = vb::Trim(aux).empty() ? std::string("0") : aux;
    });
    pasos.run([&] {
        // A second chance for the article master program only, and only when the general setting
        // left thumbnails off. The logged-in user's own setting then decides, and the size becomes
        // "2" whatever it says.
        if (!EsProgramaMaestroArticulos(suite::App::EXEName()) || mMostrarImagen) return;
        mMostrarImagen = vb::EqualsNoCase(vb::Trim(DatosCfg(gUsuarioLogeado + "_ConsultaArticuloConImagenAUX")), "SI");
        mTamanoImagen = "2";
    });
    // 3-5.
    pasos.run([&] { mEsConsultaArticulos = Contiene(Sql, "articulos"); });
    pasos.run([&] {
        // New collections rather than cleared ones: anyone still holding the earlier pointers
        // keeps their contents. Accepting without a selected row therefore gives an empty Valores,
        // not an absent one.
        Valores = std::make_shared<ColeccionTextos>();
        Cantidades = std::make_shared<ColeccionTextos>();
    });
    pasos.run([&] {
        MSFlexGrid1.SetVisible(false);
        ListView1.ListItems().Clear();
        forms::Font letra = ListView1.Font();
        letra.Bold = true;
        letra.Size = 10;
        ListView1.SetFont(letra);
    });
    if (pasos.left()) return;
    // 6. Nothing to run: the caller fills the list.
    if (vb::Trim(Sql).empty()) {
        Silencioso([&] { suite::gUtil().CentraFormulario(*this, false); });
        return;
    }
    // 7-9. The table is the word after the first "from".
    pasos.run([&] { Sql += " "; });
    pasos.run([&] {
        mTabla.clear();
        size_t from = vb::FindNoCase(Sql, "from");
        if (from == std::string::npos) return;
        size_t inicio = from + 4;
        // The search starts one past the blank that follows "from"; starting on that blank would
        // give an empty name. In "select * from V_TA_RUBROS where" "from" is at 9, inicio is 13,
        // the next blank found is at 25, and the 12 characters between trim to "V_TA_RUBROS". One
        // blank is expected after "from". mTabla later selects the widths to load and the program
        // CmdNuevo_Click opens.
        size_t blanco = Sql.find(' ', inicio + 1);
        mTabla = vb::Trim(Sql.substr(inicio, blanco == std::string::npos ? std::string::npos : blanco - inicio));
    });
    pasos.run([&] {
        // Kept from the first load only. Reloads arrive with a changed Sql, while searches and the
        // reset must start from the caller's statement.
        if (mSqlInicial.empty()) mSqlInicial = Sql;
    });
    if (pasos.left()) return;
    // 10. The result, read once forward only.
    mRs = std::make_unique<ado::Recordset>();
    pasos.run([&] { db.AbrirRecordset(Sql, *mRs, nullptr, 0, 1, -1, true); });
    // 11-13. A result the database class could not open (it has told the
    // operator why) has no columns and no rows: nothing reads it.
    pasos.run([&] { ListView1.SetCheckboxes(CheckBoxes); });
    if (mRs->State() == ado::adStateClosed) {
        pasos.run([&] {
            mCampos.clear();
            ListView1.ColumnHeaders().Clear();
        });
    } else {
        pasos.run([&] { Encolumnar(); });
        // Leer runs even if Encolumnar stopped halfway; it limits itself to the columns that
        // exist.
        pasos.run([&] { Leer(1, 0); });
    }
    // 14-15.
    pasos.run([&] {
        // Ascending by the first column, applied after the rows are in. OrdenarPorFecha turns
        // OrdenarPorLwv off so that this step does not undo the server's order.
        if (!OrdenarPorLwv) return;
        ListView1.SetSortKey(0);
        ListView1.SetSortOrder(forms::lvwAscending);
        ListView1.SetSorted(true);
    });
    pasos.run([&] {
        // Runs on each load, so a non-blank initial filter returns to the first box even after a
        // search has emptied it.
        if (!vb::Trim(FiltroInicial).empty()) CmbSearch(0).SetText(FiltroInicial);
    });
    // 16. Closed before the operator sees the rows.
    pasos.run([&] {
        // From here on mRs is null. Encolumnar and Leer use it without a test, so they may only be
        // called before this step.
        if (mRs->State() != 0) db.CierraRecordset(*mRs);
        mRs.reset();
    });
    if (pasos.left()) return;
    // 17-19.
    pasos.run([&] { LeerAnchosColumnas(); });
    pasos.run([&] { CalcularAncho(); });
    pasos.run([&] { suite::gUtil().CentraFormulario(*this, false); });
}

// Builds the columns from the field list and keeps mCampos, the headers and the boxes in step
// through i. A skipped picture column does not advance i, so list and field positions agree only
// while that column is the last one.
void Lib_FrmCons3::Encolumnar() {
    try {
        mCampos.clear();
        ListView1.ColumnHeaders().Clear();
        int tab = CmbSearch(0).TabIndex();
        const bool articulos = Contiene(Sql, "V_MA_ARTICULOS") || Contiene(Sql, "STK_MA_ARTICULOS");
        ado::Fields campos = mRs->Fields();
        const long n = campos.Count();
        int i = 0;
        for (long c = 0; c < n; ++c) {
            ado::Field campo = campos.Item(c);
            const std::string nombre = campo.Name();
            // The picture column stays out of sight (the statement has it last).
            if (mMostrarImagen && mEsConsultaArticulos && vb::EqualsNoCase(nombre, "RutaImagen")) continue;

            // The width starts as the field's defined size and the rules below adjust it. A text
            // field of 100 ends at 60 characters, an integer at 12.
            long caracteres = campo.DefinedSize();
            const long tipo = campo.Type();
            if (tipo == adInteger || tipo == adCurrency || tipo == adNumeric) caracteres = 12;
            // A Boolean's defined size counts bytes; its cells show a word.
            if (tipo == adBoolean) caracteres = std::max(caracteres, kCaracteresLogico);
            if (vb::EqualsNoCase(nombre, "idtropa") || vb::EqualsNoCase(nombre, "idPlanillaMatanza")) caracteres = 12;

            if (i > 0) {
                // Boxes of an earlier load are reused; loading an existing index again is avoided
                // by this test. The handlers copy i, because the loop variable has moved on by the
                // time an event arrives.
                if (!CmbSearch.Exists(i)) {
                    auto& combo = CmbSearch.Load(i);
                    combo.OnGotFocus = [this, i] { CmbSearch_GotFocus(i); };
                    combo.OnLostFocus = [this, i] { CmbSearch_LostFocus(i); };
                    combo.OnChange = [this, i] { CmbSearch_Change(i); };
                    combo.OnClick = [this, i] { CmbSearch_Click(i); };
                    combo.OnKeyDown = [this, i](int& k, int s) { CmbSearch_KeyDown(i, k, s); };
                    combo.OnKeyPress = [this, i](int& k) { CmbSearch_KeyPress(i, k); };
                }
                CmbSearch(i).SetTabIndex(tab + 1);
                ++tab;
            }
            CmbSearch(i).SetDataField(nombre);
            CmbSearch(i).SetVisible(true);
            // The cap comes before the extra 10 of "@10" below, so such a column can reach 70
            // characters.
            if (caracteres >= 60) caracteres = 60;

            std::string titulo = nombre;
            if (articulos) {
                for (int k = 1; k <= 8; ++k) {
                    // Columns PRECIO1 to PRECIO8 take their caption from the settings NOM_PCLASE1
                    // to NOM_PCLASE8. IndiceColumna searches captions, so these columns are found
                    // by the configured text; mCampos keeps the real field name for the server.
                    if (vb::EqualsNoCase(nombre, "PRECIO" + std::to_string(k))) {
                        titulo = DatosCfg("NOM_PCLASE" + std::to_string(k));
                    }
                }
            } else if (ValoresDefault == "@10") {
                caracteres += 10;
            }
            // Measures a run of X in the form's font. The lower bound of 0 matters because a
            // negative size converted to size_t would ask for an enormous string.
            const double ancho = TextWidth(std::string(static_cast<size_t>(std::max(caracteres, 0L)), 'X'));
            ListView1.ColumnHeaders().Add("", titulo, ancho);
            mCampos.push_back(nombre);
            ++i;
        }
        // Combos of a wider earlier load are not needed now.
        for (int k = i; k <= CmbSearch.UBound(); ++k) CmbSearch(k).SetVisible(k == 0);
        // The rest of the tab order follows the last search box.
        for (forms::Control* c : std::initializer_list<forms::Control*>{
                 &ListView1, &MSFlexGrid1, &HScroll1, &CmdAceptar, &CmdCancelar, &CmdNueva, &CmdNuevo, &CmdTodos,
                 &CmdConfigurar})
            c->SetTabIndex(++tab);
    } catch (const vb::RuntimeError& e) {
        // The columns added before the error remain, and the load goes on with them.
        forms::MsgBox(e.Description(), forms::vbOKOnly);
    }
}

// Puts each search box over its column and derives the sizes of list, container, scroll range and
// window from the sum of the column widths. Call it again whenever column widths have been set by
// code.
void Lib_FrmCons3::CalcularAncho() {
    double total = 0;
    Silencioso([&] {
        auto& columnas = ListView1.ColumnHeaders();
        for (int i = 1; i <= columnas.Count(); ++i) {
            auto& columna = columnas.Item(i);
            if (CmbSearch.Exists(i - 1)) {
                CmbSearch(i - 1).SetLeft(static_cast<int>(columna.Left()));
                // The 50 units less leave a gap between neighbouring boxes.
                CmbSearch(i - 1).SetWidth(static_cast<int>(columna.Width() - 50));
            }
            total += columna.Width();
        }
    });
    Silencioso([&] { ListView1.SetWidth(static_cast<int>(total + 360)); });
    Silencioso([&] { picFields.SetWidth(RedondeoPar(total) + 360); });
    Silencioso([&] { HScroll1.SetWidth(static_cast<int>(total)); });
    Silencioso([&] {
        // With columns adding up to 5000, picFields is 5360 wide and the range becomes (5360 +
        // 480) * 0.6 = 3504. Beyond 32700 the range is held at that value.
        HScroll1.SetMax(picFields.Width() > 32700 ? 32700 : RedondeoPar((picFields.Width() + 480) * 0.6));
    });
    Silencioso([&] {
        const int pantalla = forms::Host().ScreenWidth();
        // In the same example the list is 5360 wide, so on a screen wider than 5720 the window
        // becomes 5640. Otherwise it takes the screen's width less 480, and the scroll bar reaches
        // the rest.
        if (ListView1.Width() + 360 < pantalla) {
            SetWidth(ListView1.Width() + 280);
        } else {
            SetWidth(pantalla - 480);
        }
    });
    // Called directly so that the layout is redone even when the window's width did not change.
    Form_Resize();
}

void Lib_FrmCons3::Form_Resize() {
    // Setting the window state or size can raise a resize while this one is running; the flag
    // makes the inner call return at once. It is shared by all windows of the thread. The steps
    // below sit in Silencioso so that a run-time error cannot skip the line that clears it.
    static thread_local bool enCurso = false;
    if (enCurso) return;
    enCurso = true;
    Silencioso([&] {
        // Only article lookups with thumbnails can be maximised, by the general setting or, in the
        // article master program, by the user's own. All others go back to the normal state.
        int estado = forms::vbNormal;
        if (vb::EqualsNoCase(vb::Trim(DatosCfg("ConsultaArtPCompleta")), "SI") && mMostrarImagen &&
            mEsConsultaArticulos) {
            estado = forms::vbMaximized;
        } else if (EsProgramaMaestroArticulos(suite::App::EXEName()) && mMostrarImagen) {
            if (vb::EqualsNoCase(vb::Trim(DatosCfg(gUsuarioLogeado + "_ConsultaArticuloConImagenAUX")), "SI"))
                estado = forms::vbMaximized;
        }
        if (WindowState() != estado) SetWindowState(estado);
    });
    // Read after the state change, because maximising alters both sizes.
    const int H = Height();
    const int W = Width();
    // Each line builds on sizes set just before, so the order must stay. With a height of 6255 and
    // a Frame1 height of 600, picFields gets 5175, the list 3975 and Frame1 a top of 5135.
    Silencioso([&] { picFields.SetHeight(H - Frame1.Height() - 480); });
    Silencioso([&] { ListView1.SetHeight(picFields.Height() - Frame1.Height() - 600); });
    Silencioso([&] { picFields.SetWidth(W - 120); });
    Silencioso([&] { ListView1.SetWidth(picFields.Width() - 20); });
    Silencioso([&] { Frame1.SetTop(H - Frame1.Height() - 520); });
    Silencioso([&] { HScroll1.SetTop(picFields.Height() - HScroll1.Height() - 120); });
    Silencioso([&] { HScroll1.SetWidth(W - 120); });
    Silencioso([&] {
        Frame1.SetLeft(0);
        Frame1.SetWidth(W);
    });
    Silencioso([&] { CmdAceptar.SetLeft(Frame1.Left() + 100); });
    Silencioso([&] { CmdCancelar.SetLeft((Frame1.Width() - CmdCancelar.Width()) / 2); });
    Silencioso([&] { CmdNueva.SetLeft(Frame1.Width() - (CmdCancelar.Width() + 150)); });
    Silencioso([&] {
        // The rest applies only while CmdNueva is hidden and two buttons share the row.
        if (CmdNueva.Visible()) return;
        // At 1695 each the two buttons need 3790 with their margins. In a narrower frame both are
        // halved to 847; otherwise Cancelar just moves to the place of the hidden button.
        if (CmdAceptar.Width() + CmdCancelar.Width() + 400 > Frame1.Width()) {
            CmdAceptar.SetWidth(CmdAceptar.Width() / 2);
            CmdCancelar.SetWidth(CmdAceptar.Width());
            CmdAceptar.SetLeft(Frame1.Left() + 100);
            CmdCancelar.SetLeft(Frame1.Width() - (CmdCancelar.Width() + 150));
            CmdNueva.SetLeft(CmdCancelar.Left());
        } else {
            CmdCancelar.SetLeft(CmdNueva.Left());
        }
    });
    // The caption bar stands right of the three buttons and ends with the list.
    Silencioso([&] { Label1.SetWidth(std::max(0, ListView1.Width() - Label1.Left())); });
    enCurso = false;
}

void Lib_FrmCons3::OrdenarPorFecha(const std::string& Cual) {
    // Dates are ordered by the server, since the list compares its cells as text. The ordered
    // statement serves one load only: Sql is put back afterwards, so the next click can order by
    // another column.
    const std::string guardada = Sql;
    // The test finds "order" anywhere in the statement. When it is there, the rows are reloaded
    // with the order they already have.
    if (!Contiene(Sql, "order")) {
        ListView1.SetSorted(false);
        ListView1.SetSortKey(0);
        OrdenarPorLwv = false;
        Sql += " order by " + Cual;
        // These two columns come newest first; other date columns come oldest first.
        if (vb::EqualsNoCase(Cual, "fechaDte") || vb::EqualsNoCase(Cual, "fechahorafinromaneo")) Sql += " desc ";
    }
    // Cual may refer to an element of mCampos, which the reload clears, so it must not be used
    // after this call.
    Form_Load();
    Sql = guardada;
}

// UsarUDBC is cleared first, so a failure to save the widths cannot leave it set. Such a failure
// reaches the dialog below and does not stop the window from closing.
void Lib_FrmCons3::Form_Unload(bool& /*cancel*/) {
    try {
        UsarUDBC = false;
        GrabarAnchosColumnas();
        ListView1.ListItems().Clear();
    } catch (const vb::RuntimeError& e) {
        forms::MsgBox(e.Description(), forms::vbCritical, "Aviso al Operador");
    }
}

// ---- Rows ------------------------------------------------------------------------

std::string Lib_FrmCons3::TextoCampo(ado::Recordset& rs, long i) {
    return suite::gUtil().ValorCampo(rs.Fields(i)).toString();
}

bool Lib_FrmCons3::EsColumnaNumerica(ado::Recordset& rs, long i) {
    ado::Field campo = rs.Fields(i);
    // Must agree with the 12-character columns of Encolumnar. idPlanillaMatanza counts as a number
    // by its name, whatever type the server reports.
    const long tipo = campo.Type();
    return tipo == adInteger || tipo == adCurrency || tipo == adNumeric ||
           vb::EqualsNoCase(campo.Name(), "idPlanillaMatanza");
}

std::string Lib_FrmCons3::TextoCelda(ado::Recordset& rs, long i) {
    // Numbers are aligned in 12 places, the width their column was given. As the list sorts text,
    // the alignment also keeps 9 before 10.
    const std::string texto = TextoCampo(rs, i);
    if (EsColumnaNumerica(rs, i)) return suite::gUtil().AlineaDerecha(texto, 12);
    return suite::gUtil().FormatoCodigo(std::string_view(texto));
}

// Chooses a stock colour from the reorder point and the stock. Point 0 with stock 5 gives level 1;
// point 10 with stock 15 gives level 2, and with stock 4 level 3. Whatever remains takes level 4,
// for example both at 0, or stock equal to the point. The empty text means no colour.
std::string Lib_FrmCons3::ColorFila(ado::Recordset& rs) {
    // A result without the reorder point or the stock has no colour.
    vb::Variant pp, stock;
    try {
        pp = suite::gUtil().ValorCampo(rs.Fields("PUNTOPEDIDO"));
        stock = suite::gUtil().ValorCampo(rs.Fields("Stock"));
    } catch (const vb::RuntimeError& e) {
        // Only the missing column is an ordinary case; other errors go on to the step in Leer that
        // called this method.
        if (e.Number() == kErrSinColumna) return {};
        throw;
    }
    const vb::Currency p = pp.toCurrency();
    const vb::Currency s = stock.toCurrency();
    const vb::Currency cero;
    const vb::Variant* color = &StkNivel4;
    if (p == cero && s > cero) {
        color = &StkNivel1;
    } else if (p > cero && s > p) {
        color = &StkNivel2;
    } else if (p > cero && s < p) {
        color = &StkNivel3;
    }
    return color->toString();
}

std::string Lib_FrmCons3::CarpetaMiniaturas(const std::string& rutaImagenes) const {
    return CarpetaMiniaturasArticulos(rutaImagenes, mTamanoImagen);
}

void Lib_FrmCons3::Leer(long /*Cdesde*/, int /*Cuantas*/) {
    // Reads the open result to its end, one list row per record; neither argument is used. Each
    // record is handled in several small steps, so a failure in one part of a row leaves the other
    // parts in place.
    vb::ErrorSteps pasos("FORM_LOAD", ManejoErroresAsk());
    pasos.passOver({kErrImageList, kErrIndiceImagen, kErrSinColumna});
    ado::Recordset& rs = *mRs;
    std::string rutaImagenes;
    // 1.
    pasos.run([&] { rutaImagenes = vb::Trim(DatosCfg("RUTAIMAGENES")); });
    // 2.
    bool vacio = false;
    // Both ends at once mean an empty result.
    pasos.run([&] { vacio = rs.Bof() && rs.Eof(); });
    if (pasos.left() || vacio) return;

    // In this mode rows need an IdArticulo and may carry a picture.
    const bool modoMiniaturas = Contiene(Sql, "articulos") && mMostrarImagen && mEsConsultaArticulos;
    // The default marks, as whole items.
    std::vector<std::string> marcas;
    // "1, 3,7" becomes "1", "3" and "7"; the blanks around commas do not count.
    for (const std::string& v : vb::Split(ValoresDefault, ",")) marcas.push_back(vb::Trim(v));

    bool fin = false;
    pasos.run([&] { fin = rs.Eof(); });
    while (!fin && !pasos.left()) {
        bool listar = true;
        std::string id;
        // 3.1 Thumbnail of the article.
        if (modoMiniaturas) {
            pasos.run([&] { id = vb::Trim(suite::gUtil().ValorCampo(rs.Fields("IdArticulo")).toString()); });
            // A record whose article number is blank or could not be read is left out of the list.
            if (id.empty()) {
                listar = false;
            } else {
                pasos.run([&] {
                    const std::string archivo = RutaMiniaturaArticulo(rutaImagenes, mTamanoImagen, id);
                    // The image list is not emptied by a reload, so each picture is added once
                    // under its "ART_" key and reused after later searches.
                    if (ExisteArchivo(archivo) && !existeEnImage("ART_" + id))
                        ImageArticulos.Add(forms::Picture{archivo, {}}, "ART_" + id);
                });
            }
        }
        if (listar) {
            // 3.2 Colour by stock.
            std::string color;
            if (mEsConsultaArticulos) pasos.run([&] { color = ColorFila(rs); });
            // 3.3-3.4 The row and its text.
            mItem = nullptr;
            // mItem was set to null before this step, so a failed Add cannot make the cells below
            // overwrite the previous row.
            pasos.run([&] {
                std::string icono;
                // A record without a picture file is listed all the same, without an icon.
                if (modoMiniaturas && ImageArticulos.Exists("ART_" + id)) icono = "ART_" + id;
                mItem = &ListView1.ListItems().Add("", "", icono);
            });
            if (mItem) {
                pasos.run([&] {
                    // The first column is the row's own text; the remaining ones are subitems
                    // written further down through TextoCelda.
                    mItem->SetText(EsColumnaNumerica(rs, 0) ? suite::gUtil().AlineaDerecha(TextoCampo(rs, 0), 12)
                                                            : vb::Trim(TextoCampo(rs, 0)));
                });
                // 3.5 Default marks match whole items.
                pasos.run([&] {
                    // Without a return column there is nothing to compare the default values with,
                    // so no row starts checked.
                    if (!CheckBoxes || CampoDevuelto.empty()) return;
                    const std::string valor = vb::Trim(suite::gUtil().ValorCampo(rs.Fields(CampoDevuelto)).toString());
                    for (const std::string& m : marcas) {
                        if (vb::EqualsNoCase(m, valor)) {
                            mItem->SetChecked(true);
                            break;
                        }
                    }
                });
                // 3.6 The cells.
                pasos.run([&] {
                    // Guards against more fields than headers. With six fields, the picture path
                    // last, there are five headers and n is 4: the row text plus subitems 1 to 4.
                    const long n = std::min<long>(rs.Fields().Count() - 1, ListView1.ColumnHeaders().Count() - 1);
                    const bool colorear = vb::EqualsNoCase(vb::Trim(MuestraStock), "SI") && mEsConsultaArticulos &&
                                          !vb::Trim(color).empty();
                    for (long i = 1; i <= n; ++i) {
                        if (modoMiniaturas && vb::EqualsNoCase(vb::Trim(rs.Fields(i).Name()), "RutaImagen")) continue;
                        mItem->SetSubItems(static_cast<int>(i), TextoCelda(rs, i));
                        if (colorear) {
                            Silencioso([&] {
                                // The conversion comes first, so a setting that is not a number
                                // leaves the row in its normal colour and weight.
                                const forms::Color c = AColor(vb::Variant(color));
                                mItem->SetBold(true);
                                mItem->SetForeColor(c);
                                mItem->SetSubItemBold(static_cast<int>(i), true);
                                mItem->SetSubItemForeColor(static_cast<int>(i), c);
                            });
                        }
                    }
                });
            }
        }
        // A step of its own, so that a failure in the cells above does not keep the reader on the
        // same record.
        pasos.run([&] { rs.MoveNext(); });
        pasos.run([&] { fin = rs.Eof(); });
    }
}

bool Lib_FrmCons3::existeEnImage(const std::string& Key) const {
    // The image list counts from 1. Keys that differ only in case count as the same picture.
    for (int i = 1; i <= ImageArticulos.Count(); ++i) {
        if (vb::EqualsNoCase(ImageArticulos.Item(i).Key, Key)) return true;
    }
    return false;
}

// ---- Search ----------------------------------------------------------------------

long Lib_FrmCons3::Busqueda(long Clave, const std::string& QueValor) {
    // Gives the 1-based number of the first row whose cell in that column begins with the text,
    // ignoring case, or 0 for none. "tor" finds "Tornillo" but not "Motor". An empty text matches
    // the first row. Clave counts from 0 like the search boxes, hence the + 1.
    long encontrada = 0;
    Silencioso([&] {
        const std::string buscado = vb::Trim(QueValor);
        long fila = 0;
        for (forms::ListItem& item : ListView1.ListItems()) {
            ++fila;
            const std::string texto = vb::Trim(item.ColumnText(static_cast<int>(Clave) + 1));
            if (texto.size() >= buscado.size() && vb::EqualsNoCase(texto.substr(0, buscado.size()), buscado)) {
                encontrada = fila;
                // Leaves only the lambda; the result travels in the captured variable.
                return;
            }
        }
    });
    return encontrada;
}

int Lib_FrmCons3::IndiceColumna(const std::string& Columna) {
    // Compares captions, not field names, and returns a 1-based position or 0 when there is none.
    // Of two equal captions the left one wins.
    int indice = 0;
    Silencioso([&] {
        auto& columnas = ListView1.ColumnHeaders();
        for (int i = 1; i <= columnas.Count(); ++i) {
            if (vb::EqualsNoCase(vb::Trim(columnas.Item(i).Text()), vb::Trim(Columna))) {
                indice = i;
                return;
            }
        }
    });
    return indice;
}

void Lib_FrmCons3::CmbSearch_GotFocus(int index) {
    // Remembered after the focus has gone to the list: ListView1_KeyDown sends typed characters to
    // this box.
    mIndiceBusqueda = index;
    Silencioso([&] { CmbSearch(index).SetBackColor(kColorBusqueda); });
}

void Lib_FrmCons3::CmbSearch_LostFocus(int index) {
    Silencioso([&] { CmbSearch(index).SetBackColor(forms::vbWhite); });
}

void Lib_FrmCons3::CmbSearch_Change(int index) {
    Silencioso([&] {
        const long fila = Busqueda(suite::gUtil().ConvierteAEntero(vb::Variant(index)), vb::Trim(CmbSearch(index).Text()));
        // With no match the present selection stays where it is.
        if (fila == 0) return;
        forms::ListItem& item = ListView1.ListItems().Item(static_cast<int>(fila));
        ListView1.SetSelectedItem(&item);
        item.EnsureVisible();
    });
}

void Lib_FrmCons3::CmbSearch_Click(int index) { CmbSearch_Change(index); }

void Lib_FrmCons3::CmbSearch_KeyDown(int index, int& keyCode, int shift) {
    Silencioso([&] {
        if (keyCode == forms::vbKeyF5) {
            BusquedaServidor(index);
        } else if (keyCode == forms::vbKeyDown || keyCode == forms::vbKeyUp || keyCode == forms::vbKeyPageDown ||
                   keyCode == forms::vbKeyPageUp) {
            // The list's handler receives a copy, so the box's own key code stays as it was. For
            // these keys the handler only clears mTeclaDesviada; the focus then moves to the list.
            int k = keyCode;
            ListView1_KeyDown(k, shift);
            ListView1.SetFocus();
        }
    });
}

void Lib_FrmCons3::CmbSearch_KeyPress(int /*index*/, int& keyAscii) {
    // ListView1_KeyDown has already written the character and moved the focus here, so the same
    // key's KeyPress arrives at this box. It is dropped once, and the next key is typed normally.
    if (!mTeclaDesviada) return;
    mTeclaDesviada = false;
    keyAscii = 0;
}

void Lib_FrmCons3::BusquedaServidor(int index) {
    // Narrows the result on the server by the text of one box. Conditions add up from search to
    // search until CmdNueva_Click clears them.
    forms::ComboBox& combo = CmbSearch(index);
    // The caller's statement is split once; each search adds one condition
    // before its tail.
    if (!mBusqueda) mBusqueda.emplace(mSqlInicial);
    std::string prefijo;
    // A column name present in several joined tables would be ambiguous, so it is qualified when
    // the statement itself uses the table as a prefix. If both prefixes occur, the second test
    // decides.
    if (Contiene(mBusqueda->Base(), "stk_ma_articulos.")) prefijo = "stk_ma_articulos.";
    if (Contiene(mBusqueda->Base(), "v_ma_articulos.")) prefijo = "v_ma_articulos.";
    std::string patron;
    if (CfgUsaConsultaLIKE) {
        // "tor 5" becomes "%tor%5%": the words may stand anywhere, in that order.
        patron = "%" + vb::Replace(combo.Text(), " ", "%") + "%";
    } else {
        // Here the value must begin with the text, and an asterisk is the operator's wildcard:
        // "tor*5" becomes "tor%5%".
        const std::string texto = suite::gUtil().ReemplazaTexto(combo.Text(), "*", "%");
        if (texto != combo.Text()) combo.SetText(texto);
        patron = texto + "%";
    }
    mBusqueda->Agrega(prefijo + combo.DataField(), patron);
    // The statement is rebuilt from the base and the conditions, so an order chosen by clicking a
    // date column does not carry over.
    Sql = mBusqueda->Texto();
    combo.SetText("");
    Form_Load();
}

void Lib_FrmCons3::CmdNueva_Click() {
    Silencioso([&] {
        // Both must go back together: with only Sql restored, the next F5 would bring the old
        // conditions back.
        Sql = mSqlInicial;
        if (mBusqueda) mBusqueda->Limpia();
    });
    Silencioso([&] { Form_Load(); });
    Silencioso([&] { CmbSearch(0).SetFocus(); });
}

// ---- Keys --------------------------------------------------------------------------

void Lib_FrmCons3::ListView1_KeyDown(int& keyCode, int shift) {
    // Cleared on each key, so a mark whose KeyPress never arrived cannot swallow a later
    // character.
    mTeclaDesviada = false;
    vb::ErrorSteps pasos("ListView1_KeyDown", ManejoErroresAsk());
    pasos.run([&] {
        // Left to the list, where the space bar toggles the check box of the row.
        if (keyCode == forms::vbKeySpace && CheckBoxes) return;
        if (keyCode == forms::vbKeyReturn) {
            CmdAceptar_Click();
            return;
        }
        // A shift of 1 is the Shift key alone. These keys change the quantity only when the caller
        // enabled it.
        if (UsaCantidades && ((keyCode == forms::vbKeyInsert && (shift == 1 || shift == 0)) ||
                              (keyCode == forms::vbKeyDelete && shift == 0))) {
            CambiaCantidad(keyCode, shift);
            return;
        }
        // Letters, digits and the keypad's digits go to the last search combo;
        // Backspace takes its last character back.
        std::string caracter;
        // For letters and digits the key code equals the ASCII code of the capital letter or
        // digit. Letters therefore arrive as capitals, which Busqueda ignores.
        if ((keyCode >= 47 && keyCode <= 93) || (keyCode == forms::vbKeySpace && !CheckBoxes)) {
            caracter = std::string(1, static_cast<char>(keyCode));
        } else if (keyCode >= forms::vbKeyNumpad0 && keyCode <= forms::vbKeyNumpad0 + 9) {
            caracter = std::string(1, static_cast<char>('0' + keyCode - forms::vbKeyNumpad0));
        } else if (keyCode != forms::vbKeyBack) {
            return;
        }
        forms::ComboBox& combo = CmbSearch(mIndiceBusqueda);
        std::string texto = combo.Text();
        if (caracter.empty()) {
            if (texto.empty()) return;
            // Texts are UTF-8, so the last character may take several bytes. The loop steps back
            // over continuation bytes: for "añ" (61 C3 B1) fin goes from 2 to 1 and "a" remains.
            size_t fin = texto.size() - 1;
            while (fin > 0 && (static_cast<unsigned char>(texto[fin]) & 0xC0) == 0x80) --fin;
            texto.resize(fin);
        } else {
            texto += caracter;
        }
        combo.SetFocus();
        combo.SetText(texto);
        // The character went to the search box: the key's own character
        // must not be typed there a second time.
        keyCode = 0;
        mTeclaDesviada = true;
    });
}

void Lib_FrmCons3::CambiaCantidad(int keyCode, int shift) {
    // Changes the quantity cell of the selected row and keeps its check box in step. Insert adds
    // one, Shift+Insert asks for the amount and Delete takes one off. Errors raised here are
    // handled by the step in ListView1_KeyDown.
    forms::ListItem* fila = ListView1.SelectedItem();
    if (!fila) vb::Raise(91, "No hay una fila seleccionada");
    const int columna = IndiceColumna(kColumnaCantidad);
    // Column 1 is the row's own text and has no subitem, so the quantity must stand in column 2 or
    // later.
    if (columna <= 1) vb::Raise(380, "La consulta no tiene columna de cantidades");
    const std::string celda = fila->SubItems(columna - 1);
    // The cell is read in the workstation's number format; a cell that is
    // not a number raises 13 to the handler's dialog.
    auto lee = [](const std::string& texto) {
        // A blank cell or answer counts as 0.
        return vb::Trim(texto).empty() ? 0.0 : vb::Variant(vb::Trim(texto)).toDouble();
    };
    if (keyCode == forms::vbKeyInsert && shift == 1) {
        auto respuesta = forms::InputBox("Ingrese la Cantidad del Articulo...", "Carga de Datos", celda);
        // A cancelled box changes nothing. A blank answer is different: it passes the check below,
        // is stored as "0.00" and unchecks the row.
        if (!respuesta) return;
        if (!vb::Trim(*respuesta).empty() && !vb::IsNumeric(vb::Variant(vb::Trim(*respuesta)))) {
            forms::MsgBox("La cantidad ingresada no es un número", forms::vbInformation, "Carga de Datos");
            return;
        }
        const double cantidad = lee(*respuesta);
        fila->SetSubItems(columna - 1, vb::Format(vb::Variant(cantidad), "########0.00"));
        fila->SetChecked(cantidad > 0);
    } else if (keyCode == forms::vbKeyInsert) {
        fila->SetSubItems(columna - 1, vb::Format(vb::Variant(lee(celda) + 1), "########0.0"));
        fila->SetChecked(true);
    } else {
        // The test below reads the formatted text, so the rounded value decides: "1.0" gives "0.0"
        // and the row is unchecked. A blank cell would go to -1 and is set to "0.00" instead; from
        // "3.0" the cell becomes "2.0" and the check stays.
        const std::string nueva = vb::Format(vb::Variant(lee(celda) - 1), "########0.0");
        fila->SetSubItems(columna - 1, nueva);
        if (lee(nueva) <= 0) {
            fila->SetChecked(false);
            fila->SetSubItems(columna - 1, "0.00");
        }
    }
}

void Lib_FrmCons3::ListView1_DblClick() { CmdAceptar_Click(); }

void Lib_FrmCons3::ListView1_ColumnClick(forms::ColumnHeader& column) {
    Silencioso([&] {
        ListView1.SetSortKey(column.Index() - 1);
        // The direction flips on each click, whichever column was sorted before. After a load that
        // sorted ascending, the first click sorts descending.
        ListView1.SetSortOrder(ListView1.SortOrder() == forms::lvwAscending ? forms::lvwDescending
                                                                             : forms::lvwAscending);
        ListView1.SetSorted(true);
    });
    // Date columns are then reloaded in server order, recognised by "fecha" or "vencimiento" in
    // the caption.
    Silencioso([&] {
        const std::string titulo = column.Text();
        if (!Contiene(titulo, "fecha") && !Contiene(titulo, "VENCIMIENTO")) return;
        // The server orders by the column's field, whatever its caption says.
        const size_t i = static_cast<size_t>(column.Index() - 1);
        // The field is worked out before the call because the reload clears the headers, and
        // column must not be used after it.
        OrdenarPorFecha(i < mCampos.size() ? mCampos[i] : titulo);
    });
}

void Lib_FrmCons3::Form_KeyDown(int& keyCode, int /*shift*/) {
    // The form sees keys before its controls because KeyPreview is on. The code is set to 0 so
    // that the focused control does not act on F12 as well.
    if (keyCode != forms::vbKeyF12 || !mEsConsultaArticulos) return;
    keyCode = 0;
    InformaFaltante();
}

void Lib_FrmCons3::InformaFaltante() {
    // Records the selected article as out of stock once the operator confirms. The cells are found
    // by caption, and a column that is not there counts as an empty text.
    forms::ListItem* fila = ListView1.SelectedItem();
    if (!fila) return;
    auto texto = [&](const std::string& columna) {
        const int i = IndiceColumna(columna);
        return i > 0 ? fila->ColumnText(i) : std::string();
    };
    const std::string id = texto("idarticulo");
    const std::string descripcion = texto("Descripcion");
    if (forms::MsgBox("Desea informar el articulo " + vb::Trim(id) + " " + vb::Trim(descripcion) +
                          "\r\ncomo un faltante de stock?",
                      forms::vbYesNo + forms::vbQuestion, "Atención!") != forms::vbYes)
        return;
    // The note goes through gDB() even when the lookup itself runs on the other connection.
    DB_Dll& db = gDB();
    // The date as the engine's own literal: no regional format reaches the server.
    std::string sentencia = "INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (" +
                            db.SQLValue(vb::Variant(forms::Host().Now())) + ", " +
                            db.SQLValue(vb::Variant(suite::gUtil().FormatoCodigo(std::string_view(id), 25))) + ", " +
                            db.SQLValue(vb::Variant(vb::Trim(descripcion))) + ", " +
                            db.SQLValue(vb::Variant(db.gUsuario)) + ")";
    db.EjecutaConsultaSQL(sentencia);
}

// ---- Answer ------------------------------------------------------------------------

void Lib_FrmCons3::CmdAceptar_Click() {
    // With check boxes the answer is one value per checked row; without them it is the selected
    // row's further columns plus ValorDevuelto. The window hides only if the steps were not
    // abandoned.
    vb::ErrorSteps pasos("CmdAceptar_Click", ManejoErroresAsk());
    if (CheckBoxes) {
        pasos.run([&] {
            // Without a named return column, the first one is used.
            if (CampoDevuelto.empty() && ListView1.ColumnHeaders().Count() > 0)
                CampoDevuelto = ListView1.ColumnHeaders().Item(1).Text();
        });
        pasos.run([&] {
            if (!Valores) Valores = std::make_shared<ColeccionTextos>();
            const int columna = IndiceColumna(CampoDevuelto);
            for (forms::ListItem& item : ListView1.ListItems()) {
                if (!item.Checked()) continue;
                // Tested inside the loop, so a missing column is an error only when some row is
                // checked.
                if (columna < 1) vb::Raise(380, "La columna " + CampoDevuelto + " no está en la consulta");
                Valores->push_back(item.ColumnText(columna));
            }
        });
    } else {
        pasos.run([&] {
            forms::ListItem* fila = ListView1.SelectedItem();
            // With no row selected the window still closes, ValorDevuelto stays as it was and
            // Valores stays empty.
            if (!fila) return;
            if (!Valores) Valores = std::make_shared<ColeccionTextos>();
            // Valores gets one entry per requested name, in the same order, so it can be read by
            // position. A name without a column repeats the value taken before it. ValorDevuelto
            // likewise falls back to the last value taken when CampoDevuelto is blank or not in
            // the list.
            std::string tomado;
            if (CmpsDevueltos) {
                for (const std::string& nombre : *CmpsDevueltos) {
                    const int columna = IndiceColumna(nombre);
                    if (columna > 0) tomado = fila->ColumnText(columna);
                    Valores->push_back(tomado);
                }
            }
            if (!vb::Trim(CampoDevuelto).empty()) {
                const int columna = IndiceColumna(CampoDevuelto);
                if (columna > 0) tomado = fila->ColumnText(columna);
            }
            ValorDevuelto = tomado;
        });
    }
    if (pasos.left()) return;
    Hide();
}

void Lib_FrmCons3::CmdCancelar_Click() {
    Silencioso([&] { ValorDevuelto.clear(); });
    // Only this window's pointers are dropped; a collection still held elsewhere keeps its
    // contents. The null Valores is what tells a cancel from an accept with nothing chosen.
    CmpsDevueltos.reset();
    Valores.reset();
    Silencioso([&] { Hide(); });
}

void Lib_FrmCons3::CmdTodos_Click() {
    Silencioso([&] {
        // Inverts each row rather than checking them all: a second click restores the first state.
        for (forms::ListItem& item : ListView1.ListItems()) item.SetChecked(!item.Checked());
    });
}

void Lib_FrmCons3::CmdNuevo_Click() {
    Silencioso([&] {
        // Only the comparison uses capitals; the parameter keeps mTabla as written in the
        // statement.
        const std::string tabla = vb::UCase(vb::Trim(mTabla));
        std::string programa = "SHELL:TORVANEL";
        std::string parametro = mTabla;
        // Keeps the defaults set above, as does a table that matches none of the branches: the
        // general program with the table name as its parameter.
        if (tabla == "V_TA_RUBROS" || tabla == "V_TA_UNIDAD") {
        } else if (tabla == "VT_CLIENTES") {
            // Customers and suppliers share one program; the parameter "1" or "0" tells them
            // apart.
            programa = "SHELL:MIRLATOS";
            parametro = "1";
        } else if (tabla == "VT_PROVEEDORES") {
            programa = "SHELL:MIRLATOS";
            parametro = "0";
        } else if (tabla == "V_TA_TECNICOS") {
            programa = "SHELL:TECNICOS";
            parametro.clear();
        } else if (tabla == "V_TA_VENDEDORES") {
            programa = "SHELL:VENDEDORES";
            parametro.clear();
        } else if (tabla == "V_MA_ARTICULOS" || tabla == "VT_MA_ARTICULOS") {
            // VT_MA_ARTICULOS can also stand for the stock view, since LeerAnchosColumnas renames
            // mTabla once it has found widths for it.
            programa = "SHELL:ARTICULOS";
            parametro.clear();
        }
        int32_t tarea = 0;
        MenuExes(programa, parametro, tarea);
    });
}

void Lib_FrmCons3::CmdConfigurar_Click() {
    Silencioso([&] {
        std::string parametro = "*" + mTabla;
        int32_t tarea = 0;
        MenuExes("SHELL:PELUMAR", parametro, tarea);
    });
}

void Lib_FrmCons3::HScroll1_Change() {
    // A negative left edge slides the container out to the left and brings the columns on the
    // right into view.
    Silencioso([&] { picFields.SetLeft(-HScroll1.Value()); });
}

// ---- Column widths -------------------------------------------------------------------

void Lib_FrmCons3::LeerAnchosColumnas() {
    // The stock view shares the widths of the article master.
    std::vector<std::string> lineas;
    const std::string tabla = vb::EqualsNoCase(mTabla, "Stk_ma_articulos") ? "VT_MA_ARTICULOS" : mTabla;
    if (!LeeLineasAnchos(tabla, lineas)) return;
    // Renamed only after widths were found, so that GrabarAnchosColumnas saves them under the name
    // they were read from.
    mTabla = tabla;
    try {
        auto& columnas = ListView1.ColumnHeaders();
        // Each line holds one width and a bar per column. "1200|800|" sets column 1 to 1200, is
        // cut to "800|" and sets column 2 to 800. Later lines overwrite earlier ones, and widths
        // beyond the last column are ignored.
        for (std::string anchos : lineas) {
            for (int i = 1; i <= columnas.Count(); ++i) {
                const size_t barra = anchos.find('|');
                // Raised for a line with fewer widths than columns and caught at the end of this
                // method; it never reaches the operator.
                if (barra == std::string::npos) vb::Raise(5, "Faltan anchos de columnas");
                const double w = LeeAncho(anchos.substr(0, barra));
                auto& columna = columnas.Item(i);
                columna.SetWidth(w);
                if (CmbSearch.Exists(i - 1)) {
                    CmbSearch(i - 1).SetLeft(static_cast<int>(columna.Left()));
                    CmbSearch(i - 1).SetWidth(static_cast<int>(w));
                }
                anchos.erase(0, barra + 1);
            }
        }
    } catch (const vb::RuntimeError&) {
        // A short or damaged line ends the reading; the columns set so far keep their widths.
    }
}

void Lib_FrmCons3::GrabarAnchosColumnas() {
    // Writes the format LeerAnchosColumnas reads. The bar after the last width is needed too,
    // because the reader looks for one after every width.
    if (!GrabarCfg) return;
    std::string anchos;
    for (forms::ColumnHeader& columna : ListView1.ColumnHeaders())
        anchos += vb::Variant(static_cast<float>(columna.Width())).toString() + "|";
    if (!GrabaAnchosConsulta(mTabla, anchos))
        vb::Raise(75, "No se pudo grabar el archivo de anchos de columnas");
}

void Lib_FrmCons3::Form_QueryUnload(bool& cancel, int unloadMode) {
    // Closing with the title bar's button answers as "Cancelar" does.
    if (unloadMode == forms::vbFormControlMenu && Visible()) {
        cancel = true;
        CmdCancelar_Click();
    }
}
