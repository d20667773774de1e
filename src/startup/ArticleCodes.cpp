/*
 * Turns typed or scanned text into one article row by trying a fixed series of lookups until one
 * returns a row. ExisteArticulo first strips a quantity or batch prefix, then sends the candidate
 * columns through one Resolucion object, which holds the shared recordset, the cursor settings and
 * the error steps. Each lookup opens the same recordset again, so the caller ends up with the
 * result of the last one run. Supplier codes are tried last, and an article that was found can
 * still be refused for its business unit. When the error steps report the routine as left, the
 * answer is false.
 */
#include "startup/ArticleCodes.h"

#include <memory>

#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "forms/Constants.h"
#include "forms/Host.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"
#include "startup/Configuration.h"
#include "startup/ErrorDialog.h"
#include "startup/SuitePrograms.h"
#include "suite/App.h"
#include "suite/ClsUtilidades.h"
#include "suite/Suite.h"

namespace {

constexpr long kAnchoArticulo = 25;
constexpr long kAnchoLista = 4;

// UDBASE repeats the article's own unit under the name that the other statements also supply, so
// Busca can read UdBase whichever of them ran.
constexpr const char* kSelectArticulo = "SELECT A.*, A.IDUNIDAD AS UDBASE FROM V_MA_ARTICULOS A WHERE ";

// The statement of a barcode that carries its own unit.
std::string SelectConUnidad(const std::string& columnaUnidad) {
    // The column name becomes part of the SQL text and cannot be bound as a parameter, so it has
    // to come from the code; the callers pass literals such as UMCB1.
    return "SELECT A.*, ISNULL(A." + columnaUnidad + ", A.IDUNIDAD) AS IDUNIDAD, A.IDUNIDAD AS UDBASE "
           "FROM V_MA_ARTICULOS A WHERE ";
}

bool EsNumerico(const std::string& texto) { return vb::IsNumeric(vb::Variant(texto)); }

// The minus sign a scanner puts before some 13- and 14-digit barcodes.
bool QuitaSignoMenos(const std::string& codigo) {
    // These characters rule a text out before the numeric test, which can accept some of them as
    // part of a number.
    for (const char* c : {".", "/", "$", "*"}) {
        if (codigo.find(c) != std::string::npos) return false;
    }
    // The search starts at the second character: a leading minus is what the rule is about, a
    // later one means another kind of code.
    if (codigo.find('-', 1) != std::string::npos) return false;
    if (!EsNumerico(codigo)) return false;
    // The lengths include the sign. "-012345678901" has 13 characters and starts with "-0", and
    // "-2123456789012" has 14 and starts with "-2", so both qualify; the caller then drops the
    // first character.
    if (vb::Len(vb::Trim(codigo)) == 13 && codigo.rfind("-0", 0) == 0) return true;
    return vb::Len(codigo) == 14 && codigo.rfind("-2", 0) == 0;
}

// Runs the lookups of one ExisteArticulo call. It keeps references to the caller's recordset
// pointer and UdBase, so both must outlive it, and a recordset created for a null pointer reaches
// the caller directly.
class Resolucion {
public:
    Resolucion(ado::RecordsetPtr& rs, bool soloLectura, std::string& udBase)
        : rs_(rs), udBase_(udBase), cursor_(soloLectura ? 0 : 2), bloqueo_(soloLectura ? 1 : 3) {
        if (!rs_) rs_ = std::make_shared<ado::Recordset>();
    }

    vb::ErrorSteps pasos{"ExisteArticulo", ManejoErroresAsk()};

    // Opens the statement and tells whether it returned a row; the row's
    // UdBase is taken on a hit. False as well when the routine has been left.
    bool Busca(const std::string& select, const std::string& condicion, const ValoresSQL& valores) {
        bool encontrado = false;
        pasos.run([&] {
            std::string sql = select + condicion;
            gDB().AbrirRecordsetParam(sql, valores, *rs_, nullptr, cursor_, bloqueo_, -1, true);
            // Set before UdBase is read, so when an error in that read is ignored the row still
            // counts as found. A retry repeats the whole step, query included.
            encontrado = !rs_->Bof();
            if (encontrado) udBase_ = vb::TextOf(suite::gUtil().ValorCampo((*rs_)("UdBase")));
        });
        return encontrado && !pasos.left();
    }

    bool PorColumna(const std::string& columna, const std::string& codigo) {
        return Busca(kSelectArticulo, "A." + columna + " = ?", {vb::Variant(Alineado(codigo))});
    }
    bool PorCodigoBarraConUnidad(const std::string& columna, const std::string& unidad, const std::string& codigo) {
        return Busca(SelectConUnidad(unidad), "A." + columna + " = ?", {vb::Variant(Alineado(codigo))});
    }

