#pragma once
// "Consulta...": the tree lookup window. Every row of the statement (code,
// description) becomes a node under the node whose code is the longest
// prefix of its own (the root "Consulta..." when none); the family tree
// (a statement on V_TA_FAMILIAS) reads the families itself. The operator
// picks one node, or checks branches (a check is copied down the branch).
// The lookup class creates one per lookup, sets Sql, CampoDevuelto and
// CheckBoxes, shows it modally, reads ValorDevuelto / Valores and releases it.

#include <optional>
#include <string>

#include "forms/Form.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/SentenciaBusqueda.h"

class Lib_FrmCons3Tree : public forms::Form {
public:
    Lib_FrmCons3Tree();

    // In: the statement (code, description, ...).
    std::string Sql;
    // In: the kind of answer: "IDFAMILIA", "IDPOSICION" or "CODIGO".
    std::string CampoDevuelto;
    // Cleared by cancel; not used otherwise.
    ColeccionPtr CmpsDevueltos;
    // In: check boxes, answer with the checked nodes.
    bool CheckBoxes = false;
    // Not used by this window.
    std::string gConnString;
    std::string FiltroInicial;
    std::string CampoBusqueda;
    bool OrdenarPorLwv = false;
    ColeccionPtr Cantidades;
    bool UsaCantidades = false;
    // Out: the answer of a single choice.
    std::string ValorDevuelto;
    // Out: the answers of a multiple choice; nullptr after cancel.
    ColeccionPtr Valores;

    forms::PictureBox& picArbol = New<forms::PictureBox>("picArbol");
    forms::ControlArray<forms::ComboBox>& CmbSearch = NewArray<forms::ComboBox>("CmbSearch");
    forms::TreeView& TreeV = New<forms::TreeView>("TreeV");
    forms::PictureBox& picBotones = New<forms::PictureBox>("picBotones");
    forms::CommandButton& CmdAceptar = New<forms::CommandButton>("CmdAceptar");
    forms::CommandButton& cmdCancelar = New<forms::CommandButton>("cmdCancelar");
    forms::CommandButton& CmdNueva = New<forms::CommandButton>("CmdNueva");

    // Builds the family tree from V_TA_FAMILIAS.
    void ArmarTreeVFamilias();

    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Form_Unload(bool& cancel) override;
    void CmdAceptar_Click();
    void cmdCancelar_Click();
    void CmdNueva_Click();
    void CmbSearch_Change();
    void CmbSearch_KeyDown(int& keyCode, int shift);
    void TreeV_NodeCheck(forms::Node& node);

    // The statement the family builder runs.
    static constexpr const char* kSqlFamilias =
        "SELECT IdFamilia, Descripcion FROM V_TA_FAMILIAS WHERE IdFamilia<>'' ORDER BY IdFamilia";
    // Levels below a checked node that take its state.
    static constexpr int kNivelesPropagacion = 6;

private:
    void ArmarTreeVAutomatico();
    // Both builders: the rows of `Sql` under their longest prefix.
    void ArmaArbol(const char* rutina);
    void Busqueda();

    std::string mSqlInicial;
    // The statement the searches build, split from mSqlInicial at the first search.
    std::optional<SentenciaBusqueda> mBusqueda;
};
