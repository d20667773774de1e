/*
 * Validates one entry field at a time and fills in what follows from its value. CampoValida picks
 * a branch by the column the field is bound to; a branch may load an existing article, look up a
 * code or have RecalcularPrecios bring price and margin into line. A refusal is noted in mError
 * and mensaje_, and MuestraMensajeValidacion shows it once the branch is done. VerRelacion
 * refreshes the description labels after a supplier account is accepted.
 */
#include "articles/FrmArtAlta.h"

#include "database/DB_Dll.h"
#include "forms/Host.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"
#include "startup/Accounts.h"
#include "startup/Configuration.h"
#include "suite/ClsFormularios.h"
#include "suite/ClsUtilidades.h"
#include "suite/Suite.h"

namespace {

constexpr const char* kMsgIvaRango = "Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100";
constexpr const char* kMsgIvaNoHabilitada = "Alicuota de IVA no habilitada en configuración";
constexpr const char* kMsgCosto = "Verifique el campo COSTO, limite 10 caracteres";
constexpr const char* kMsgPrecio = "Verifique el campo precio, limite 10 caracteres";
constexpr const char* kMsgCuentaInexistente = "El Codigo Ingresado es inexistente!!!";
constexpr const char* kMsgNoProveedor = "El Codigo Ingresado no Corresponde a un Proveedor ";
constexpr const char* kMsgProductoNoExiste = "El producto no existe, complete la descripcion para darlo de alta!";
constexpr const char* kMsgCodigoProveedorExiste =
    "El Codigo Ingresado para ese proveedor ya existe!!!\r\nEs solo un aviso, puede continuar";

// Failures of a validation step go to TratamientoErrores with its default buttons, and the
// operator's answer is returned to the step runner. Error 340 is passed over without asking.
vb::ErrorSteps PasosValidacion() {
    vb::ErrorSteps pasos("CAMPO_VALIDA", [](const vb::RuntimeError& e, const std::string& rutina) {
        return static_cast<int>(gDB().TratamientoErrores(e, 18, rutina));
    });
    pasos.passOver({340});
    return pasos;
}

// Trimmed before FormatoCodigo gets it, so blanks typed around a code have no influence on the
// key.
std::string A(const std::string& texto, long ancho) {
    return suite::gUtil().FormatoCodigo(std::string_view(vb::Trim(texto)), ancho);
}

// One coded field: the column it is bound to, the table listing its codes and the key column
// there. A new row also needs its column in the branch condition of CampoValida, or the loop is
// not reached for it.
struct TablaCodigo {
    const char* columna;
    const char* tabla;
    const char* clave;
};
constexpr TablaCodigo kTablasCodigo[] = {
    {"IdUnidad", "v_ta_unidad", "idunidad"},
    {"idTipo", "v_ta_tipoarticulo", "idTipo"},
    {"idRubro", "v_ta_rubros", "idRubro"},
};

}  // namespace

