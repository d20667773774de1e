// The equivalent-articles panel of the list lookup window: a click on an
// article row shows, below it, the articles declared equivalent to it with
// their stock; a double click or Enter on one answers the lookup with it.

#include <functional>

#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "lookup/Lib_FrmCons3.h"
#include "runtime/Strings.h"
#include "suite/Suite.h"

namespace {

// Runs one step and swallows a vb::RuntimeError from it; other exceptions still propagate. The
// error drops the rest of that step only, so each method is cut into steps and the later ones,
// such as closing the recordset, still run.
void Silencioso(const std::function<void()>& paso) {
    try {
        paso();
    } catch (const vb::RuntimeError&) {
    }
}

// The position in kColumnas is the grid's column index, so reordering entries means changing the
// column numbers used when rows are filled and when the choice is read.
struct ColumnaGrilla {
    const char* titulo;
    int ancho;
};
constexpr ColumnaGrilla kColumnas[] = {{"", 100},           {"IdArticulo", 1500}, {"Descripción ARTICULOS SIMILARES", 5000},
                                       {"Stock", 1500},     {"Abreviada", 2000},  {"Marca", 3500},
                                       {"Cod.Prov", 3000}};
constexpr const char* kPista = "* DOBLE CLIC PARA ELEGIR *";
constexpr int kAlineaIzquierdaCentro = 1;

}  // namespace

// Works from the list's selected row, not from the item passed in.
void Lib_FrmCons3::ListView1_ItemClick(forms::ListItem& /*item*/) {
    if (mEsConsultaArticulos) TieneSimilares();
}

// Shows or hides the panel for the selected row. The answer is true as soon as an equivalence is
// found, even if placing or filling the grid then fails.
bool Lib_FrmCons3::TieneSimilares() {
    bool tiene = false;
    forms::ListItem* fila = ListView1.SelectedItem();
    if (!fila) return false;
    std::string id;
    Silencioso([&] {
        const int columna = IndiceColumna("idarticulo");
        if (columna > 0) id = fila->ColumnText(columna);
    });
    DB_Dll& db = gDB();
    ado::Recordset rs;
    // The id in the stored form, as the grid's statement compares it.
    const std::string literal = db.SQLValue(vb::Variant(suite::gUtil().FormatoCodigo(std::string_view(id), 25)));
    Silencioso([&] {
        // A pair is stored once with the article on either side, so both columns are tested.
        std::string sql = "select idarticulo1 from b_articulos_equivalencias where idarticulo1 = " + literal +
                          " or idArticulo2 = " + literal;
        db.AbrirRecordset(sql, rs, nullptr, 0, 1);
    });
    Silencioso([&] {
        // State 0 means the statement did not open; that hides the panel just as an empty result
        // does.
        if (rs.State() == 0 || (rs.Bof() && rs.Eof())) {
            MSFlexGrid1.SetVisible(false);
            return;
        }
        tiene = true;
        MSFlexGrid1.SetLeft(ListView1.Left() + 600);
        MSFlexGrid1.SetWidth(ListView1.Width() - 1800);
        // The host draws rows one text line high.
        const int altoFila = static_cast<int>(TextHeight("X")) + 60;
        int posicion = 0;
        for (forms::ListItem& item : ListView1.ListItems()) {
            if (&item == fila) break;
            ++posicion;
        }
        // Row index plus three more row heights puts the grid below the clicked row: the third row
        // (posicion 2) with altoFila 300 gives list top + 1500.
        int top = ListView1.Top() + posicion * altoFila + 3 * altoFila;
        // Past this limit the grid moves above the row. With list top 1000 and height 5000 the
        // limit is 3000: at altoFila 300, posicion 3 gives 2800 and stays, posicion 4 gives 3100
        // and moves up.
        if (top > (ListView1.Top() + ListView1.Height()) / 2) top -= MSFlexGrid1.Height() + 400;
        MSFlexGrid1.SetTop(top);
        MSFlexGrid1.SetVisible(true);
        CargaArticulosSimilares(id);
    });
    Silencioso([&] {
        if (rs.State() != 0) db.CierraRecordset(rs);
    });
    return tiene;
}

void Lib_FrmCons3::InicializaGridSimilares() {
    MSFlexGrid1.Clear();
    // The heading row plus one empty row, which the first article fills.
    MSFlexGrid1.SetRows(2);
    MSFlexGrid1.SetCols(7);
    for (int c = 0; c < 7; ++c) {
        MSFlexGrid1.SetTextMatrix(0, c, kColumnas[c].titulo);
        MSFlexGrid1.SetColWidth(c, kColumnas[c].ancho);
    }
}

