/*
 * Searches the vouchers of the type in TC, lists them and hands the chosen one back through the
 * form's public fields. ConsultaCptes runs on load and on each press of the search button: it
 * reduces a qualified TC to a plain type, lays out the columns, opens the statement and adds the
 * rows through LlenaFila. CmdAceptar_Click later reads the result back from the cells by position,
 * so Encolumnar, LlenaFila and that handler must agree on the column order of each type. Events
 * run between rows, which is why the search guards against a second start and against the dialog
 * closing under it.
 */
#include "vouchers/FrmConsComprobantes.h"

#include "database/DB_Dll.h"
#include "forms/Host.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Format.h"
#include "runtime/Strings.h"
#include "startup/Formatting.h"
#include "startup/ServerServices.h"
#include "startup/Styling.h"
#include "suite/ClsUtilidades.h"
#include "suite/Suite.h"

namespace {

using forms::Color;

// The result has no column of the requested name; invalid property value.
constexpr long kNoHayCampo = 3265;
// Both this error and kNoHayCampo are passed over during a search, so they do not go through
// TratamientoErrores.
constexpr long kValorPropiedad = 380;

// Compares without regard to case. An empty list matches nothing, which is why the last entry of
// kFamilias has to be chosen as a default.
bool EsTipo(const std::string& tc, std::initializer_list<const char*> tipos) {
    for (const char* t : tipos)
        if (vb::EqualsNoCase(tc, t)) return true;
    return false;
}

// For these types CmdAceptar_Click returns cell 1 as the voucher number and cell 2 as
// IdComplemento.
bool EsComplemento(const std::string& tc) {
    return EsTipo(tc, {"OT", "NP", "FC", "RM", "ND", "NC", "NCFP", "OP", "FP", "GF"});
}
// For these types cell 2 holds the supplier's account, which CmdAceptar_Click returns in
// Proveedor.
bool EsProveedor(const std::string& tc) {
    return EsTipo(tc, {"FCC", "NCC", "LNCC", "NCPE", "NDPR", "NCCP", "NDC", "LNDC", "RMC"});
}

// The qualified types the caller may set, what TC becomes and the mark set.
struct Calificado {
    const char* tc;
    const char* queda;
    bool pendientes;
    bool transporte;
};
// "RM/PENDIENTES_COMPRAS", for example, leaves TC as "RMC" with the pending mark set. "RM-T" is a
// passing value: it selects the transport columns and then becomes "RM". The "FC/ANTICIPOS" and
// "FP/PENDIENTES" entries set neither mark.
constexpr Calificado kCalificados[] = {
    {"RM/PENDIENTES", "RM", true, false},         {"NP/PENDIENTES", "NP", true, false},
    {"OT/PENDIENTES", "OT", true, false},         {"RM/PENDIENTES_COMPRAS", "RMC", true, false},
    {"PR/PENDIENTES", "PR", true, false},         {"FC/ANTICIPOS", "FC", false, false},
    {"RM/TRANSPORTE", "RM-T", false, true},       {"FP/PENDIENTES", "FP", false, false},
};

// The images of ImageList1, by their tags, in order.
struct Imagen {
    const char* tag;
    const char* stock;
};
// The tag becomes the image's key in ImageList1. "Generico" must stay in the table, as
// ObtieneIndiceImagen falls back on it for types without a picture of their own.
constexpr Imagen kImagenes[] = {
    {"PR", "document-quotation"},      {"Anulado", "document-cancelled"}, {"Aprobado", "document-approved"},
    {"FC", "document-invoice"},        {"NC", "document-credit"},         {"ND", "document-debit"},
    {"OT", "document-work-order"},     {"Generico", "document"},          {"T3", "document-third-party"},
    {"OC", "document-purchase-order"}, {"OCG", "document-warranty"},
};

struct Columna {
    const char* titulo;
    // Column width, counted in letters "X" of the form's font.
    int letras;
};
// The titles stand in cell order: the first is the row's own text (cell 0), the next is sub-item
// 1, and so on. Moving one means moving the matching celda call in LlenaFila and, for cells that
// are returned, the index in CmdAceptar_Click.
struct Familia {
    std::initializer_list<const char*> tipos;
    std::initializer_list<Columna> columnas;
};

// Column families, checked in order; the last one takes any other type.
const Familia kFamilias[] = {
    {{"RM-T"}, {{"ID", 5}, {"COMPROBANTE", 15}, {"COMPLEMENTO", 6}, {"FECHA", 20}, {"CUENTA", 13}}},
    {{"OT", "FC", "RM", "ND", "NC", "NCFP", "OP", "NP", "FP", "GF"},
     {{"FECHA", 20}, {"COMPROBANTE", 15}, {"ID", 5}, {"NOMBRE", 21}, {"Referencia", 15}, {"IMPORTE", 10}}},
    {{"FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "RMC", "NCPE", "NDPR"},
     {{"FECHA", 13}, {"COMPROBANTE", 15}, {"PROVEEDOR", 15}, {"NOMBRE", 21}, {"CONCEPTO", 21}, {"IMPORTE", 10}}},
    {{"PR"}, {{"FECHA", 13}, {"COMPROBANTE", 15}, {"NOMBRE", 21}, {"ID", 5}, {"Referencia", 21}, {"IMPORTE", 10}}},
    {{"T3"}, {{"Nº Int.", 7}, {"FECHA", 13}, {"COMPROBANTE", 15}, {"ID", 4}, {"FH Envio", 10}, {"FH Recep", 10}}},
    {{"OC"},
     {{"FECHA", 13}, {"PROVEEDOR", 13}, {"COMPROBANTE", 17}, {"IMPORTE", 9}, {"COMENTARIOS", 15},
      {"Inf. Recepción", 15}}},
    {{}, {{"FECHA", 13}, {"COMPROBANTE", 15}, {"CUENTA", 15}, {"NOMBRE", 21}, {"CONCEPTO", 21}, {"IMPORTE", 10}}},
};

// Colour of the reference cell of orders and invoices: orange.
constexpr Color kNaranja = 33023;

// Raises kNoHayCampo when the result has no such column; Bandera and Tiene depend on that error to
// detect it.
vb::Variant Valor(ado::Recordset& rs, const std::string& campo) {
    return suite::gUtil().ValorCampo(rs.Fields(campo));
}
std::string Texto(ado::Recordset& rs, const std::string& campo) { return Valor(rs, campo).toString(); }
std::string FechaCorta(ado::Recordset& rs, const std::string& campo) {
    const vb::Variant v = Valor(rs, campo);
    // An empty date stays an empty cell instead of being passed to Format.
    return vb::TextOf(v).empty() ? std::string() : vb::Format(v, FormatoFecha());
}
// A flag is true when non-zero; Null (read as "") is false. A flag the
// result lacks lets the step it guards run, as the search always has.
bool Bandera(ado::Recordset& rs, const std::string& campo) {
    vb::Variant v;
    try {
        v = Valor(rs, campo);
    } catch (const vb::RuntimeError& e) {
        // Just the missing column is answered here; any other error goes on to the step that asked
        // for the flag.
        if (e.Number() == kNoHayCampo) return true;
        throw;
    }
    // Tested before the conversion, because an empty text is no number. After it, 1 and -1 both
    // count as true.
    if (vb::TextOf(v).empty()) return false;
    return v.toDouble() != 0;
}
// Whether the result has the column.
bool Tiene(ado::Recordset& rs, const std::string& campo) {
    // Asking for the field is the test itself; its value is not read.
    try {
        rs.Fields(campo);
        return true;
    } catch (const vb::RuntimeError& e) {
        if (e.Number() == kNoHayCampo) return false;
        throw;
    }
}

}  // namespace

FrmConsComprobantes::FrmConsComprobantes() : forms::Form("FrmConsComprobantes") {
    SetCaption("Consulta de Comprobantes");
    SetBorderStyle(forms::vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetWidth(9090);
    SetHeight(5220);

    //                Left   Top  Width Height
    TxtNombre.Move(    120,  120, 3615,  285);
    TxtNumero.Move(   3840,  120, 3495,  285);
    CmdBuscar.Move(   7440,  120, 1575,  255);
    ListView1.Move(      0,  480, 9015, 4095);
    CmdAceptar.Move(  2198, 4680, 2055,  495);
    CmdCancelar.Move( 4838, 4680, 2055,  495);

    // The cue is real text in the box, not a separate hint, so CondicionCajas has to recognise it
    // and leave it out of the search.
    TxtNombre.SetText(kCueNombre);
    TxtNombre.SetToolTipText("Ingrese parte del nombre buscado");
    TxtNumero.SetText(kCueNumero);
    TxtNumero.SetToolTipText("Ingrese parte del numero buscado");
    CmdBuscar.SetCaption("&Buscar");
    CmdAceptar.SetCaption("&Aceptar");
    CmdCancelar.SetCaption("&Cancelar");

    ListView1.SetView(forms::lvwReport);
    ListView1.SetFullRowSelect(true);
    // Keeps the chosen row marked while the focus is in a text box or on a button.
    ListView1.SetHideSelection(false);
    ListView1.SetSortOrder(forms::lvwAscending);
    ImageList1.SetImageSize(16, 16);
    for (const Imagen& i : kImagenes) ImageList1.Add(forms::StockPicture(i.stock), i.tag);
    ListView1.SetSmallIcons(&ImageList1);

    CmdAceptar.OnClick = [this] { CmdAceptar_Click(); };
    CmdCancelar.OnClick = [this] { CmdCancelar_Click(); };
    CmdBuscar.OnClick = [this] { CmdBuscar_Click(); };
    ListView1.OnColumnClick = [this](forms::ColumnHeader& c) { ListView1_ColumnClick(c); };
    ListView1.OnBeforeLabelEdit = [this](bool& cancel) { ListView1_BeforeLabelEdit(cancel); };
    ListView1.OnAfterLabelEdit = [this](bool& cancel, std::string& t) { ListView1_AfterLabelEdit(cancel, t); };
    ListView1.OnDblClick = [this] { ListView1_DblClick(); };
    ListView1.OnKeyDown = [this](int& k, int shift) { ListView1_KeyDown(k, shift); };
    TxtNombre.OnGotFocus = [this] { TxtNombre_GotFocus(); };
    TxtNombre.OnKeyPress = [this](int& k) { TxtNombre_KeyPress(k); };
    TxtNumero.OnGotFocus = [this] { TxtNumero_GotFocus(); };
    TxtNumero.OnKeyPress = [this](int& k) { TxtNumero_KeyPress(k); };
}

FrmConsComprobantes::~FrmConsComprobantes() = default;

// The first search runs during the load, so the caller has to set TC and Filtro before the form is
// loaded.
void FrmConsComprobantes::Form_Load() { ConsultaCptes(); }

void FrmConsComprobantes::Form_Unload(bool& /*cancel*/) {
    ListView1.ListItems().Clear();
    // fila_ points at an item of the list just cleared and would dangle. A search still in its
    // loop finds the form unloaded after DoEvents and stops before adding another row.
    fila_ = nullptr;
    Hide();
}

// Returns a 1-based position in ImageList1. Keys are compared trimmed and without regard to case;
// "RM" has no image of its own, so it gives that of "Generico", position 8.
int FrmConsComprobantes::ObtieneIndiceImagen(const std::string& tag) const {
    auto busca = [this](const std::string& t) {
        const std::string buscado = vb::Trim(t);
        for (int i = 1; i <= ImageList1.Count(); ++i)
            if (vb::EqualsNoCase(vb::Trim(ImageList1.Item(i).Key), buscado)) return i;
        return 0;
    };
    const int i = busca(tag);
    return i ? i : busca("Generico");
}

void FrmConsComprobantes::Encolumnar() {
    vb::ErrorSteps pasos("Encolumnar", [](const vb::RuntimeError& e, const std::string& rutina) {
        return static_cast<int>(gDB().TratamientoErrores(e, 18, rutina));
    });
    pasos.run([&] { ListView1.ColumnHeaders().Clear(); });
    // Starts from the last family, whose empty type list can never match, so a type found nowhere
    // else keeps it.
    const Familia* familia = &kFamilias[std::size(kFamilias) - 1];
    for (const Familia& f : kFamilias)
        if (EsTipo(TC, f.tipos)) {
            familia = &f;
            break;
        }
    for (const Columna& c : familia->columnas)
        if (!pasos.run([&] {
                // The width is that of a run of "X": COMPROBANTE with 15 letters gets the width of
                // fifteen of them. A step that reports false ends the layout with the columns
                // added so far.
                ListView1.ColumnHeaders().Add("", c.titulo, TextWidth(std::string(static_cast<size_t>(c.letras), 'X')),
                                              0);
            }))
            return;
}

// A box counts when it is neither empty nor still showing its cue. Typing 123 in the number box
// gives IDCOMPROBANTE with "%123%"; when neither box counts, the condition comes back empty.
comprobantes::CondicionCaja FrmConsComprobantes::CondicionCajas() const {
    auto cuenta = [](const forms::TextBox& caja, const char* cue) {
        return !caja.Text().empty() && !vb::EqualsNoCase(caja.Text(), cue);
    };
    // The number box wins when both count.
    if (cuenta(TxtNumero, kCueNumero)) return {"IDCOMPROBANTE", "%" + vb::Trim(TxtNumero.Text()) + "%"};
    if (cuenta(TxtNombre, kCueNombre)) return {"NOMBRE", "%" + vb::Trim(TxtNombre.Text()) + "%"};
    return {};
}

void FrmConsComprobantes::ConsultaCptes() {
    // A search started while another is still adding rows waits for it.
    if (buscando_) return;
    buscando_ = true;
    // Clears the mark on every way out, early returns and exceptions included; if it stayed set,
    // later searches would return at once.
    struct Fin {
        bool& b;
        ~Fin() { b = false; }
    } fin{buscando_};

    vb::ErrorSteps pasos("ConsultarCptes", [](const vb::RuntimeError& e, const std::string& rutina) {
        return static_cast<int>(gDB().TratamientoErrores(e, 18, rutina));
    });
    // With these two passed over, a column the result lacks costs its own cell and not the whole
    // search.
    pasos.passOver({kNoHayCampo, kValorPropiedad});

    pasos.run([&] {
        ListView1.ListItems().Clear();
        fila_ = nullptr;
    });
    pasos.run([&] { ListView1.SetMultiSelect(false); });
    // Turned off on every search and on again below just for "OC", the one type where several rows
    // can be returned together.
    pasos.run([&] { ListView1.SetCheckboxes(false); });
    pasos.run([&] {
        mPendientes = false;
        mTransporte = false;
        for (const Calificado& c : kCalificados)
            if (vb::EqualsNoCase(TC, c.tc)) {
                // TC itself is overwritten, so from here on the form, LlenaFila and
                // CmdAceptar_Click see the plain type, and the two marks carry the rest.
                TC = c.queda;
                mPendientes = c.pendientes;
                mTransporte = c.transporte;
                break;
            }
    });
    pasos.run([&] {
        if (vb::EqualsNoCase(TC, "OC")) ListView1.SetCheckboxes(true);
    });
    // Must run while TC may still be "RM-T"; after the change to "RM" below, the transport layout
    // could no longer be told from that of ordinary "RM" vouchers.
    pasos.run([&] { Encolumnar(); });
    pasos.run([&] { suite::gUtil().CentraFormulario(*this, false); });
    pasos.run([&] { AsignaIconoFormulario(*this); });
    pasos.run([&] {
        if (mTransporte) TC = "RM";
    });
    comprobantes::Busqueda busqueda;
    pasos.run([&] {
        busqueda.TC = TC;
        busqueda.Pendientes = mPendientes;
        busqueda.Transporte = mTransporte;
        // Passed by address: the search reads the form's own Filtro, and busqueda does not outlive
        // this call.
        busqueda.Filtro = &Filtro;
        busqueda.Caja = CondicionCajas();
        busqueda.Ajustes = comprobantes::LeeAjustesBusqueda();
        busqueda.FechaServidor = [] { return FechaServidor(); };
    });
    if (pasos.left()) return;
    // Created by the first search and reused by later ones, so the object outlives this call.
    if (!mRsComprobantes) mRsComprobantes = std::make_unique<ado::Recordset>();
    ado::Recordset& rs = *mRsComprobantes;
    pasos.run([&] {
        ultima_ = comprobantes::ArmaSentencia(busqueda);
        // The open gets a copy, so ultima_ keeps the statement as it was built whatever the call
        // does to its argument.
        std::string texto = ultima_.Texto;
        gDB().AbrirRecordsetParam(texto, ultima_.Valores, rs, nullptr, 0, 1, -1, true);
    });
    bool vacio = false;
    pasos.run([&] { vacio = rs.Eof(); });
    if (pasos.left()) return;
    // The dialog closed while the statement ran (the open lets events run).
    if (!IsLoaded()) {
        gDB().CierraRecordset(rs);
        return;
    }
    if (vacio) {
        gDB().CierraRecordset(rs);
        return;
    }
    while (!pasos.left()) {
        // Starts as true so that a failing Eof ends the loop instead of repeating it without end.
        bool fin = true;
        pasos.run([&] { fin = rs.Eof(); });
        if (fin || pasos.left()) break;
        bool pasar = false;
        // The operator gave up on a failing cell: the rows so far stay and
        // the result stays open until the next search.
        if (!LlenaFila(rs, pasar)) return;
        // Also reached for a row LlenaFila left out; without this step the loop would meet the
        // same record again.
        pasos.run([&] { rs.MoveNext(); });
        forms::Host().DoEvents();
        // The dialog closed while the list was filling: the search ends.
        if (!IsLoaded()) break;
    }
    // When the operator gave up, the result is left open here too; otherwise it is closed, whether
    // the rows ran out or the dialog closed.
    if (pasos.left()) return;
    gDB().CierraRecordset(rs);
}

// Adds one row for the current record, with a branch for each group of types that fills the cells
// in the order of the titles set by Encolumnar. Returns false when the operator gave up on an
// error. pasar comes back true when the record is left out on purpose, which still returns true so
// that the search goes on.
bool FrmConsComprobantes::LlenaFila(ado::Recordset& rs, bool& pasar) {
    vb::ErrorSteps pasos("ConsultarCptes", [](const vb::RuntimeError& e, const std::string& rutina) {
        return static_cast<int>(gDB().TratamientoErrores(e, 18, rutina));
    });
    pasos.passOver({kNoHayCampo, kValorPropiedad});
    // Adds the row and points fila_ at it for the icon and cell steps that follow. An empty name
    // gives a row without an icon.
    auto nueva = [&](const std::string& icono) {
        const std::string clave = icono.empty() ? std::string() : ImageList1.Item(ObtieneIndiceImagen(icono)).Key;
        fila_ = &ListView1.ListItems().Add("", "", clave);
    };
    auto icono = [&](const std::string& tag) { fila_->SetSmallIcon(ImageList1.Item(ObtieneIndiceImagen(tag)).Key); };
    // Each cell is a step of its own, and valor is called inside it, so a field that cannot be
    // read spoils one cell and the others are still filled. Index 0 is the row's text; from 1 on
    // they are sub-items.
    auto celda = [&](int i, const std::function<std::string()>& valor) {
        pasos.run([&] {
            if (!fila_) return;
            if (i == 0) fila_->SetText(valor());
            else fila_->SetSubItems(i, valor());
        });
    };

    // TC already reads "RM" here, so the mark alone tells these rows apart. Cell 0, under "ID",
    // stays empty; number and complement go to cells 1 and 2, where CmdAceptar_Click looks for
    // them.
    if (vb::EqualsNoCase(TC, "RM") && mTransporte) {
        pasos.run([&] { nueva(""); });
        celda(1, [&] { return Texto(rs, "IdComprobante"); });
        celda(2, [&] { return Texto(rs, "IdComplemento"); });
        celda(3, [&] { return FechaCorta(rs, "Fecha"); });
        celda(4, [&] { return Texto(rs, "CuentaProveedor"); });
    } else if (vb::EqualsNoCase(TC, "T3")) {
        pasos.run([&] { nueva(""); });
        // The row's text is what CmdAceptar_Click returns for "T3", not the voucher number in cell
        // 2.
        celda(0, [&] { return Texto(rs, "Id"); });
        celda(1, [&] { return FechaCorta(rs, "Fecha"); });
        celda(2, [&] { return Texto(rs, "IdComprobante"); });
        celda(3, [&] { return Texto(rs, "IdComplemento"); });
        celda(4, [&] { return Texto(rs, "FECHAENVIADO"); });
        celda(5, [&] { return Texto(rs, "FECHARECIBIDO"); });
    } else if (EsTipo(TC, {"FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "RMC"})) {
        pasos.run([&] { nueva(TC); });
        // The row starts with its type's icon and is changed afterwards, so an error in reading
        // the flag leaves a usable icon.
        pasos.run([&] {
            if (Bandera(rs, "anulada")) icono("Anulado");
        });
        celda(0, [&] { return FechaCorta(rs, "Fecha"); });
        celda(1, [&] { return Texto(rs, "IdComprobante"); });
        celda(2, [&] { return Texto(rs, "Cuenta"); });
        celda(3, [&] { return Texto(rs, "nombre"); });
        celda(4, [] { return std::string(); });
        celda(5, [&] { return Texto(rs, "Importe"); });
    } else if (EsTipo(TC, {"NCPE", "NDPR"})) {
        pasos.run([&] { nueva(TC); });
        celda(0, [&] { return FechaCorta(rs, "Fecha"); });
        // The number is put together from three fields: "0001", "00000123" and "A" would show as
        // "000100000123A".
        celda(1, [&] { return Texto(rs, "Sucursal") + Texto(rs, "Numero") + Texto(rs, "letra"); });
        celda(2, [&] { return Texto(rs, "Cuenta"); });
        // The name is not taken from the result but looked up by account, which costs one lookup
        // for each row.
        celda(3, [&] {
            return gDB()
                .DatosTablaParam("VT_PROVEEDORES", Valor(rs, "Cuenta"), "RAZON_SOCIAL", "Codigo", 8, "", true, false)
                .toString();
        });
        celda(4, [&] { return Texto(rs, "Detalle"); });
        celda(5, [&] { return Texto(rs, "Importe"); });
    } else if (vb::EqualsNoCase(TC, "PR")) {
        pasos.run([&] { nueva("PR"); });
        pasos.run([&] {
            if (Bandera(rs, "anulada")) icono("Anulado");
        });
        celda(0, [&] { return FechaCorta(rs, "Fecha"); });
        celda(1, [&] { return Texto(rs, "IdComprobante"); });
        celda(2, [&] { return Texto(rs, "nombre"); });
        celda(3, [] { return std::string(); });
        celda(4, [&] { return Texto(rs, "comentarios"); });
        celda(5, [&] { return Texto(rs, "Importe"); });
    } else if (vb::EqualsNoCase(TC, "OC")) {
        pasos.run([&] { nueva("OC"); });
        pasos.run([&] {
            if (Bandera(rs, "Garantia")) icono("OCG");
        });
        // Runs after the warranty step so that a cancelled order shows as cancelled even when it
        // is also under warranty.
        pasos.run([&] {
            if (Bandera(rs, "anulada")) icono("Anulado");
        });
        celda(0, [&] { return FechaCorta(rs, "Fecha"); });
        celda(1, [&] { return Texto(rs, "Cuenta") + " " + Texto(rs, "nombre"); });
        celda(2, [&] { return Texto(rs, "IdComprobante"); });
        celda(3, [&] { return Texto(rs, "Importe"); });
        celda(4, [&] { return Texto(rs, "comentarios"); });
        // Shows the voucher of type "IR" in v_mv_stock whose origin is this order, again with one
        // lookup for each row.
        celda(5, [&] {
            return gDB()
                .DatosTablaParam("v_mv_stock", Valor(rs, "IdComprobante"), "idcomprobante", "IDCOMPROBANTE_ORIGEN", 8,
                                 "TC_origen = 'OC' AND TC = 'IR'", true, false)
                .toString();
        });
    } else {
        // General rows.
        bool aprobadoPorPreparacion = false;
        if (mPendientes && vb::EqualsNoCase(TC, "NP")) {
            pasos.run([&] {
                // The row's code as stored, compared as the database does:
                // case and trailing blanks aside, leading blanks count.
                if (!vb::EqualsNoCase(vb::RTrim(Texto(rs, "TC")), "NP")) return;
                // Taken as not prepared until a date says otherwise, so a result without the
                // FechaPreparacion column leaves out all its "NP" rows.
                bool sinPreparar = true;
                if (Tiene(rs, "FechaPreparacion")) sinPreparar = Valor(rs, "FechaPreparacion").toString().empty();
                if (sinPreparar) pasar = true;
                else aprobadoPorPreparacion = true;
            });
            // Leaves before nueva, so a record that is passed over adds no empty line to the list.
            if (pasar) return !pasos.left();
        }
        pasos.run([&] { nueva(TC); });
        // Cancelled is tested first and wins over approved.
        pasos.run([&] {
            if (Bandera(rs, "anulada")) icono("Anulado");
            else if (Bandera(rs, "APROBADO")) icono("Aprobado");
        });
        // Comes last, so an order that has a preparation date shows as approved whichever icon the
        // flags chose.
        if (aprobadoPorPreparacion) pasos.run([&] { icono("Aprobado"); });
        // Prefers the moment of recording, shown with hours, minutes and seconds; without that
        // column, or with it blank, the voucher's date is shown.
        celda(0, [&] {
            if (Tiene(rs, "FechaHora_Grabacion") && !vb::Trim(Texto(rs, "FechaHora_Grabacion")).empty())
                return vb::Format(Valor(rs, "FechaHora_Grabacion"), "dd/mm/yyyy hh:mm:ss");
            return FechaCorta(rs, "Fecha");
        });
        celda(1, [&] { return Texto(rs, "IdComprobante"); });
        celda(2, [&] {
            return EsTipo(TC, {"OT", "FC", "NP"}) ? Texto(rs, "IdComplemento") : std::string();
        });
        celda(3, [&] { return Texto(rs, "nombre"); });
        if (EsTipo(TC, {"NP", "FC", "RM"})) {
            // The comments come first and the observations replace them only when empty. Each
            // column is checked with Tiene because a missing one would raise an error and lose the
            // whole cell.
            celda(4, [&] {
                std::string referencia;
                if (Tiene(rs, "comentarios")) referencia = Texto(rs, "comentarios");
                if (referencia.empty() && Tiene(rs, "Observaciones")) referencia = Texto(rs, "Observaciones");
                return referencia;
            });
            if (!vb::EqualsNoCase(TC, "RM"))
                pasos.run([&] {
                    fila_->SetSubItemBold(4, true);
                    fila_->SetSubItemForeColor(4, kNaranja);
                });
        }
        celda(5, [&] { return Texto(rs, "Importe"); });
    }
    return !pasos.left();
}

// Copies the choice into the public fields and closes. The copying has to come before Unload,
// since Form_Unload clears the rows it reads from. With no row selected, NroComprobante is
// emptied, which tells the caller that nothing was chosen.
void FrmConsComprobantes::CmdAceptar_Click() {
    forms::ListItem* elegida = ListView1.SelectedItem();
    if (!elegida) {
        NroComprobante.clear();
        Unload();
        return;
    }
    if (EsComplemento(TC)) {
        NroComprobante = elegida->SubItems(1);
        IdComplemento = elegida->SubItems(2);
    } else if (EsProveedor(TC)) {
        NroComprobante = elegida->SubItems(1);
        Proveedor = elegida->SubItems(2);
    } else if (vb::EqualsNoCase(TC, "PR")) {
        NroComprobante = elegida->SubItems(1);
        IdComplemento = "0";
    } else if (vb::EqualsNoCase(TC, "T3")) {
        NroComprobante = elegida->Text();
        IdComplemento = "0";
    } else if (vb::EqualsNoCase(TC, "OC")) {
        NroComprobante.clear();
        IdComplemento = "0";
        // Joins the numbers of the ticked orders with commas, as in "A1,A2"; with none ticked, the
        // selected row is returned alone.
        for (forms::ListItem& fila : ListView1.ListItems())
            if (fila.Checked()) NroComprobante += (NroComprobante.empty() ? "" : ",") + fila.SubItems(2);
        if (NroComprobante.empty()) NroComprobante = elegida->SubItems(2);
    } else {
        NroComprobante = elegida->SubItems(1);
    }
    Unload();
}

// Leaves the result fields untouched, so after a cancel the caller finds in them whatever they
// held before.
void FrmConsComprobantes::CmdCancelar_Click() { Unload(); }

void FrmConsComprobantes::CmdBuscar_Click() { ConsultaCptes(); }

void FrmConsComprobantes::ListView1_ColumnClick(forms::ColumnHeader& column) {
    // Column indexes start at 1, and a click on the first column is ignored. Sort keys start at 0,
    // so the third column sorts by key 2, its sub-item. The direction turns on every click,
    // whichever column was used before; the first click after opening therefore sorts downwards.
    if (column.Index() == 1) return;
    ListView1.SetSortOrder(ListView1.SortOrder() == forms::lvwAscending ? forms::lvwDescending : forms::lvwAscending);
    ListView1.SetSortKey(column.Index() - 1);
    ListView1.SetSorted(true);
}

// The row's text is data that CmdAceptar_Click may return, so it must not be edited in place.
void FrmConsComprobantes::ListView1_BeforeLabelEdit(bool& cancel) { cancel = true; }

void FrmConsComprobantes::ListView1_AfterLabelEdit(bool& cancel, std::string& /*newText*/) { cancel = true; }

void FrmConsComprobantes::ListView1_DblClick() { CmdAceptar_Click(); }

void FrmConsComprobantes::ListView1_KeyDown(int& keyCode, int /*shift*/) {
    if (keyCode == forms::vbKeyReturn) CmdAceptar_Click();
}

void FrmConsComprobantes::SeleccionaTexto(forms::TextBox& caja) {
    caja.SetSelStart(0);
    // Selecting the text on entry lets the operator type over the cue or the previous search.
    caja.SetSelLength(static_cast<int>(vb::Len(vb::Trim(caja.Text()))));
}

void FrmConsComprobantes::TxtNombre_GotFocus() { SeleccionaTexto(TxtNombre); }

void FrmConsComprobantes::TxtNumero_GotFocus() { SeleccionaTexto(TxtNumero); }

void FrmConsComprobantes::TxtNombre_KeyPress(int& keyAscii) {
    // Return walks from the name box to the number box and from there to the search button, so a
    // search can be entered without the mouse.
    if (keyAscii == forms::vbKeyReturn) TxtNumero.SetFocus();
}

void FrmConsComprobantes::TxtNumero_KeyPress(int& keyAscii) {
    if (keyAscii == forms::vbKeyReturn) CmdBuscar.SetFocus();
}
