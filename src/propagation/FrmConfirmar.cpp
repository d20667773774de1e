#include "propagation/FrmConfirmar.h"

#include <memory>

#include "database/DB_Dll.h"
#include "forms/Host.h"
#include "propagation/RT_ARTICULOS.h"
#include "runtime/Strings.h"
#include "startup/Formatting.h"
#include "suite/App.h"
#include "suite/ClsUtilidades.h"
#include "suite/Suite.h"

namespace {
std::unique_ptr<FrmConfirmar> gInstancia;
}

FrmConfirmar& FrmConfirmar::Instancia() {
    if (!gInstancia) gInstancia = std::make_unique<FrmConfirmar>();
    return *gInstancia;
}

void FrmConfirmar::LiberaInstancia() { gInstancia.reset(); }

FrmConfirmar::FrmConfirmar() : forms::Form("FrmConfirmar") {
    SetCaption("Confirmar Actualización");
    SetBorderStyle(forms::vbFixedToolWindow);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(forms::vbStartUpScreen);
    Move(0, 0, 7365, 3420);
    LblTitulo.SetCaption("Los siguientes artículos se actualizarán:");
    LblTitulo.Move(75, -15, 7260, 420);
    LvwActualizar.Move(30, 420, 7305, 2295);
    LvwActualizar.SetView(forms::lvwReport);
    LvwActualizar.SetFullRowSelect(true);
    PBActualizando.Move(0, 2760, 7275, 285);
    cmdAutorizar.SetCaption("&Autorizar");
    cmdAutorizar.Move(2055, 3120, 1185, 285);
    cmdCancelar.SetCaption("&Cancelar");
    cmdCancelar.Move(4125, 3120, 1185, 285);
    cmdAutorizar.OnClick = [this] { cmdAutorizar_Click(); };
    cmdCancelar.OnClick = [this] { cmdCancelar_Click(); };
}

FrmConfirmar::~FrmConfirmar() = default;

void FrmConfirmar::Form_Load() {}
void FrmConfirmar::Form_Activate() {}
void FrmConfirmar::cmdAutorizar_Click() {}
void FrmConfirmar::cmdCancelar_Click() { Unload(); }
void FrmConfirmar::Totaliza_Cotizar() {}
void FrmConfirmar::EncabezadosLista() {}
void FrmConfirmar::LlenaListaActualizar() {}
void FrmConfirmar::AutorizaCotizaciones() {}
