// The variation run: settings, the operator's input and confirmation, then
// one pass over the article master or the named price list, row by row.
//
// A row counts as updated only once its store has succeeded. The row's
// reads (the suspension test, the row's values, the cost read back) and its
// local writes (the row, its draft, the cost correction) go in one
// transaction, so a row is computed from what it holds when it is stored,
// whatever another workstation changed since the run began, and a failing
// step leaves the row as it was; answering "retry" does the row again from
// its suspension test, "ignore" drops it. The transaction is rolled back
// before the error dialog shows, and the messages run outside it.

#include <functional>
#include <string>

#include "ado/Transaction.h"
#include "database/DB_Dll.h"
#include "forms/Host.h"
#include "price_variation/VastreloTextos.h"
#include "propagation/ModGruposEmp.h"
#include "price_variation/frm_v_VastreloCorrida.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Locale.h"
#include "runtime/Strings.h"
#include "startup/Formatting.h"
#include "startup/Globals.h"
#include "startup/ProgressSign.h"
#include "startup/ServerServices.h"
#include "startup/Settings.h"
#include "suite/Suite.h"

namespace {

bool EsSi(const std::string& valor) { return vb::EqualsNoCase(vb::Trim(valor), "SI"); }

constexpr const char* kTablaBorrador = "V_MA_PRECIOS_BORRADOR";

// What a list run reads from the article's master row: the cost read
// before the row is stored, the VAT rate and the exemption; the prices
// come from the list row.
constexpr const char* kMaestroEnLista = "Costo, TasaIVA, Exento";

std::string TextoNumero(double v) { return vb::DoubleText(v, vb::Locale::current()); }

// The operator's filter (" where ..." or empty) and one more condition.
// Every clause of the filter stands on its own, so " AND " keeps its meaning.
std::string ConFiltro(const std::string& filtro, const std::string& condicion) {
    return filtro + (filtro.empty() ? " WHERE " : " AND ") + condicion;
}

// How a step of the run ended under the error dialog.
enum class Fin { Hecho, Ignorado, Salir };

// Marks the window busy for the length of a run or a rounding.
class EnCurso {
public:
    explicit EnCurso(bool& bandera) : bandera_(bandera), busy_() { bandera_ = true; }
    ~EnCurso() { bandera_ = false; }
    EnCurso(const EnCurso&) = delete;
    EnCurso& operator=(const EnCurso&) = delete;

private:
    bool& bandera_;
    forms::BusyGuard busy_;
};

}  // namespace

int frm_v_Vastrelo::PreguntaError(const vb::RuntimeError& e) {
    gCartel().CartelCerrar();
    return suite::gUtil().MuestraError(e, suite::ClsUtilidades::kBotonesError, vastrelo::kRutinaProceso);
}

std::optional<double> frm_v_Vastrelo::NumeroOperador(const std::string& texto) {
    if (vb::Trim(texto).empty() || !vb::Variant(texto).isNumeric()) return std::nullopt;
    return suite::gUtil().ConvierteADoble(texto);
}

frm_v_Vastrelo::Modo frm_v_Vastrelo::ModoElegido() const {
    if (OptTipoAplic(1).Value()) return Modo::Politica;
    if (OptTipoAplic(2).Value()) return Modo::Markup;
    return Modo::Porcentaje;
}

