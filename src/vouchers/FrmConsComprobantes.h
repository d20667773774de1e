#pragma once
// "Consulta de Comprobantes": the suite's voucher lookup dialog. A caller sets
// TC (a document type, optionally qualified: "RM/PENDIENTES",
// "RM/TRANSPORTE" ...) and Filtro, shows the dialog modally and, once it has
// closed, reads NroComprobante ("" when nothing was chosen) and, by type,
// IdComplemento or Proveedor. The search rewrites TC to the bare type.
//
// Filtro is the calling program's own SQL condition and is joined into the
// statement as text: callers must build it from their own constants and
// literal routines (SQLValue) and never put operator text into it. The
// operator's search boxes reach the database as bound parameters only.

#include <memory>
#include <string>

#include "ado/Recordset.h"
#include "forms/Forms.h"
#include "vouchers/SentenciasComprobantes.h"

class FrmConsComprobantes : public forms::Form {
public:
    FrmConsComprobantes();
    ~FrmConsComprobantes() override;

    // Public members, in the caller's protocol order.
    std::string Filtro;
    std::string TC;
    std::string NroComprobante;
    std::string IdComplemento;
    std::string Proveedor;

    forms::TextBox& TxtNombre = New<forms::TextBox>("TxtNombre");
    forms::TextBox& TxtNumero = New<forms::TextBox>("TxtNumero");
    forms::CommandButton& CmdBuscar = New<forms::CommandButton>("CmdBuscar");
    forms::ListView& ListView1 = New<forms::ListView>("ListView1");
    forms::CommandButton& CmdAceptar = New<forms::CommandButton>("CmdAceptar");
    forms::CommandButton& CmdCancelar = New<forms::CommandButton>("CmdCancelar");
    forms::ImageList& ImageList1 = New<forms::ImageList>("ImageList1");

    static constexpr const char* kCueNombre = "Buscar por nombre...";
    static constexpr const char* kCueNumero = "Buscar por Numero...";

    // Runs one search and refills the list (on load and on "&Buscar").
    void ConsultaCptes();
    // The index in ImageList1 of the image tagged `tag` (trimmed, without
    // regard to case), else that of "Generico".
    int ObtieneIndiceImagen(const std::string& tag) const;
    // Replaces the list's columns by those of the current TC's family.
    void Encolumnar();

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    // Event handlers, public so hosts and tests can raise them as the
    // operator would.
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdBuscar_Click();
    void ListView1_ColumnClick(forms::ColumnHeader& column);
    void ListView1_BeforeLabelEdit(bool& cancel);
    void ListView1_AfterLabelEdit(bool& cancel, std::string& newText);
    void ListView1_DblClick();
    void ListView1_KeyDown(int& keyCode, int shift);
    void TxtNombre_GotFocus();
    void TxtNombre_KeyPress(int& keyAscii);
    void TxtNumero_GotFocus();
    void TxtNumero_KeyPress(int& keyAscii);

    // The statement of the last search (for the development launcher and
    // tests): its id ("A" ... "M6"), text and bound values.
    const comprobantes::Sentencia& UltimaSentencia() const { return ultima_; }

private:
    comprobantes::CondicionCaja CondicionCajas() const;
    // Adds the list row of the current result row (`pasar`: the row is not
    // listed). False when the operator chose to leave the search.
    bool LlenaFila(ado::Recordset& rs, bool& pasar);
    static void SeleccionaTexto(forms::TextBox& caja);

    std::unique_ptr<ado::Recordset> mRsComprobantes;
    bool mPendientes = false;
    bool mTransporte = false;
    // The row being filled.
    forms::ListItem* fila_ = nullptr;
    // A search is adding rows: a second one waits for it to end.
    bool buscando_ = false;
    comprobantes::Sentencia ultima_;
};
