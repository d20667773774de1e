// Look-ups, pictures and the product-information services of the article
// window.
#include "articles/FrmArtAlta.h"

#include "runtime/Strings.h"
#include "suite/ClsUtilidades.h"
#include "suite/Suite.h"

void FrmArtAlta::Consultar() {
    forms::TextBox& campo = TxtFields(mIndiceCampo);
    const std::string tabla = vb::Trim(campo.Tag());
    if (tabla.empty()) return;
    std::string valor;
    if (vb::EqualsNoCase(tabla, "FECHA")) suite::gUtil().PideFecha(valor);
    if (vb::Trim(valor).empty()) return;
    campo.SetText(vb::EqualsNoCase(tabla, "Fecha") ? valor : vb::Trim(valor));
    int tecla = 13;
    TxtFields_KeyDown(mIndiceCampo, tecla, 0);
}

std::string FrmArtAlta::ObtenerDescMaestra(const std::string&, bool&, std::string&) { return {}; }

std::string FrmArtAlta::ObtenerDescMaestra2025(const std::string&, bool&, std::string&, bool) { return {}; }

void FrmArtAlta::DescargarImagen() {}

void FrmArtAlta::AsignarFoto(const std::string& Ruta) {
    imglogo.SetPicture({Ruta, {}});
    PicLogo.SetPicture({Ruta, {}});
}

bool FrmArtAlta::GuardaImagen(const std::string&, const std::string&, std::string&) { return false; }

void FrmArtAlta::BorraImagen(const std::string&) {}