void frm_v_Vastrelo::ProcesoPrincipal() {
    if (enProceso_) return;
    EnCurso enCurso(enProceso_);
    Corrida c;
    // The row's own transaction, from its suspension test to its cost read
    // back: one lock of the database per row instead of one per statement.
    std::optional<ado::Transaction> transaccion;
    auto paso = [&](const std::function<void()>& accion) {
        for (;;) {
            try {
                accion();
                return Fin::Hecho;
            } catch (const vb::RuntimeError& e) {
                transaccion.reset();
                const int respuesta = PreguntaError(e);
                if (respuesta == vb::kAnswerRetry) continue;
                return respuesta == vb::kAnswerIgnore ? Fin::Ignorado : Fin::Salir;
            }
        }
    };

    // The targets found unreachable, and the open ones, are kept for the run.
    CorridaReplicacion replicacion;
    // Before anything else: what a killed run still owed to the targets.
    if (paso([&] { ReplicaPendientes(); }) == Fin::Salir) return;

    bool seguir = false;
    if (paso([&] { seguir = PreparaCorrida(c); }) != Fin::Hecho || !seguir) return;

    PicMsg.SetVisible(true);
    // The row set gives each row's key; the row's values are read in its own
    // transaction.
    std::string sentencia = std::string("SELECT IdArticulo") + (c.lista ? ", IdLista, TipoLista" : "") + " FROM " +
                            c.tabla + " " + (c.lista ? ConFiltro(c.filtro, c.soloLista) : c.filtro);
    if (paso([&] { gDB().AbrirRecordset(sentencia, c.filas, nullptr, 0, 1); }) == Fin::Salir) return;

    if (c.filas.State() == ado::adStateOpen) {
        while (!c.filas.Eof()) {
            forms::DoEvents();
            Fila f;
            bool cambia = false;
            Fin r = paso([&] {
                f.Reinicia();
                transaccion.reset();
                transaccion.emplace(gDB().gCnn, ado::Transaction::Intent::Write);
                cambia = CalculaFila(c, f);
                if (cambia) {
                    GrabaFila(c, f, transaccion);
                } else {
                    transaccion->Commit();
                    transaccion.reset();
                }
            });
            if (r == Fin::Salir) return;
            if (r == Fin::Hecho && cambia) {
                ++c.contador;
                // Only the list's closing grid reads them: a master run of a
                // million articles keeps no list of a million codes.
                if (c.consultaFinal) c.ids += "," + f.literal;
                if (!f.replicaBorrador.empty() &&
                    paso([&] { Replica(kTablaBorrador, kReplicaInsertar, f.replicaBorrador); }) == Fin::Salir)
                    return;
                if (paso([&] { NotaInsumo(c, f); }) == Fin::Salir) return;
                if (paso([&] { Replica(c.tabla, kReplicaActualizar, f.replicaFila); }) == Fin::Salir) return;
            }
            if (paso([&] { c.filas.MoveNext(); }) != Fin::Hecho) return;
        }
    }
    TerminaCorrida(c);
}

bool frm_v_Vastrelo::PreparaCorrida(Corrida& c) {
    mClasePrecioVenta = vb::Trim(CfgDatos("ClasePrecioVenta"));
    mClasePrecioListaProv = vb::Trim(CfgDatos("ClasePrecioListaProv"));
    mRetail = EsSi(CfgDatos("RETAIL"));
    c.preciosPorBorrador = EsSi(CfgDatos("PreciosArticulosPorBorrador"));
    c.maestroConIva = EsSi(CfgDatos("MaestroArticuloConIva"));
    c.clase2ConIva = EsSi(CfgDatos("Clase2ConIva"));
    c.modo = ModoElegido();

    if (c.modo == Modo::Politica) {
        const std::string codigo = vb::Trim(txtPolitica.Text());
        ado::Recordset politica;
        gDB().ExisteEnTabla("V_TA_POLITICAPRECIOS", codigo, "Codigo", &politica, 8, "", true);
        if (politica.State() != ado::adStateOpen || politica.Eof()) {
            forms::MsgBox(vastrelo::kPoliticaIncorrecta, forms::vbCritical + forms::vbOKOnly,
                          vastrelo::kAvisoOperadorExcl);
            return false;
        }
        const char* columnas[] = {"", "Clase1", "Clase2", "Clase3", "Clase4", "Clase5", "clase6", "clase7", "clase8"};
        for (int i = 1; i <= 8; ++i)
            c.coeficientes[i] = suite::gUtil().ConvierteADoble(suite::gUtil().ValorCampo(politica.Fields(columnas[i])));
        std::string pregunta = "Atención: se aplicará la Politica de precios " +
                               vb::TextOf(politica.Fields("Codigo").Value()) + " " +
                               vb::TextOf(politica.Fields("Descripcion").Value()) +
                               " con los siguientes coeficientes: \r";
        for (int i = 1; i <= 8; ++i)
            pregunta += TextoNumero(c.coeficientes[i]) + "% (" + NombreClase(i) + ")\r";
        pregunta += vastrelo::kPulseAceptar;
        gDB().CierraRecordset(politica);
        if (forms::MsgBox(pregunta, forms::vbOKCancel + forms::vbQuestion, vastrelo::kAvisoOperador) != forms::vbOK) {
            forms::MsgBox(vastrelo::kCanceladoUsuario, forms::vbCritical, vastrelo::kAvisoOperadorExcl);
            return false;
        }
    }

    // The operator's numbers are read as the workstation writes them; a
    // value that is no number is refused as out of range, never read as 0.
    // The value is an amount of four decimals taken from the text as written.
    const bool esNumero = NumeroOperador(TxtFields.Text()).has_value();
    c.valor = esNumero ? suite::gUtil().ConvierteAMoneda(TxtFields.Text()).toDouble() : 0;
    if (c.modo != Modo::Politica && (!esNumero || c.valor == 0 || (c.modo == Modo::Porcentaje && c.valor <= -100))) {
        forms::MsgBox(vastrelo::kValorFueraDeRango, forms::vbCritical, vastrelo::kAvisoOperador);
        return false;
    }
    const std::optional<double> decimales = NumeroOperador(TxtRedondeo.Text());
    if (!decimales) {
        forms::MsgBox(vastrelo::kRedondeoNoNumerico, forms::vbCritical, vastrelo::kAvisoOperador);
        return false;
    }
    c.decimales = vb::Variant(*decimales).toInteger();

    if (c.modo != Modo::Politica) {
        for (int i = 0; i <= 8; ++i)
            if (OptOrigen(i).Value()) {
                c.origen = vb::Trim(OptOrigen(i).Tag());
                break;
            }
        for (int i = 0; i <= 8; ++i)
            if (OptDestino(i).Value()) {
                c.destino = vb::Trim(OptDestino(i).Tag());
                break;
            }
        if (!DestinoOfrecido(c)) {
            forms::MsgBox(vastrelo::kDestinoNoOfrecido, forms::vbCritical, vastrelo::kAvisoOperador);
            return false;
        }
    }

    if (!PreguntaConfirmacion(c)) return false;

    c.tabla = "V_MA_ARTICULOS";
    c.lista = ListaNombrada();
    c.filtro = mFiltro;
    if (c.lista) {
        c.idLista = suite::gUtil().FormatoCodigo(vb::Trim(mIdLista), 4);
        c.soloLista = "IDLISTA = " + gDB().SQLValue(c.idLista, "'") + " AND TIPOLISTA = " + gDB().SQLValue(mTipoLista, "'");
        c.tabla = "VT_MA_PRECIOS_ARTICULOS";
    }
    c.borrador = c.lista && mRetail && !mTipoLista.empty() && c.preciosPorBorrador && c.modo != Modo::Politica;
    c.consultaFinal = !vb::Trim(mIdLista).empty() && !mTipoLista.empty() && !mRetail;
    return true;
}

