// Look-ups and the picture store of the article window.
#include "articles/FrmArtAlta.h"

#include "product_info/Rt_ImgThumbs.h"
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

bool FrmArtAlta::GuardaImagen(const std::string& ruta, const std::string& nombre, std::string& guardada) {
    std::string carpeta = mRutaImagenes;
    const bool hecho = Rt_ImgThumbs::GenerarMiniaturas(carpeta, ruta, nombre, 0, guardada, true);
    BorrarImagenesTemporales();
    return hecho;
}

void FrmArtAlta::BorraImagen(const std::string& nombre) {
    Rt_ImgThumbs::BorrarImagenYMiniaturas(mRutaImagenes, nombre, 0);
}