// The text is copied at entry, so a branch judges what was typed even after it rewrites the field.
// Column names are compared without regard to case, and a column without a branch passes
// unchecked. Afterwards mError tells whether the value was refused.
void FrmArtAlta::CampoValida(forms::TextBox& Texto) {
    suite::ClsUtilidades& util = suite::gUtil();
    mError = false;
    const std::string valor = Texto.Text();
    const std::string columna = Texto.DataField();
    const auto es = [&](const char* nombre) { return vb::EqualsNoCase(columna, nombre); };
    vb::ErrorSteps pasos = PasosValidacion();
    // Notes the refusal but does not end the branch; a step that must stop has to return after it.
    // A second call replaces the text.
    const auto falla = [&](const char* texto) {
        mError = true;
        mensaje_ = texto;
    };

    if (es("Codigo")) {
        pasos.run([&] {
            // An empty code starts a new article without any look-up.
            if (vb::Trim(valor).empty()) {
                mNuevo = vb::Variant(true);
                mExiste = false;
                return;
            }
            if (!mRsArticulo) mRsArticulo = std::make_shared<ado::Recordset>();
            // Here the key is the bar code, unlike in Consultar, which searches by IDARTICULO.
            if (gDB().ExisteEnTablaParam("V_MA_ARTICULOS", vb::Variant(A(valor, 25)), "codigobarra",
                                         mRsArticulo.get())) {
                MuestraExistente();
                return;
            }
            bool error = false;
            std::string mensaje;
            const std::string descripcion = ObtenerDescMaestra(valor, error, mensaje);
            const int mantener = ChkLimpiar.Value();
            // Unticked, the description found replaces the field even when it is empty. Ticked,
            // only a text that is not empty does; otherwise the field keeps its content,
            // IdArticulo is cleared and the operator is told to complete the description.
            if (mantener == forms::vbUnchecked) {
                Campo("Descripcion").SetText(descripcion);
            } else if (mantener == forms::vbChecked && !descripcion.empty()) {
                Campo("Descripcion").SetText(descripcion);
            } else {
                Campo("IdArticulo").SetText("");
                forms::MsgBox(kMsgProductoNoExiste, forms::vbInformation | forms::vbOKOnly, "Atenciòn");
            }
            mNuevo = vb::Variant(true);
            mExiste = false;
        });
        pasos.run([&] {
            // Runs for known and unknown codes alike; a picture already on display is not fetched
            // again.
            if (PicLogo.Picture().IsEmpty() && ChkBuscarImagen.Value() == forms::vbChecked) DescargarImagen();
        });
        pasos.run([&] { Campo("Precio").SetFocus(); });
    } else if (es("Utl_P1")) {
        pasos.run([&] {
            const std::string texto = vb::TextOf(vb::Variant(util.ConvierteAMoneda(vb::Variant(valor))));
            // While mGrabando is set the price is not derived again, so it stays as it is in the
            // field.
            if (!mGrabando) RecalcularPrecios(columna, texto, true);
        });
    } else if (es("TasaIVA")) {
        pasos.run([&] {
            if (vb::Trim(valor).empty()) return;
            // A rate that is no number is out of range, never a rate of 0.
            if (!vb::IsNumeric(vb::Variant(valor))) return falla(kMsgIvaRango);
            const vb::Currency tasa = util.ConvierteAMoneda(vb::Variant(valor));
            // A rate of 0 needs no check against the enabled rates: AsignarDatos and
            // RecalcularPrecios replace it with the PIVA setting.
            if (tasa == vb::Currency()) return;
            // Both ends belong to the range: 100 goes on to EsAlicuotaIvaValida, 100.5 and -1 are
            // refused here.
            if (tasa > vb::Currency::fromLong(100) || tasa < vb::Currency()) {
                falla(kMsgIvaRango);
            } else if (!EsAlicuotaIvaValida(static_cast<float>(tasa.toDouble()))) {
                falla(kMsgIvaNoHabilitada);
            }
        });
    } else if (es("Costo") || es("Precio")) {
        const bool costo = es("Costo");
        pasos.run([&] {
            if (vb::Len(valor) > 10) falla(costo ? kMsgCosto : kMsgPrecio);
            // Text that is no number stops here, before it can replace the remembered amount.
            if (!vb::Trim(valor).empty() && !vb::IsNumeric(vb::Variant(valor))) return falla(costo ? kMsgCosto : kMsgPrecio);
            if (mGrabando) return;
            const vb::Currency importe = util.ConvierteAMoneda(vb::Variant(valor));
            // A reference to the member itself, so the assignment below updates what the next
            // validation compares with. Amounts are compared, not texts: 100 entered again over
            // 100 leaves the margin alone.
            vb::Currency& anterior = costo ? mCosto : mPrecioVenta;
            if (importe != anterior) RecalcularPrecios(columna, valor, false);
            anterior = importe;
        });
    } else if (es("IdUnidad") || es("idTipo") || es("idRubro")) {
        for (const TablaCodigo& t : kTablasCodigo) {
            if (!es(t.columna)) continue;
            pasos.run([&] {
                if (!mRsTabla) mRsTabla = std::make_shared<ado::Recordset>();
                if (gDB().ExisteEnTablaParam(t.tabla, vb::Variant(valor), t.clave, mRsTabla.get())) {
                    const std::string descripcion = vb::TextOf(util.ValorCampo((*mRsTabla)("Descripcion")));
                    EtiquetaDe(t.columna).SetCaption(descripcion);
                    DescripcionDe(t.columna).SetText(descripcion);
                } else {
                    // An unknown code is no refusal: mError stays false and the focus moves to the
                    // description field.
                    DescripcionDe(t.columna).SetFocus();
                }
            });
        }
        // The rubro's pesable mark is copied into the article's box. A Null mark unticks the box;
        // a rubro that is not found leaves it as it was.
        if (es("idRubro")) {
            pasos.run([&] {
                if (vb::Trim(valor).empty()) return;
                std::string sql = "SELECT pesable FROM v_ta_rubros WHERE idrubro = ?";
                ado::Recordset rs;
                gDB().AbrirRecordsetParam(sql, {vb::Variant(A(valor, 4))}, rs);
                if (rs.State() == 0 || rs.Eof()) return;
                const vb::Variant pesable = rs("pesable").Value();
                CasillaDe("pesable").SetValue(!pesable.isNull() && pesable.toBool() ? forms::vbChecked
                                                                                     : forms::vbUnchecked);
            });
        }
    } else if (es("CuentaProveedor")) {
        pasos.run([&] {
            if (vb::Trim(valor).empty()) return;
            // A copy of its own: what it holds after ExisteCuenta goes back into the field.
            std::string codigo = valor;
            ado::RecordsetPtr cuenta;
            bool porOpcional = false;
            if (!ExisteCuenta(codigo, cuenta, true, porOpcional)) {
                falla(kMsgCuentaInexistente);
                return;
            }
            Texto.SetText(codigo);
            const std::string tipo = vb::Trim(vb::TextOf(util.ValorCampo((*cuenta)("TipoVista"))));
            // Accounts with TipoVista PR or CL pass; any other value is refused.
            if (!vb::EqualsNoCase(tipo, "PR") && !vb::EqualsNoCase(tipo, "CL")) {
                falla(kMsgNoProveedor);
                return;
            }
            VerRelacion();
            Texto.SetText(codigo);
            EnfocaProveedor();
        });
    } else if (es("CodigoArtProveedor")) {
        pasos.run([&] {
            if (vb::Trim(valor).empty()) return;
            std::string sql =
                "SELECT idarticulo FROM V_MA_ARTICULOS WHERE cuentaproveedor = ? AND codigoartproveedor = ?";
            ado::Recordset rs;
            gDB().AbrirRecordsetParam(sql, {vb::Variant(Campo("CuentaProveedor").Text()), vb::Variant(A(valor, 25))},
                                      rs);
            // Just a notice, so mError stays false. It is skipped for an existing article, whose
            // own row would match the query.
            if (rs.State() != 0 && !rs.Eof() && !mExiste) {
                forms::MsgBox(kMsgCodigoProveedorExiste, forms::vbInformation | forms::vbOKOnly, "Atencion");
            }
        });
    }
    // Called once after the steps, so a value that is both too long and not numeric gives a single
    // message.
    MuestraMensajeValidacion();
}