    // Gives an empty text when the read fails and the error is ignored.
    std::string Campo(const std::string& nombre) {
        std::string valor;
        pasos.run([&] { valor = vb::TextOf(suite::gUtil().ValorCampo((*rs_)(nombre))); });
        return valor;
    }

    bool TieneFila() {
        bool fila = false;
        // The state is tested first because Bof and Eof of a closed ADO recordset raise an error.
        pasos.run([&] { fila = rs_->State() != 0 && !rs_->Bof() && !rs_->Eof(); });
        return fila;
    }

    // Pads to the width in which the codes are compared: "777" becomes 22 blanks followed by 777.
    static std::string Alineado(const std::string& codigo) {
        return suite::gUtil().FormatoCodigo(std::string_view(codigo), kAnchoArticulo);
    }

private:
    ado::RecordsetPtr& rs_;
    std::string& udBase_;
    long cursor_;
    long bloqueo_;
};

// Supplier-code lookups; true when an article was found.
bool BuscaPorProveedor(Resolucion& r, std::string& CodArticulo, const std::string& CuentaProveedor,
                       const std::string& IdListaCompra) {
    // Three searches follow in order: the purchase list, the article master by supplier code, and
    // the master again with the code unpadded. All but the list search are tied to this account,
    // and a blank account ends the matter here.
    const std::string cuenta = vb::Trim(CuentaProveedor);
    if (cuenta.empty()) return false;
    bool ultimaConFila = false;
    bool listaConFila = false;
    if (!vb::Trim(IdListaCompra).empty()) {
        const std::string lista = suite::gUtil().FormatoCodigo(std::string_view(vb::Trim(IdListaCompra)), kAnchoLista);
        // The alias UdBase is required, since Busca reads that column from whatever row it finds.
        listaConFila = r.Busca("SELECT IDARTICULO, IDARTICULOPROVEEDOR, idunidad AS UdBase FROM V_MA_PRECIOS WHERE ",
                               "IDARTICULOPROVEEDOR = ? AND IDLISTA = ? AND TIPOLISTA = 'C'",
                               {vb::Variant(Resolucion::Alineado(CodArticulo)), vb::Variant(lista)});
        if (r.pasos.left()) return false;
        if (listaConFila) {
            CodArticulo = r.Campo("IDARTICULO");
            // The list row only supplies the article id. This second lookup replaces it in the
            // recordset with the full article row.
            ultimaConFila = r.PorColumna("IdArticulo", CodArticulo);
        }
    }
    // Skipped when the list held the supplier code, even if the article it names was not found.
    if (!listaConFila && !r.pasos.left()) {
        ultimaConFila = r.Busca(kSelectArticulo, "A.CodigoArtProveedor = ? AND A.CuentaProveedor = ?",
                                {vb::Variant(Resolucion::Alineado(CodArticulo)), vb::Variant(cuenta)});
    }
    if (r.pasos.left()) return false;
    if (ultimaConFila) {
        CodArticulo = r.Campo("IdArticulo");
        return !r.pasos.left();
    }
    // A supplier code with a "." may be stored as typed.
    if (CodArticulo.find('.') == std::string::npos) return false;
    return r.Busca(kSelectArticulo, "A.CodigoArtProveedor = ? AND A.CuentaProveedor = ?",
                   {vb::Variant(vb::Trim(CodArticulo)), vb::Variant(cuenta)});
}

}  // namespace

