#pragma once
// "Confirmar Actualización": carries a change of an article's cost on to the
// articles whose cost follows from it.
//
// Composed-article mode (Insumos True): the dependent rows are the composed
// articles with automatic costing that list ArticuloPrincipal as an
// ingredient; authorising runs the cost roll-up (RT_ARTICULOS.h).
// Quotation mode (Insumos False, the initial value): the dependent rows are
// the quotations of v_mv_cotizar that use the article as a component;
// authorising re-costs and stores each one and writes its cost and price
// into the quotation article's master row.
//
// The price variation drives the program's window silently, once for each
// ingredient whose cost changed:
//
//   FrmConfirmar& f = FrmConfirmar::Instancia();
//   f.ArticuloPrincipal = id;
//   f.Insumos = true;
//   f.Form_Activate();
//   f.EnSilencio = true;      // after Form_Activate: loading resets it
//   f.cmdAutorizar_Click();

#include <memory>
#include <string>

#include "ado/Recordset.h"
#include "forms/Form.h"
#include "runtime/Currency.h"

class clsTotales;

class FrmConfirmar : public forms::Form {
public:
    FrmConfirmar();
    ~FrmConfirmar() override;

    // The program's window, created on first use and kept for the run (its
    // members keep their values after it is unloaded).
    static FrmConfirmar& Instancia();
    // Destroys it, so the next use creates a new one (tests).
    static void LiberaInstancia();

    // Texts shown to the operator.
    static constexpr const char* kMsgFinalizada = "Actualizanción Finalizada!!!";
    static constexpr const char* kTituloFinalizada = "Aviso al Usuario";
    static constexpr const char* kMsgCotizacionIncompleta = "La cotización tiene datos sin informar y no se actualizó: ";
    // Executable of the article-interface program, which keeps EnSilencio as
    // its caller set it when the window loads.
    static constexpr const char* kProgramaInterfazArticulos = "INTERFAZARTICULOS";

    // Currency of the quotation re-costing; "1" when it is blank.
    std::string pMonedaOriginal;
    // Set by Form_Activate: dependent rows were found.
    bool HayDatos = false;
    // True: composed articles; False: quotations.
    bool Insumos = false;
    // The article whose cost changed, as the caller has it.
    std::string ArticuloPrincipal;
    // Currency handed to the cost roll-up.
    std::string MonedaPrincipal;
    // True: the authorisation shows no final message. Reset by every load.
    bool EnSilencio = false;

    forms::Label& LblTitulo = New<forms::Label>("LblTitulo");
    forms::ListView& LvwActualizar = New<forms::ListView>("LvwActualizar");
    forms::ProgressBar& PBActualizando = New<forms::ProgressBar>("PBActualizando");
    forms::CommandButton& cmdAutorizar = New<forms::CommandButton>("cmdAutorizar");
    forms::CommandButton& cmdCancelar = New<forms::CommandButton>("cmdCancelar");

    void cmdAutorizar_Click();
    void Form_Activate() override;
    // Re-costs the quotation row RsActualizar stands on (quotation mode):
    // writes the components' prices into the row and sets CostoCotizacion
    // and PrecioCotizacion. Does not store the row.
    void Totaliza_Cotizar();
    void cmdCancelar_Click();
    void Form_Load() override;

    // Results of the last Totaliza_Cotizar.
    vb::Currency CostoCotizacion() const { return costoCotizacion_; }
    vb::Currency PrecioCotizacion() const { return precioCotizacion_; }
    // The dependent rows found by the last Form_Activate.
    ado::Recordset& RsActualizar() { return rsActualizar_; }

private:
    void EncabezadosLista();
    void LlenaListaActualizar();
    void AutorizaCotizaciones();
    clsTotales& Totales();

    ado::Recordset rsActualizar_;
    std::string articuloFormateado_;
    vb::Currency costoCotizacion_;
    vb::Currency precioCotizacion_;
    std::unique_ptr<clsTotales> totales_;
};