// The text is cleared even when nothing was shown, so it cannot turn up at a later field; mError
// is left for the caller.
void FrmArtAlta::MuestraMensajeValidacion() {
    if (mError && !mensaje_.empty()) forms::MsgBox(mensaje_, forms::vbCritical | forms::vbOKOnly, kTituloAviso);
    mensaje_.clear();
}

// Shows, in every description label, the description of the code in the
// entry field bound to the same column.
void FrmArtAlta::VerRelacion() {
    // Columns whose look-up table calls its key something else: the first list is searched by
    // IDUNIDAD, the second by CODIGO. Any other column serves as the key under its own name.
    static const char* const kUnidades[] = {"UD_CPRA", "UD_STOCK", "UD_TTE", "UMCB1", "UMCB2", "UMCB3", "UMCB4"};
    static const char* const kCodigos[] = {"CUENTAPROVEEDOR", "CUENTACONTABLE", "CUENTACONTABLEC", "politicaprecios"};
    for (forms::Label& etiqueta : lblDesc) {
        for (forms::TextBox& campo : TxtFields) {
            if (!vb::EqualsNoCase(vb::Trim(campo.DataField()), vb::Trim(etiqueta.DataField()))) continue;
            const std::string tabla = vb::Trim(campo.Tag());
            // A field without a column, without a table in its Tag or holding a date has no
            // description to look up. Two blank column names would otherwise count as a pair.
            if (vb::Trim(campo.DataField()).empty() || tabla.empty() || vb::EqualsNoCase(tabla, "FECHA")) continue;
            const std::string codigo = vb::Trim(campo.Text());
            if (codigo.empty()) {
                etiqueta.SetCaption("...");
                continue;
            }
            std::string clave = vb::Trim(etiqueta.DataField());
            for (const char* u : kUnidades) if (vb::EqualsNoCase(clave, u)) clave = "IDUNIDAD";
            for (const char* c : kCodigos) if (vb::EqualsNoCase(clave, c)) clave = "CODIGO";
            vb::Variant descripcion;
            // Suppliers are read from MA_CUENTAS; for other tables the label's Tag names the
            // description column.
            if (vb::EqualsNoCase(tabla, "VT_PROVEEDORES")) {
                descripcion = gDB().DatosTablaParam("MA_CUENTAS", vb::Variant(codigo), "DESCRIPCION", clave);
            } else {
                descripcion = gDB().DatosTablaParam(tabla, vb::Variant(codigo), etiqueta.Tag(), clave);
            }
            // An unknown code gives "", so the label goes blank and does not keep the previous
            // description.
            const std::string texto = vb::TextOf(suite::gUtil().ValorCampo(descripcion));
            etiqueta.SetCaption(texto);
            etiqueta.SetToolTipText(texto);
        }
    }
}