bool ExisteArticulo(std::string& CodArticulo, ado::RecordsetPtr& RsArticulo, bool SoloLectura,
                    bool& BuscaPorIdArticulo, std::string& Descripcion, const std::string& CuentaProveedor,
                    std::string& UdBase, const std::string& IdListaCompra, double& Cantidad, vb::Currency& /*Precio*/,
                    std::string& Lote, const std::string& TipoComprobante, int16_t& AvisoUnidadNegocio) {
    // Blank text returns before UdBase or the recordset is touched.
    if (vb::Trim(CodArticulo).empty()) return false;
    UdBase.clear();
    if (vb::Len(CodArticulo) <= 3) BuscaPorIdArticulo = false;

    const std::string exe = suite::App::EXEName();
    const bool maestro = EsProgramaMaestroArticulos(exe);
    Resolucion r(RsArticulo, SoloLectura, UdBase);
    auto& pasos = r.pasos;
    // A quantity prefix turns the minus-sign rule off for the rest of the call.
    bool reglaSigno = true;

    if (CodArticulo.find('*') != std::string::npos && vb::Len(CodArticulo) >= 3 && !maestro) {
        pasos.run([&] {
            const size_t asterisco = CodArticulo.find('*');
            // With "3*777" the asterisk is at offset 1, so Cantidad becomes 3 and the code 777.
            // When the part before it converts to 0 the text stays whole, but Cantidad has already
            // been set to 0.
            Cantidad = suite::gUtil().ConvierteAMoneda(vb::Variant(CodArticulo.substr(0, asterisco))).toDouble();
            if (Cantidad != 0) {
                CodArticulo = vb::Trim(CodArticulo.substr(asterisco + 1));
                reglaSigno = false;
            }
        });
    }

    if ((gAsignacionAutomaticaDeLoteING || gAsignacionAutomaticaDeLoteINGOP) && vb::Len(CodArticulo) >= 3 && !maestro) {
        // The letter is found in either case. "15A777" gives p = 3, batch 15 and code 777; "A777"
        // gives p = 1, an empty batch and code 777. In "15AB7" the part after the letter is not
        // numeric, so nothing changes.
        const long p = vb::InStr(CodArticulo, "A", vb::Compare::Text);
        if (p >= 1) {
            const std::string antes = vb::Left(CodArticulo, p - 1);
            const std::string despues = vb::Mid(CodArticulo, p + 1);
            if (p > 1 && EsNumerico(antes) && EsNumerico(despues)) {
                Lote = vb::Trim(antes);
                CodArticulo = vb::Trim(despues);
            } else if (p == 1 && EsNumerico(despues)) {
                Lote.clear();
                CodArticulo = vb::Trim(despues);
            }
        }
    }
    if (pasos.left()) return false;

    bool resultado = false;
    bool primerasBusquedas = false;
    if (BuscaPorIdArticulo) {
        primerasBusquedas = true;
        resultado = r.PorColumna("IdArticulo", CodArticulo) || r.PorColumna("codigobarra", CodArticulo);
        if (pasos.left()) return false;
        if (resultado) CodArticulo = r.Campo("IdArticulo");
    }

    if (!resultado) {
        bool cambiado = false;
        if (reglaSigno && QuitaSignoMenos(CodArticulo)) {
            CodArticulo = CodArticulo.substr(1);
            cambiado = true;
        }
        // Without a change the id and barcode were just tried above.
        const bool repetidas = primerasBusquedas && !cambiado;
        // The chain stops at the first hit, which leaves that row in the recordset. The id is
        // tried first when BuscaPorIdArticulo is false; when it is true and a sign was removed,
        // the id is tried again only at the very end.
        resultado = (!BuscaPorIdArticulo && r.PorColumna("IdArticulo", CodArticulo)) ||
                    (!repetidas && r.PorColumna("codigobarra", CodArticulo)) ||
                    r.PorCodigoBarraConUnidad("CODIGOBARRADUN", "UD_TTE", CodArticulo) ||
                    r.PorCodigoBarraConUnidad("CODIGOBARRA1", "UMCB1", CodArticulo) ||
                    r.PorCodigoBarraConUnidad("CODIGOBARRA2", "UMCB2", CodArticulo) ||
                    r.PorCodigoBarraConUnidad("CODIGOBARRA3", "UMCB3", CodArticulo) ||
                    r.PorCodigoBarraConUnidad("CODIGOBARRA4", "UMCB4", CodArticulo) ||
                    (BuscaPorIdArticulo && !repetidas && r.PorColumna("IdArticulo", CodArticulo));
        if (pasos.left()) return false;
        if (resultado) {
            // The text may have matched a barcode, so it is replaced by the id of the row.
            CodArticulo = r.Campo("IdArticulo");
        } else {
            resultado = BuscaPorProveedor(r, CodArticulo, CuentaProveedor, IdListaCompra);
        }
        if (pasos.left()) return false;
    }

    // Tests the row itself, because after an ignored error the recordset may be closed or empty.
    if (r.TieneFila()) Descripcion = r.Campo("Descripcion");
    if (pasos.left()) return false;

    if (resultado && EsProgramaDeFacturacion(exe) && gRazonSocialPorUnidad) {
        const bool exento = vb::EqualsNoCase(TipoComprobante, "FP") || vb::EqualsNoCase(TipoComprobante, "NCFP") ||
                            vb::EqualsNoCase(TipoComprobante, "NP");
        if (!exento) {
            vb::Variant tipo;
            pasos.run([&] { tipo = (*RsArticulo)("idTipo").Value(); });
            if (pasos.left()) return false;
            // An article with a null idTipo belongs to no particular unit and passes. The padding
            // takes part in the comparison, so idTipo has to be padded like gUnidadNegocio.
            if (!tipo.isNull() && !vb::EqualsNoCase(vb::TextOf(tipo), gUnidadNegocio)) {
                if (AvisoUnidadNegocio == 0) {
                    forms::MsgBox(kMsgArticuloOtraUnidad, forms::vbOKOnly, suite::App::Title());
                    // A refusal changes only the return value: CodArticulo, Descripcion and the
                    // recordset keep what was found.
                    resultado = false;
                } else if (AvisoUnidadNegocio == 1) {
                    AvisoUnidadNegocio = 2;
                }
            }
        }
    }
    return resultado;
}
