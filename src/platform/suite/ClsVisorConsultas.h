#pragma once
// The grid window of a query: the rows a statement gives, shown read-only.

#include <string>
#include <string_view>

#include "forms/Form.h"

namespace suite {

// The window MuestraConsulta shows: a grid whose first row holds the column
// names, and a close button (Escape too).
class FrmVisorConsultas : public forms::Form {
public:
    FrmVisorConsultas();

    forms::FlexGrid& grdDatos = New<forms::FlexGrid>("grdDatos");
    forms::CommandButton& cmdCerrar = New<forms::CommandButton>("cmdCerrar");

    void Form_Resize() override;

private:
    void cmdCerrar_Click();
};

class ClsVisorConsultas {
public:
    // Decimals of the amount columns (money and exact decimal), written in
    // the workstation's format; below 0 an amount shows as its value reads.
    int DecimalesImporte = -1;

    // Opens a connection of its own with `cadenaConexion`, runs `sentencia`,
    // and shows its rows modally in a grid window captioned `titulo`: one
    // column per result column, values without surrounding blanks, Null as
    // an empty cell, amounts with DecimalesImporte decimals, numbers
    // right-aligned. The connection is closed before the window shows.
    // Failures to connect or run the statement raise vb::RuntimeError to
    // the caller, before any window shows.
    void MuestraConsulta(std::string_view sentencia, std::string_view cadenaConexion, std::string_view titulo);
    // Fills and sizes the window as MuestraConsulta shows it, without showing it.
    void Carga(FrmVisorConsultas& window, std::string_view sentencia, std::string_view cadenaConexion,
               std::string_view titulo);
};

}  // namespace suite