bool frm_v_Vastrelo::DestinoOfrecido(Corrida& c) {
    int elegido = -1;
    for (int i = 0; i <= 8; ++i)
        if (OptDestino(i).Value()) {
            elegido = i;
            break;
        }
    if (elegido < 0) return false;
    // Points of markup always go to a sale price, never into the cost.
    if (c.modo == Modo::Markup && elegido == 0) return false;
    return OptDestino(elegido).Visible() && OptDestino(elegido).Enabled();
}

bool frm_v_Vastrelo::PreguntaConfirmacion(Corrida& c) {
    const std::string valor = TextoNumero(c.valor);
    const std::string t1 = "Esta por aplicar una politica de precios a todos los articulos \r\n-Confirma ?";
    const std::string t2 =
        "Esta por aplicar una variacion de " + valor + " puntos sobre el markup de todos los articulos \r\n-Confirma ?";
    const std::string t3 = "Esta por aplicar una variacion del " + valor + "% a todos los articulos \r\n-Confirma ?";
    const std::string t4 = "Esta por aplicar una variacion de " + valor + " puntos a todos los articulos \r\n-Confirma ?";
    auto pregunta = [&](const std::string& texto, int icono, const char* titulo) {
        return forms::MsgBox(texto, forms::vbYesNo + icono, titulo) == forms::vbYes;
    };
    const bool markup = c.modo == Modo::Markup;
    const bool politica = c.modo == Modo::Politica;
    if (OptTipo(0).Value())
        return pregunta(politica ? t1 : markup ? t2 : t3, forms::vbInformation, vastrelo::kAtencionExcl);
    if (OptTipo(2).Value()) {
        if (mFiltro.empty()) return pregunta(politica ? t1 : markup ? t4 : t3, forms::vbInformation, vastrelo::kAtencionExcl);
        // Built now, from the mode and value in force, with the filter's texts.
        if (filtro_) mMensajeConfirmacion = MensajeConfirmacion(c.modo, c.valor);
        txtMensaje.SetText(mMensajeConfirmacion);
        return pregunta(mMensajeConfirmacion, forms::vbQuestion, vastrelo::kAtencion);
    }
    return true;
}

