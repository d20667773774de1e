#pragma once
// "Filtros de Carga": the article filter dialog. The operator fills, typed
// or picked with the lookups (F5 or "&Consultar" on the field that has the
// focus), comma-separated code lists for families, brands, suppliers,
// rubros and, when the caller asks for it, single articles; accept turns
// them into one condition over the article master.
//
//   auto dlg = std::make_unique<FrmFiltrosCarga>();
//   dlg->FiltroArticulos = true;
//   dlg->Show(forms::vbModal);
//   std::string where = dlg->Where;           // "" or " where ... and ..."
//   auto i = suite::gControles().IndiceCampo("Familias", dlg->TxtFields);
//   std::string familias = dlg->TxtFields(i).Text();
//   dlg.reset();                              // one dialog per use
//
// Every value enters the condition as a quoted literal with its quotes
// doubled (the special list only as numbers), and every clause is closed in
// itself, so a caller may join further conditions with " and ".

#include <string>

#include "forms/Form.h"

class FrmFiltrosCarga : public forms::Form {
public:
    FrmFiltrosCarga();

    // Out: the condition built on accept: "" or a text beginning with
    // " where " whose clauses are joined with " and "; "" after cancel.
    std::string Where;
    // In: show "&Proponer Familias"; out: true only when it closed the dialog.
    bool FiltrosFamilias = false;
    // In: show the special list field and add its clause.
    bool FiltroEspecial = false;
    // In: the column the special clause compares with the special list.
    std::string EspecialName;
    // Out: true when the dialog was closed with "&Cancelar".
    bool Cancelar = false;
    // In: leave out articles on loan.
    bool SinComodato = false;
    // In: show the articles field and add its clause on accept.
    bool FiltroArticulos = false;

    // Entry fields, found by their bound column (DataField): Familias,
    // Marcas, Proveedores, Rubros, Especial, Articulos.
    forms::ControlArray<forms::Label>& lblCampo = NewArray<forms::Label>("lblCampo");
    forms::Label& lblArt = New<forms::Label>("lblArt");
    forms::ControlArray<forms::TextBox>& TxtFields = NewArray<forms::TextBox>("TxtFields");
    forms::CommandButton& CmdAceptar = New<forms::CommandButton>("CmdAceptar");
    forms::CommandButton& CmdConsultar = New<forms::CommandButton>("CmdConsultar");
    forms::CommandButton& cmdCancelar = New<forms::CommandButton>("cmdCancelar");
    forms::CommandButton& cmdFiltrosFlias = New<forms::CommandButton>("cmdFiltrosFlias");
    forms::Frame& FrmEspecial = New<forms::Frame>("FrmEspecial");
    forms::Label& lblEspecial = New<forms::Label>("lblEspecial");

    // The field bound to a column ("Familias" ...), without regard to case.
    forms::TextBox& Campo(const std::string& dataField);

    void Form_Load() override;
    void Form_KeyDown(int& keyCode, int shift) override;

    void CmdAceptar_Click();
    void cmdCancelar_Click();
    void CmdConsultar_Click();
    void cmdFiltrosFlias_Click();
    void TxtFields_GotFocus(int index);
    void TxtFields_KeyDown(int index, int& keyCode, int shift);

    // Message shown when the special list holds something that is not a number.
    static constexpr const char* kMensajeEspecialNumerico =
        "La lista de IdForm Toma de Stock admite solamente números separados por comas";

private:
    // Builds Where from the fields; false (and Where "") when the special
    // list holds an item that is not a number.
    bool ArmarWhere(bool ConArticulos);
    void AgregaClausula(const std::string& columna, const std::string& texto);

    forms::TextBox* mCampoActual = nullptr;
    bool mProponerFamilias = false;
};