void Lib_FrmCons3::CargaArticulosSimilares(const std::string& IdArticulo) {
    if (IdArticulo.empty()) return;
    Silencioso([&] { InicializaGridSimilares(); });
    DB_Dll& db = gDB();
    const std::string id = db.SQLValue(vb::Variant(suite::gUtil().FormatoCodigo(std::string_view(IdArticulo), 25)));
    // Puts both sides of each comparison under one collation, ignoring case and accents; SQL
    // Server rejects comparing columns whose collations conflict.
    const std::string cmp = " COLLATE Latin1_General_CI_AI";
    // The join matches either side of a pair, so for A paired with B the inner query yields both
    // and the outer WHERE drops A. TOP 50 counts rows before that filter, so fewer may be left to
    // show.
    std::string sql =
        "SELECT A.IDARTICULO, A.DESCRIPCION, A.DescripAbrev, A.DescrTipo as Marca, isnull(A.CANTIDADUD,0) as "
        "CANTIDADUD, A.CodigoArtProveedor, A.Precio1 as PRECIO FROM (SELECT TOP 50 m.IDARTICULO, m.DESCRIPCION, "
        "m.DescripAbrev, s.CantidadUD, DescrTipo, m.CodigoArtProveedor, VT_RubroTipoArtDesc.Precio1 "
        "FROM dbo.VT_RubroTipoArtDesc RIGHT OUTER JOIN dbo.V_MA_ARTICULOS m ON VT_RubroTipoArtDesc.IDARTICULO" +
        cmp + " = m.IDARTICULO" + cmp +
        " RIGHT OUTER JOIN dbo.b_articulos_equivalencias e ON e.IdArticulo1" + cmp + " = m.IDARTICULO" + cmp +
        " OR e.IdArticulo2" + cmp + " = m.IDARTICULO" + cmp +
        " LEFT OUTER JOIN dbo.Stk_Stock_UDKG s ON m.IDARTICULO" + cmp + " = s.IDArticulo" + cmp +
        " WHERE e.IdArticulo1 = " + id + " OR e.IdArticulo2 = " + id + ") A WHERE A.IDARTICULO <> " + id;
    ado::Recordset rs;
    Silencioso([&] { db.AbrirRecordset(sql, rs, nullptr, 0, 1); });
    Silencioso([&] {
        if (rs.State() == 0 || (rs.Bof() && rs.Eof())) return;
        suite::ClsUtilidades& util = suite::gUtil();
        auto valor = [&](const char* campo) { return util.ValorCampo(rs.Fields(campo)).toString(); };
        while (!rs.Eof()) {
            // The last row is the free one: it is filled, then a new one is appended. Two articles
            // take rows 1 and 2 and leave row 3 for the hint.
            const int f = MSFlexGrid1.Rows() - 1;
            MSFlexGrid1.SetTextMatrix(f, 1, vb::Trim(valor("IDARTICULO")));
            MSFlexGrid1.SetTextMatrix(f, 2, valor("DESCRIPCION"));
            MSFlexGrid1.SetTextMatrix(f, 3, vb::Variant(util.ValorCampo(rs.Fields("CANTIDADUD")).toDouble()).toString());
            MSFlexGrid1.SetTextMatrix(f, 4, valor("DescripAbrev"));
            MSFlexGrid1.SetTextMatrix(f, 5, valor("Marca"));
            MSFlexGrid1.SetTextMatrix(f, 6, valor("CodigoArtProveedor"));
            MSFlexGrid1.SetColAlignment(3, kAlineaIzquierdaCentro);
            MSFlexGrid1.SetRows(MSFlexGrid1.Rows() + 1);
            rs.MoveNext();
        }
        // The last, empty row tells how to choose.
        const int f = MSFlexGrid1.Rows() - 1;
        MSFlexGrid1.SetRow(f);
        MSFlexGrid1.SetCol(2);
        // Column 1 of this row stays empty, so a double click on the hint chooses nothing.
        MSFlexGrid1.SetTextMatrix(f, 2, kPista);
    });
    Silencioso([&] {
        if (rs.State() != 0) db.CierraRecordset(rs);
    });
}

void Lib_FrmCons3::MSFlexGrid1_DblClick() {
    Silencioso([&] {
        ValorDevuelto = vb::Trim(MSFlexGrid1.TextMatrix(MSFlexGrid1.Row(), 1));
        // Hiding ends the lookup, and the caller then reads ValorDevuelto; with no article id in
        // the row the window stays open.
        if (!ValorDevuelto.empty()) Hide();
    });
}

void Lib_FrmCons3::MSFlexGrid1_KeyPress(int& keyAscii) {
    if (keyAscii == forms::vbKeyReturn) MSFlexGrid1_DblClick();
}
