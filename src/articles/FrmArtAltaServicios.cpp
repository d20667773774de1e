// Look-ups and the picture store of the article window.
#include "articles/FrmArtAlta.h"

#include "database/DB_Dll.h"
#include "lookup/ConsultasTablas.h"
#include "product_info/Rt_ImgThumbs.h"
#include "runtime/ErrorSteps.h"
#include "startup/ErrorDialog.h"
#include "runtime/Strings.h"
#include "suite/ClsUtilidades.h"
#include "suite/Suite.h"

// F5: the rows of the table named in the focused field's Tag; the chosen
// code goes back into the field, which is then accepted as with Enter.
void FrmArtAlta::Consultar() {
    suite::ClsUtilidades& util = suite::gUtil();
    // Failures inside a step go to the handler from ManejoErroresAsk; left() is tested between
    // steps and ends the routine once it is set.
    vb::ErrorSteps pasos("Consultar", ManejoErroresAsk());
    // Copied once, so the later steps address the same field even if mIndiceCampo changes while a
    // look-up is open.
    const int indice = mIndiceCampo;
    std::string tabla;
    pasos.run([&] { tabla = vb::Trim(TxtFields(indice).Tag()); });
    if (pasos.left() || tabla.empty()) return;

    std::string valor;
    if (vb::EqualsNoCase(tabla, "V_MA_ARTICULOS")) {
        bool mostrado = false;
        pasos.run([&] {
            std::string texto, a1, a2, a3;
            SubConsultaLike("V_MA_Articulos", texto, valor, 0, false, "", a1, a2, a3);
        });
        pasos.run([&] {
            if (!mRsArticulo) mRsArticulo = std::make_shared<ado::Recordset>();
            // Looks the choice up by IDARTICULO, not by bar code; the row found stays open in
            // mRsArticulo.
            if (!gDB().ExisteEnTablaParam("V_MA_ARTICULOS", vb::Variant(util.FormatoCodigo(std::string_view(vb::Trim(valor)), 25)),
                                          "IDARTICULO", mRsArticulo.get()))
                return;
            const std::string barra = vb::TextOf(util.ValorCampo((*mRsArticulo)("codigobarra")));
            Campo("Codigo").SetText(barra);
            MuestraExistente();
            TxtFields(indice).SetText(vb::Trim(barra));
            mostrado = true;
        });
        // An article already shown needs no acceptance. Without a match the flow goes on below
        // with the code in valor, if there is one.
        if (pasos.left() || mostrado) return;
    } else if (vb::EqualsNoCase(tabla, "FECHA")) {
        pasos.run([&] { util.PideFecha(valor); });
    } else {
        pasos.run([&] {
            std::string descripcion, clave, extra;
            DefinicionConsulta(tabla, descripcion, clave, extra, true, "");
            valor = clave;
        });
    }
    if (pasos.left() || vb::Trim(valor).empty()) return;
    // A choice from COMPROBANTES is neither written to the field nor accepted.
    if (vb::EqualsNoCase(tabla, "COMPROBANTES")) return;
    pasos.run([&] { TxtFields(indice).SetText(vb::EqualsNoCase(tabla, "Fecha") ? valor : vb::Trim(valor)); });
    pasos.run([&] {
        int tecla = forms::vbKeyReturn;
        TxtFields_KeyDown(indice, tecla, 0);
    });
}

// The folder is passed as a local copy, so mRutaImagenes keeps its value whatever the call does
// with it. The temporary pictures are removed whether the result is true or false; the caller
// learns the outcome from the return value.
bool FrmArtAlta::GuardaImagen(const std::string& ruta, const std::string& nombre, std::string& guardada) {
    std::string carpeta = mRutaImagenes;
    const bool hecho = Rt_ImgThumbs::GenerarMiniaturas(carpeta, ruta, nombre, 0, guardada, true);
    BorrarImagenesTemporales();
    return hecho;
}

// Works on the same folder that GuardaImagen hands over for storing.
void FrmArtAlta::BorraImagen(const std::string& nombre) {
    Rt_ImgThumbs::BorrarImagenYMiniaturas(mRutaImagenes, nombre, 0);
}
