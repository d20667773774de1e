/*
 * Loads a stored article into the entry window and then looks for its picture. AsignarDatos fills
 * the bound fields and check boxes, settles price and VAT rate, and lets RecalcularPrecios derive
 * the margin. Later steps read back the text that earlier ones put in the fields, so their order
 * matters. The row's id and picture path then steer MuestraFotoGuardada through the picture
 * folder.
 */
#include <filesystem>

#include "articles/FrmArtAlta.h"
#include "product_info/Rt_ImgThumbs.h"
#include "database/DB_Dll.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "startup/Formatting.h"
#include "startup/Settings.h"
#include "suite/ClsFormularios.h"
#include "suite/ClsUtilidades.h"
#include "suite/Suite.h"

// Fills the window from the article row in mRsArticulo. Every step passes
// over its failure; the routine never fails its caller.
void FrmArtAlta::AsignarDatos() {
    suite::ClsUtilidades& util = suite::gUtil();
    // Dereferenced outside any step, so mRsArticulo must already hold a recordset; Consultar and
    // CampoValida create one when it is null.
    ado::Recordset& fila = *mRsArticulo;
    vb::PassOver([&] { mClaseVenta = ClasePrecio("ClasePrecioVenta"); });
    mExiste = true;
    vb::PassOver([&] { suite::gControles().CargaControles(TxtFields, fila); });
    vb::PassOver([&] { TxtFields(1).SetText(vb::TextOf(fila("Descripcion").Value())); });
    vb::PassOver([&] {
        for (forms::CheckBox& caja : ChkFields) {
            vb::Variant valor = fila(caja.DataField()).Value();
            caja.SetValue(!valor.isNull() && !valor.isEmpty() && valor.toBool() ? forms::vbChecked : forms::vbUnchecked);
        }
    });
    vb::PassOver([&] {
        LblProceso.SetCaption("EL PRODUCTO YA EXISTE EN LA BASE DE DATOS");
        LblProceso.Refresh();
    });
    // Taken from the field, so CargaControles must have run; the price query below binds it.
    vb::PassOver([&] { CodArtNuevo = Campo("IdArticulo").Text(); });
    vb::PassOver([&] { pIdLista = CfgDatos("Velk_ListaPR"); });
    vb::PassOver([&] {
        // No valid sale class: no price can be read, and none of another
        // article may stay in the field.
        if (mClaseVenta.empty()) {
            Campo("Precio").SetText("");
            return;
        }
        // Class "1" gives "Precio1". A placeholder can bind a value but not a column name, so the
        // name is joined into the text.
        const std::string columna = "Precio" + mClaseVenta;
        if (!vb::Trim(pIdLista).empty()) {
            std::string sql = "SELECT " + columna +
                              " FROM V_MA_PRECIOS WHERE tipolista = 'V' AND idlista = ? AND idarticulo = ?";
            ado::Recordset rs;
            gDB().AbrirRecordsetParam(sql,
                                      {vb::Variant(util.FormatoCodigo(std::string_view(pIdLista), 4)),
                                       vb::Variant(util.FormatoCodigo(std::string_view(CodArtNuevo), 25))},
                                      rs);
            // AbrirRecordsetParam does not raise; a failed query shows up here as a closed
            // recordset, State 0.
            if (rs.State() != 0 && !rs.Eof()) {
                Campo("Precio").SetText(vb::TextOf(rs(columna).Value()));
            } else {
                // No row of the list for this article: the previous article's
                // price must not stay in the field.
                Campo("Precio").SetText("");
            }
        } else {
            vb::Variant valor = fila(columna).Value();
            if (!valor.isNull()) Campo("Precio").SetText(vb::TextOf(valor));
        }
    });
    vb::PassOver([&] {
        const vb::Currency deLaFila = util.ConvierteAMoneda(vb::Variant(Campo("TasaIVA").Text()));
        // A rate of 0 stands for the PIVA setting: with 0 in the row and 21 in PIVA, 21 goes into
        // the field, where RecalcularPrecios reads it.
        mTasaIva = deLaFila == vb::Currency() ? CfgImporte("PIVA") : deLaFila;
        Campo("TasaIVA").SetText(vb::TextOf(vb::Variant(mTasaIva)));
    });
    // mPrecioVenta and mCosto are the amounts CampoValida compares with, so leaving an unchanged
    // field recalculates nothing.
    vb::PassOver([&] { mPrecioVenta = vb::Variant(Campo("Precio").Text()).toCurrency(); });
    vb::PassOver([&] { mCosto = vb::Variant(Campo("Costo").Text()).toCurrency(); });
    // Derives the margin and leaves the price alone. RecalcularPrecios takes cost, price and rate
    // from the fields, not from the argument, so these must be filled first.
    vb::PassOver([&] { RecalcularPrecios("Precio", vb::TextOf(vb::Variant(mPrecioVenta)), false); });

    std::string id, ruta, barra;
    // One step per column: a failing column leaves its own string empty and the others still load.
    vb::PassOver([&] { id = vb::Trim(vb::TextOf(util.ValorCampo(fila("IdArticulo")))); });
    vb::PassOver([&] { ruta = vb::Trim(vb::TextOf(util.ValorCampo(fila("RutaImagen")))); });
    vb::PassOver([&] { barra = vb::Trim(vb::TextOf(util.ValorCampo(fila("codigobarra")))); });
    vb::PassOver([&] { MuestraFotoGuardada(id, !ruta.empty()); });
    vb::PassOver([&] {
        bool error = false;
        std::string mensaje;
        ObtenerDescMaestra2025(barra, error, mensaje, true);
    });
}

// The picture of a stored article: the largest thumbnail when the row names
// a picture, else a file named after the article in the picture folder.
void FrmArtAlta::MuestraFotoGuardada(const std::string& id, bool conRuta) {
    const std::filesystem::path carpeta(Rt_ImgThumbs::ResolverRuta(mRutaImagenes));
    const auto presente = [](const std::filesystem::path& p) { return ExisteArchivo(p.string()); };
    if (conRuta) {
        for (const char* ext : {".bmp", ".jpg"}) {
            const auto miniatura = carpeta / "thumbs4" / (id + ext);
            if (presente(miniatura)) {
                AsignarFoto(miniatura.string());
                return;
            }
        }
    } else {
        imglogo.SetPicture({});
    }
    // Also reached when the row names a picture but thumbs4 holds no thumbnail of it. Id 00012 is
    // tried as 00012.bmp, then as 00012.jpg.
    for (const char* ext : {".bmp", ".jpg"}) {
        const auto archivo = carpeta / (id + ext);
        if (presente(archivo)) {
            AsignarFoto(archivo.string());
            Campo("RutaImagen").SetText(archivo.string());
            return;
        }
    }
    // Nothing found: both controls are emptied so that no earlier article's picture remains.
    imglogo.SetPicture({});
    PicLogo.SetPicture({});
}