bool frm_v_Vastrelo::CalculaFila(Corrida& c, Fila& f) {
    ado::Recordset& rs = c.filas;
    f.id = vb::TextOf(suite::gUtil().ValorCampo(rs.Fields("IdArticulo")));
    f.literal = gDB().SQLValue(f.id, "'");
    // The run's row set gives the row's key only; its values are read here,
    // in the row's transaction: the master row by the suspension test, the
    // list row by its key. The read from the run's own table tests the
    // operator's filter again: a row moved out of it since the run began is
    // passed over like a suspended one.
    std::string condicion = "IDARTICULO = " + f.literal + " AND SUSPENDIDO = 0";
    if (!c.lista) condicion = ConFiltro(c.filtro, condicion);
    if (!gDB().ExisteEnTablaColumnas("V_MA_ARTICULOS", f.id, "IDARTICULO", &f.maestro, 8, condicion, true,
                                     c.lista ? kMaestroEnLista : "*"))
        return false;
    if (c.lista) {
        if (c.lecturaLista.empty())
            // What a list row's prices, markup and draft are computed from.
            c.lecturaLista = gDB().ORACLE_Dicc(
                "SELECT Costo, Precio1, Precio2, Precio3, Precio4, Precio5, Precio6, Precio7, Precio8, Utilidad, "
                "ConIva, FhOfertaDesde, FhOfertaHasta, DescripcionArticulo FROM " +
                c.tabla + ConFiltro(c.filtro, "IdArticulo = ? AND IdLista = ? AND TipoLista = ?"));
        f.filaLista.Open(c.lecturaLista, gDB().gCnn,
                         ValoresSQL{rs.Fields("IdArticulo").Value(), rs.Fields("IdLista").Value(),
                                    rs.Fields("TipoLista").Value()});
        // Gone since the run began, or out of the filter: nothing to vary.
        if (f.filaLista.Eof()) return false;
    }
    f.costoAntes = suite::gUtil().ConvierteAMoneda(suite::gUtil().ValorCampo(f.maestro.Fields("Costo")));

    const long posicion = rs.AbsolutePosition();
    const long total = rs.RecordCount();
    DibujaProgreso(PicMsg, vb::Variant(total > 0 ? posicion * 100.0 / total : 0.0), 255,
                   " Leidos: " + std::to_string(posicion) + " DE " + std::to_string(total) + " Avance: ");

    if (c.modo == Modo::Politica) {
        PreciosPolitica(c, f);
    } else if (c.borrador) {
        CalculaBorrador(c, f);
    } else if (c.modo == Modo::Markup) {
        PreciosMarkup(c, f);
    } else if (!c.lista) {
        if (!PreciosPorcentajeMaestro(c, f)) return false;
    } else {
        PreciosPorcentajeLista(c, f);
    }
    f.cambios.emplace_back("DesdeTrigger", vb::Variant(false));
    return true;
}

void frm_v_Vastrelo::GrabaFila(Corrida& c, Fila& f, std::optional<ado::Transaction>& transaccion) {
    if (c.borrador) GrabaBorrador(c, f);

    std::string sql = "UPDATE " + c.tabla + " SET ";
    ValoresSQL valores;
    for (size_t i = 0; i < f.cambios.size(); ++i) {
        sql += (i ? ", " : "") + f.cambios[i].first + " = ?";
        valores.push_back(f.cambios[i].second);
    }
    sql += " WHERE IdArticulo = ?";
    valores.emplace_back(f.id);
    if (c.lista) {
        sql += " AND IdLista = ? AND TipoLista = ?";
        valores.push_back(c.filas.Fields("IdLista").Value());
        valores.push_back(c.filas.Fields("TipoLista").Value());
    }
    gDB().gCnn.Execute(gDB().ORACLE_Dicc(sql), valores);

    if (!c.lista && mTipoLista.empty() && mRetail) CorrigeCosto(f.id);

    // What the row owes to the points of sale and the group server, noted
    // with it: a run killed before every target is served leaves the note
    // for the next run.
    f.replicaBorrador.clear();
    if (c.borrador) {
        f.replicaBorrador = " IDARTICULO = " + f.literal + " AND TIPOLISTA = " + gDB().SQLValue(mTipoLista, "'") +
                            " and idlista = " + gDB().SQLValue(c.idLista, "'");
        AnotaCambio(kTablaBorrador, kReplicaInsertar, "", "", "", "", "", "", f.replicaBorrador);
    }
    f.replicaFila = " where idarticulo = " + f.literal;
    if (c.lista) f.replicaFila += " AND " + c.soloLista;
    AnotaCambio(c.tabla, kReplicaActualizar, "", "", "", "", "", "", f.replicaFila);
    f.costoDespues = suite::gUtil().ConvierteAMoneda(
        gDB().DatosTablaColumna("V_MA_ARTICULOS", f.id, "COSTO", "IDARTICULO", 8, "", true, false));
    transaccion->Commit();
    transaccion.reset();
}

void frm_v_Vastrelo::NotaInsumo(Corrida& c, Fila& f) {
    // Equal costs round alike: only a changed cost is rounded to be compared.
    if (f.costoDespues == f.costoAntes || RedondeaImporte(f.costoDespues, -1) == RedondeaImporte(f.costoAntes, -1))
        return;
    ado::Recordset insumo;
    if (!gDB().ExisteEnTabla("V_MA_INSUMOS", f.id, "IDARTICULOINSUMO", &insumo, 8, "IDARTICULOINSUMO = " + f.literal,
                             true))
        return;
    for (const std::string& id : c.modificados)
        if (id == f.id) return;
    c.modificados.push_back(f.id);
}
