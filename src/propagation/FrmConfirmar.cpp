/*
 * Finds the articles or quotations that depend on one article, lists them, and on authorisation
 * passes the cost change on to them. The caller sets ArticuloPrincipal and Insumos, then
 * Form_Activate opens rsActualizar_ and fills the list from it, and cmdAutorizar_Click starts the
 * work. The recordset stays open between these calls: quotation mode walks it again alongside the
 * list, matching them by position, so the two must not be refilled or sorted separately.
 */
#include "propagation/FrmConfirmar.h"

#include <memory>

#include "database/DB_Dll.h"
#include "forms/Host.h"
#include "pricing/clsTotales.h"
#include "propagation/RT_ARTICULOS.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "startup/ErrorDialog.h"
#include "startup/Formatting.h"
#include "suite/App.h"
#include "suite/ClsUtilidades.h"
#include "suite/Suite.h"

namespace {

// Sole owner of the shared window; references obtained from Instancia end when LiberaInstancia
// resets it.
std::unique_ptr<FrmConfirmar> gInstancia;

}  // namespace

FrmConfirmar& FrmConfirmar::Instancia() {
    if (!gInstancia) gInstancia = std::make_unique<FrmConfirmar>();
    return *gInstancia;
}

void FrmConfirmar::LiberaInstancia() { gInstancia.reset(); }

FrmConfirmar::FrmConfirmar() : forms::Form("FrmConfirmar") {
    SetCaption("Confirmar Actualización");
    SetBorderStyle(forms::vbFixedToolWindow);
    // Without a control box, the two buttons are the operator's way out of the window.
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(forms::vbStartUpScreen);
    Move(0, 0, 7365, 3420);
    //                        Left   Top  Width Height  Caption
    Place(LblTitulo,        {   75,  -15, 7260,  420, "Los siguientes artículos se actualizarán:"});
    Place(LvwActualizar,    {   30,  420, 7305, 2295});
    Place(PBActualizando,   {    0, 2760, 7275,  285});
    Place(cmdAutorizar,     { 2055, 3120, 1185,  285, "&Autorizar"});
    Place(cmdCancelar,      { 4125, 3120, 1185,  285, "&Cancelar"});
    LvwActualizar.SetView(forms::lvwReport);
    LvwActualizar.SetFullRowSelect(true);
    LvwActualizar.SetGridLines(true);
    cmdAutorizar.OnClick = [this] { cmdAutorizar_Click(); };
    cmdCancelar.OnClick = [this] { cmdCancelar_Click(); };
}

// Defined here, where clsTotales is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
FrmConfirmar::~FrmConfirmar() = default;

// Created at the first pricing and reused for the following quotations; composed-article mode does
// not need it.
clsTotales& FrmConfirmar::Totales() {
    if (!totales_) totales_ = std::make_unique<clsTotales>();
    return *totales_;
}

void FrmConfirmar::Form_Load() {
    if (suite::App::EXEName() != kProgramaInterfazArticulos) EnSilencio = false;
    Form_Activate();
}

// On the first use the query and the fill run twice, once from Form_Load and once here. The list
// does not end up doubled because EncabezadosLista empties it each time.
void FrmConfirmar::Form_Activate() {
    // The window loads the first time its controls are needed; its load
    // handler runs this routine once more before this call goes on.
    if (!IsLoaded()) Load();
    DB_Dll& db = gDB();
    vb::PassOver([&] { articuloFormateado_ = suite::gUtil().FormatoCodigo(std::string_view(ArticuloPrincipal), 25); });
    vb::PassOver([&] {
        const std::string codigo = db.SQLValue(vb::Variant(articuloFormateado_), "'");
        std::string sql;
        if (Insumos) {
            sql = "SELECT v_ma_insumos.*, V_MA_ARTICULOS.DESCRIPCION AS Descripcion, V_MA_ARTICULOS.COSTO AS Costo "
                  "FROM V_MA_INSUMOS INNER JOIN V_MA_ARTICULOS ON V_MA_INSUMOS.IdArticulo = V_MA_Articulos.IDARTICULO"
                  " where V_MA_INSUMOS.idarticuloINSUMO = " +
                  codigo + " and v_ma_articulos.ActualizaCosto = 1";
            db.AbrirRecordset(sql, rsActualizar_, nullptr, 0, 1, -1, true);
        } else {
            // A quotation qualifies when the article stands in any one of ten columns, the same
            // ten that Totaliza_Cotizar prices. A component column added there has to be added
            // here too.
            sql = "Select * from v_mv_cotizar where Cot_Material= " + codigo;
            for (const char* columna : {"Cot_CodImpresion", "Cot_Extrusion", "Cot_Otros1", "Cot_Otros2", "Cot_Otros3",
                                        "Cot_Otros4", "Cot_Otros5", "Cot_Otros6", "Cot_Otros7"})
                sql += std::string(" or ") + columna + "= " + codigo;
            // These rows are changed and stored later through the same recordset, so it must be
            // opened for updating.
            db.AbrirRecordset(sql, rsActualizar_, nullptr, 2, 3, -1, true);
        }
    });
    // Starts as true so that a failed check counts as no rows. State is tested before Bof because
    // a closed recordset raises an error when asked for its position.
    bool vacio = true;
    vb::PassOver([&] { vacio = rsActualizar_.State() != ado::adStateOpen || rsActualizar_.Bof(); });
    if (vacio) {
        Hide();
        HayDatos = false;
        return;
    }
    HayDatos = true;
    // Must come before the fill, since it clears the rows along with the headers.
    vb::PassOver([&] { EncabezadosLista(); });
    vb::PassOver([&] { LlenaListaActualizar(); });
}

void FrmConfirmar::EncabezadosLista() {
    LvwActualizar.ListItems().Clear();
    LvwActualizar.ColumnHeaders().Clear();
    // The first column has no width because the fill leaves the item's own text blank; code and
    // description go into subitems 1 and 2.
    LvwActualizar.ColumnHeaders().Add("", "", 0);
    LvwActualizar.ColumnHeaders().Add("", "Código", 1650);
    LvwActualizar.ColumnHeaders().Add("", "Descripción", LvwActualizar.Width() - 1510);
}

// Adds one list row for each record, in record order, and leaves the recordset at its end.
void FrmConfirmar::LlenaListaActualizar() {
    if (rsActualizar_.Bof()) return;
    rsActualizar_.MoveFirst();
    for (; !rsActualizar_.Eof(); rsActualizar_.MoveNext()) {
        const std::string id = vb::TextOf(rsActualizar_.Fields("IdArticulo").Value());
        forms::ListItem& fila = LvwActualizar.ListItems().Add("", "");
        fila.SetSubItems(1, id);
        fila.SetSubItems(2, vb::TextOf(gDB().DatosTabla("V_Ma_Articulos", id, "Descripcion", "IdArticulo", 8, "", true,
                                                        false)));
    }
}

void FrmConfirmar::cmdAutorizar_Click() {
    if (Insumos) {
        ActualizaCostoCompuestos(*this, ArticuloPrincipal, MonedaPrincipal, true);
    } else {
        AutorizaCotizaciones();
    }
    // EnSilencio holds back only this box; the notice about an incomplete quotation is shown
    // regardless.
    if (!EnSilencio) forms::MsgBox(kMsgFinalizada, forms::vbOKOnly + forms::vbInformation, kTituloFinalizada);
    Unload();
}

void FrmConfirmar::cmdCancelar_Click() { Unload(); }
