/*
 * Rolls the cost of one article up into the composed articles whose recipes use it.
 * ActualizaCostoCompuestos finds those parents, prices each whole recipe through CostoComponente,
 * adds labour from CostoManoDeObra and stores the total, then optionally recalculates the parent's
 * sale list prices, directly or as drafts. With progress on, it repeats the work one level higher.
 * A shared run state, opened by CorridaCompuestos, stops a problem from being logged twice and
 * gathers the articles that kept their cost for one closing notice.
 */
#include "propagation/RT_ARTICULOS.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "ado/Recordset.h"
#include "ado/Transaction.h"
#include "database/DB_Dll.h"
#include "database/Session.h"
#include "forms/Host.h"
#include "pricing/clsTotales.h"
#include "propagation/FrmConfirmar.h"
#include "propagation/ModGruposEmp.h"
#include "propagation/Stock.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Locale.h"
#include "runtime/Strings.h"
#include "startup/Formatting.h"
#include "startup/Settings.h"
#include "startup/Statements.h"
#include "suite/App.h"
#include "suite/ClsUtilidades.h"
#include "suite/Suite.h"

namespace {

std::unique_ptr<clsTotales> gTotalesCompuestos;

// The run of roll-ups alive, if any.
struct EstadoCorrida {
    std::set<std::string> informados;   // composed|component pairs logged
    std::vector<std::string> conservados;  // composed articles that kept their cost
};
// Null outside a run. The outermost CorridaCompuestos owns the object; code that uses the pointer
// has to test it first.
EstadoCorrida* gCorrida = nullptr;

// An empty clase means the roll-up writes the article's Costo but no price column. respetarMarkup
// turns on the recalculation of V_MA_PRECIOS rows, and porBorrador sends those results to the
// draft table instead.
struct Ajustes {
    std::string clase;   // "" or "1".."8"
    bool respetarMarkup = false;
    bool porBorrador = false;
};

// Flags are set only by exactly "SI".
bool Bandera(const char* clave) {
    std::string aux;
    return Cfg(clave, aux, "DATOS") == "SI";
}

Ajustes LeeAjustes() {
    Ajustes a;
    std::string aux;
    const bool retail = Bandera("RETAIL");
    a.clase = vb::Trim(Cfg("CLASEPRECIOLISTAPROV", aux, "DATOS"));
    // The default has to be filled in before the range check below. RETAIL only supplies it: a
    // configured class is honoured without that flag, while "9" or "12" ends up empty.
    if (retail && a.clase.empty()) a.clase = "1";
    // The class names a column: only a sale class 1 to 8 may.
    if (a.clase.size() != 1 || a.clase[0] < '1' || a.clase[0] > '8') a.clase.clear();
    a.respetarMarkup = Bandera("RespetarMKUP");
    a.porBorrador = Bandera("PreciosArticulosPorBorrador");
    return a;
}

// Trimming first makes an id with outer blanks and one without give the same key. A4 does the same
// for price list ids.
std::string A25(const std::string& id) { return suite::gUtil().FormatoCodigo(std::string_view(vb::Trim(id)), 25); }
std::string A4(const std::string& id) { return suite::gUtil().FormatoCodigo(std::string_view(vb::Trim(id)), 4); }

// Rounded to the configured decimals.
vb::Currency Redondea(vb::Currency importe) { return RedondeaImporte(importe, vb::Variant(int16_t{-1})); }

// Today's date as the workstation writes it.
std::string FormatoFechaActual() { return vb::DateText(forms::Host().Now().datePart(), vb::Locale::current()); }

// Error handler given to ErrorSteps: it shows the error and hands the result back. The second
// argument is not used.
int Pregunta(const vb::RuntimeError& e, const std::string&) { return suite::gUtil().MuestraError(e); }

// The outcome of pricing one recipe row.
struct Componente {
    bool valido = true;
    std::string problema;
    vb::Currency costo;
};

// Logs a component that cannot be priced, once per run. Outside silent mode
// a missing equivalence is also shown as it is met.
void InformaProblema(const std::string& compuesto, const std::string& componente, const std::string& texto,
                     bool equivalencia, bool silencio) {
    const std::string clave = vb::Trim(compuesto) + "|" + vb::Trim(componente);
    // insert() reports false for a pair already seen, which skips both the log row and the
    // message. With no run open there is nothing to compare against, and the problem is logged on
    // each call.
    if (gCorrida && !gCorrida->informados.insert(clave).second) return;
    GrabaErrorSQL("ActualizaCostoCompuestos " + vb::Trim(compuesto) + " / " + vb::Trim(componente), "", 0,
                  texto + " (" + vb::Trim(compuesto) + ", componente " + vb::Trim(componente) +
                      "): el costo del compuesto no se actualizó");
    if (equivalencia && !silencio) forms::MsgBox(kMsgSinEquivalencia, forms::vbOKOnly + forms::vbInformation,
                                                 kTituloAtencion);
}

void AnotaConservado(const std::string& compuesto) {
    if (!gCorrida) return;
    auto& v = gCorrida->conservados;
    const std::string id = vb::Trim(compuesto);
    // Kept in a vector rather than a set so that the closing notice lists the articles in the
    // order they were met, without repeats.
    if (std::find(v.begin(), v.end(), id) == v.end()) v.push_back(id);
}

// Prices the recipe row the recordset stands on, without moving it. The article's own unit is
// compared with the recipe's unit, an equivalence is looked up if they differ, and the sale list
// price for today in the given currency is converted and multiplied by the quantity.
Componente CostoComponente(ado::Recordset& receta, const std::string& compuesto, const std::string& moneda,
                           bool silencio) {
    Componente c;
    const std::string insumo = vb::TextOf(receta.Fields("IdArticuloInsumo").Value());
    const std::string unidadInsumo = vb::Trim(vb::TextOf(receta.Fields("IdUnidadInsumo").Value()));
    const double cantidad = suite::gUtil().ConvierteADoble(receta.Fields("Cantidad").Value());

    ado::Recordset maestro;
    std::string sql = "Select * from v_ma_articulos where idarticulo = ?";
    gDB().AbrirRecordsetParam(sql, {vb::Variant(A25(insumo))}, maestro);
    // Bof right after opening means that no row matched.
    if (maestro.State() != ado::adStateOpen || maestro.Bof()) {
        c.valido = false;
        c.problema = "No se encontró el componente en el maestro de artículos";
        InformaProblema(compuesto, insumo, c.problema, false, silencio);
        return c;
    }
    const std::string unidad = vb::Trim(vb::TextOf(maestro.Fields("IdUnidad").Value()));
    gDB().CierraRecordset(maestro);

    std::string operador;
    double coeficiente = 0;
    const bool mismaUnidad = unidad == unidadInsumo;
    // operador and coeficiente are filled only here, so the conversion further down must stay
    // under the same condition.
    if (!mismaUnidad) {
        std::string desde;
        bool sinUnidad = false;
        if (!IdArticuloTieneEquivalencias(vb::Trim(insumo), unidadInsumo, operador, desde, coeficiente, sinUnidad)) {
            c.valido = false;
            c.problema = kMsgSinEquivalencia;
            InformaProblema(compuesto, insumo, c.problema, true, silencio);
            return c;
        }
    }
    int16_t clase = 0;
    OpcionesImporteLista opciones;
    opciones.TipoLista = "V";
    opciones.FechaCPte = FormatoFechaActual();
    opciones.MonedaCpte = moneda;
    vb::Currency unitario = gTotales().ImporteLista("", clase, insumo, opciones);
    if (!mismaUnidad) unitario = AplicaCoeficiente(unitario, operador, coeficiente);
    // Each component is rounded before it is summed, so the recipe cost is a sum of rounded
    // amounts. A unit price of 12.50 and a quantity of 0.4 give 5.00.
    c.costo = Redondea(vb::Currency::fromDouble(unitario.toDouble() * cantidad));
    return c;
}

// Adds up hours times ValorCosto over the article's tasks, so ValorCosto acts as an hourly rate:
// 30 minutes at 1000 add 500. The inner join leaves out tasks that have no row in V_TA_Tareas, and
// an article without tasks costs zero.
vb::Currency CostoManoDeObra(const std::string& compuesto) {
    vb::Currency total;
    ado::Recordset rs;
    std::string sql =
        "SELECT V_MA_INSUMOSTAREAS.*, V_TA_Tareas.ValorCosto AS ValorCosto FROM V_MA_INSUMOSTAREAS INNER JOIN "
        "V_TA_Tareas ON V_MA_INSUMOSTAREAS.IdTarea = V_TA_Tareas.IdTarea WHERE V_MA_INSUMOSTAREAS.IDARTICULO = ?";
    gDB().AbrirRecordsetParam(sql, {vb::Variant(compuesto)}, rs);
    if (rs.State() != ado::adStateOpen) return total;
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto& util = suite::gUtil();
        const vb::Currency horas =
            MinutosAHoras(util.ConvierteAMoneda(rs.Fields("Minutos").Value()),
                          util.ConvierteAEntero(rs.Fields("Segundos").Value()));
        total += util.ConvierteAMoneda(rs.Fields("ValorCosto").Value()) * horas;
    }
    gDB().CierraRecordset(rs);
    return total;
}

// A database error the last statement left on the main connection is shown
// to the operator; the roll-up goes on.
void MiraConexion() {
    const ado::Errors& errores = gDB().gCnn.Errors();
    if (errores.Count() > 0) forms::MsgBox(errores[0].Description(), forms::vbOKOnly, suite::App::Title());
}

void Ejecuta(std::string sql, const ValoresSQL& valores) {
    // ADO can keep earlier errors in this collection after a statement succeeds. Without the
    // clear, MiraConexion could show an old error as if this statement had caused it.
    gDB().gCnn.Errors().Clear();
    gDB().EjecutaConsultaSQLParam(sql, valores);
    MiraConexion();
}

void GrabaCostoArticulo(const Ajustes& a, const std::string& compuesto, const std::string& cambiado,
                        vb::Currency costo) {
    if (a.clase.empty()) {
        Ejecuta("update v_ma_articulos set desdetrigger = 0, usuario = ?,Costo = ? where idarticulo = ?",
                {vb::Variant(gUsuarioLogeado), vb::Variant(costo), vb::Variant(A25(compuesto))});
    } else {
        // The class becomes part of the column name, which cannot be a parameter, so this relies
        // on the check in LeeAjustes. Class "3" writes Precio3. The cost is bound twice, once for
        // that price and once for Costo, and the values must follow the order of the question
        // marks.
        Ejecuta("update v_ma_articulos set desdetrigger = 0,usuario = ?, OBSERVACIONES = ?,Precio" + a.clase +
                    " = ?,Costo = ? where idarticulo = ?",
                {vb::Variant(gUsuarioLogeado), vb::Variant("CAMBIA COSTO " + vb::Trim(cambiado)), vb::Variant(costo),
                 vb::Variant(costo), vb::Variant(A25(compuesto))});
    }
}

void GrabaBorrador(const std::string& compuesto, const std::string& idLista, vb::Currency costo,
                   vb::Currency precio) {
    DB_Dll& db = gDB();
    const std::string lista = A4(idLista);
    // This condition travels as text to the replication calls below, so its values are quoted into
    // it instead of being bound as parameters.
    const std::string replica = " IDARTICULO = " + db.SQLValue(vb::Variant(compuesto), "'") +
                                " AND TIPOLISTA = 'V' and idlista =" + db.SQLValue(vb::Variant(lista), "'");
    // The row and what it owes to the targets are stored together.
    ado::Transaction transaccion(db.gCnn);
    ado::Recordset rs;
    std::string sql = "SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = ? AND TIPOLISTA = 'V' and idlista = ?";
    db.AbrirRecordsetParam(sql, {vb::Variant(A25(compuesto)), vb::Variant(lista)}, rs, nullptr, 2, 3);
    if (rs.State() != ado::adStateOpen) return;
    // An empty result adds a row; otherwise the existing draft for this article and list is
    // overwritten, so repeated roll-ups do not pile up drafts.
    if (rs.Bof() && rs.Eof()) rs.AddNew();
    const std::string condicion = "IDLISTA=" + db.SQLValue(vb::Variant(lista), "'") + " AND TIPOLISTA='V'";
    rs("idLista").SetValue(vb::Variant(lista));
    rs("nombre").SetValue(db.DatosTabla("V_MA_PRECIOSCAB", lista, "NOMBRE", "IDLISTA", 8, condicion, true, false));
    rs("IdArticulo").SetValue(vb::Variant(compuesto));
    rs("Costo").SetValue(vb::Variant(costo));
    rs("Precio4").SetValue(vb::Variant(precio));
    rs("desdetrigger").SetValue(vb::Variant(false));
    rs("TipoLista").SetValue(vb::Variant("V"));
    rs("Usuario").SetValue(vb::Variant(gUsuarioLogeado));
    rs.Update();
    db.CierraRecordset(rs);
    AnotaCambio("V_MA_PRECIOS_BORRADOR", kReplicaInsertar, "", "", "", "", "", "", replica);
    transaccion.Commit();
    // Runs after Commit, so a failure while storing the row or its change note never reaches this
    // call.
    ActualizaGEmpresas("V_MA_PRECIOS_BORRADOR", kReplicaInsertar, "", "", "", "", "", "", replica, "", 0);
}

void GrabaPreciosVenta(const Ajustes& a, const std::string& compuesto, vb::Currency costo) {
    ado::Recordset rs;
    std::string sql = "SELECT * FROM V_MA_PRECIOS WHERE IDARTICULO=? AND TIPOLISTA='V'";
    gDB().AbrirRecordsetParam(sql, {vb::Variant(A25(compuesto))}, rs);
    if (rs.State() != ado::adStateOpen) return;
    struct Fila {
        std::string articulo, lista;
        vb::Currency utilidad;
        bool conIva = false;
    };
    // The rows are copied and the recordset closed before any price is written, because the loop
    // below updates the same table and runs further queries.
    std::vector<Fila> filas;
    for (; !rs.Eof(); rs.MoveNext()) {
        const vb::Variant conIva = rs.Fields("ConIva").Value();
        filas.push_back({vb::TextOf(rs.Fields("IDARTICULO").Value()), vb::TextOf(rs.Fields("IDLISTA").Value()),
                         suite::gUtil().ConvierteAMoneda(rs.Fields("Utilidad").Value()),
                         !conIva.isNull() && !conIva.isEmpty() && conIva.toBool()});
    }
    gDB().CierraRecordset(rs);
    for (const Fila& f : filas) {
        // Lets pending window events run between rows, so other handlers may execute in the middle
        // of this loop.
        forms::DoEvents();
        const vb::Currency precio = CalculaPrecioConIva(f.articulo, costo, f.utilidad, f.conIva);
        if (a.porBorrador) {
            GrabaBorrador(compuesto, f.lista, costo, precio);
        } else {
            Ejecuta("UPDATE V_MA_PRECIOS SET DESDETRIGGER = 0,usuario = ?, COSTO = ?, PRECIO4 = ? WHERE IDARTICULO = ? "
                    "AND TIPOLISTA='V' AND IDLISTA=?",
                    {vb::Variant(gUsuarioLogeado), vb::Variant(costo), vb::Variant(precio), vb::Variant(A25(compuesto)),
                     vb::Variant(f.lista)});
        }
    }
}

}  // namespace

// Builds the pricing object on first use and shares it across calls. A reference taken from here
// dangles once ResetTotalesCompuestos has run; the next call builds a new object.
clsTotales& gTotales() {
    if (!gTotalesCompuestos) gTotalesCompuestos = std::make_unique<clsTotales>();
    return *gTotalesCompuestos;
}

void ResetTotalesCompuestos() { gTotalesCompuestos.reset(); }

// Only the outermost object creates the state. Those built in nested roll-ups find it in place and
// share it, and propia_ records which one must close it.
CorridaCompuestos::CorridaCompuestos() : propia_(gCorrida == nullptr) {
    if (propia_) gCorrida = new EstadoCorrida;
}

CorridaCompuestos::~CorridaCompuestos() {
    if (!propia_) return;
    std::unique_ptr<EstadoCorrida> estado(gCorrida);
    // Cleared before the notice appears, so a roll-up started while the message box is open gets a
    // state of its own.
    gCorrida = nullptr;
    if (estado->conservados.empty()) return;
    std::string lista;
    for (const std::string& id : estado->conservados) lista += (lista.empty() ? "" : ", ") + id;
    try {
        forms::MsgBox(kMsgCompuestosSinCosto + lista, forms::vbOKOnly + forms::vbInformation, kTituloAtencion);
    } catch (...) {
        // The rows are in AUX_ERR; a failed notice must not escape a destructor.
    }
}

// Costs are recomputed from the full recipe rather than adjusted by a difference, so handling the
// same parent twice does not add anything twice.
void ActualizaCostoCompuestos(FrmConfirmar& Frm, const std::string& IdArticulo, const std::string& Moneda,
                              bool MuestraProgreso) {
    // One replication run for the draft rows of the whole roll-up, and one
    // report of the composed articles that kept their cost.
    CorridaReplicacion corrida;
    // Declared after corrida and therefore destroyed before it: the notice is shown while the
    // replication run is still open.
    CorridaCompuestos compuestosCorrida;
    const bool silencio = Frm.EnSilencio;

    // Work that may fail goes through run(), and left() is checked before later steps rely on its
    // result. Without those checks a failed read could lead on to a write.
    vb::ErrorSteps pasos("", Pregunta);
    Ajustes ajustes;
    std::vector<std::string> compuestos;
    pasos.run([&] { ajustes = LeeAjustes(); });
    pasos.run([&] {
        // Starting from an empty list lets this step run again without collecting the same parents
        // twice.
        compuestos.clear();
        ado::Recordset rs;
        std::string sql =
            "SELECT v_ma_insumos.*, V_MA_ARTICULOS.DESCRIPCION AS Descripcion, V_MA_ARTICULOS.COSTO AS Costo "
            "FROM V_MA_INSUMOS INNER JOIN V_MA_ARTICULOS ON V_MA_INSUMOS.IdArticulo = V_MA_Articulos.IDARTICULO"
            " where V_MA_INSUMOS.idarticuloINSUMO = ? and v_ma_articulos.ActualizaCosto = 1";
        gDB().AbrirRecordsetParam(sql, {vb::Variant(A25(IdArticulo))}, rs);
        if (rs.State() != ado::adStateOpen) return;
        for (; !rs.Eof(); rs.MoveNext()) compuestos.push_back(vb::TextOf(rs.Fields("IdArticulo").Value()));
        gDB().CierraRecordset(rs);
    });
    if (pasos.left()) return;
    long contador = 1;
    if (MuestraProgreso) {
        pasos.run([&] {
            Frm.PBActualizando.SetMin(0);
            Frm.PBActualizando.SetMax(100);
        });
    }
    if (compuestos.empty()) return;

    for (const std::string& compuesto : compuestos) {
        if (pasos.left()) return;
        if (MuestraProgreso) {
            // Integer percentage, set before the article is processed: three parents show 33, 66
            // and 100, so the bar is already full while the last one is being worked on.
            pasos.run([&] { Frm.PBActualizando.SetValue(static_cast<double>(contador * 100 / static_cast<long>(compuestos.size()))); });
            ++contador;
        }
        vb::Currency costo;
        bool hayReceta = false, valido = true;
        pasos.run([&] {
            ado::Recordset receta;
            std::string sql = "SELECT * FROM V_MA_INSUMOS where V_MA_INSUMOS.idarticulo = ?";
            gDB().AbrirRecordsetParam(sql, {vb::Variant(A25(compuesto))}, receta);
            if (receta.State() != ado::adStateOpen || receta.Bof()) return;
            hayReceta = true;
            // Reset inside the step, so running it again does not add to a partial sum.
            costo = vb::Currency();
            for (; !receta.Eof(); receta.MoveNext()) {
                const Componente c = CostoComponente(receta, compuesto, Moneda, silencio);
                // The loop goes on after an invalid component so that the remaining problems in
                // the recipe are logged in the same pass.
                if (!c.valido) valido = false;
                costo += c.costo;
            }
            gDB().CierraRecordset(receta);
        });
        if (pasos.left()) return;
        // A composed article missing a component's price keeps its cost and
        // prices: a partial sum would understate them.
        if (!valido) AnotaConservado(compuesto);
        if (hayReceta && valido) {
            // If reading the labour fails, the addition does not happen, so repeating this step
            // cannot count labour twice.
            pasos.run([&] { costo += CostoManoDeObra(compuesto); });
            if (pasos.left()) return;
            pasos.run([&] { GrabaCostoArticulo(ajustes, compuesto, IdArticulo, costo); });
            if (pasos.left()) return;
            if (ajustes.respetarMarkup) {
                pasos.run([&] { GrabaPreciosVenta(ajustes, compuesto, costo); });
                if (pasos.left()) return;
            }
        }
        // Comes after the writes, so this article's new values are stored before its own parents
        // are priced. The nested call passes false, which hides its progress and stops it from
        // going further up; a recipe that contains itself therefore cannot recurse without end.
        // Parents of an article that kept its cost are not visited.
        if (MuestraProgreso && valido) ActualizaCostoCompuestos(Frm, compuesto, Moneda, false);
    }
}

vb::Currency MinutosAHoras(vb::Currency Minutos, int32_t Segundos) {
    // Dividing by 60.0 keeps the fraction that integer division would drop. 90 minutes and 30
    // seconds become 90.5 minutes, about 1.508 hours.
    const vb::Currency minutos = Minutos + vb::Currency::fromDouble(Segundos / 60.0);
    return vb::Currency::fromDouble(minutos.toDouble() / 60.0);
}

// Applies the markup, then VAT if the list includes it and the article is not exempt. Cost 100,
// markup 30 and rate 21 give 130, then 157.30. An article that is not found counts as not exempt
// and without a rate of its own.
vb::Currency CalculaPrecioConIva(const std::string& IdArticulo, vb::Currency Costo, vb::Currency Utilidad,
                                 bool ConIva) {
    vb::Currency tasa;
    bool exento = false;
    ado::Recordset rs;
    std::string sql = "SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO=?";
    gDB().AbrirRecordsetParam(sql, {vb::Variant(A25(IdArticulo))}, rs);
    if (rs.State() == ado::adStateOpen && !rs.Bof()) {
        tasa = suite::gUtil().ConvierteAMoneda(vb::Variant(vb::TextOf(rs.Fields("TasaIVA").Value())));
        const vb::Variant e = rs.Fields("Exento").Value();
        exento = !e.isNull() && !e.isEmpty() && e.toBool();
    }
    gDB().CierraRecordset(rs);
    // No markup: the cost itself, without VAT on any row.
    if (Utilidad == vb::Currency()) return Costo;
    const bool sumaIva = ConIva && !exento;
    double precio = Costo.toDouble() * (1 + Utilidad.toDouble() / 100);
    if (sumaIva) {
        // A zero rate on the article is read as not set and replaced by the configured one, so it
        // is Exento, not a zero TasaIVA, that keeps VAT off here.
        if (tasa == vb::Currency()) {
            std::string aux;
            // A missing or unreadable default rate is an error (13), never a price without VAT.
            tasa = vb::Variant(Cfg("piva", aux, "DATOS")).toCurrency();
        }
        precio *= 1 + tasa.toDouble() / 100;
    }
    // The steps are computed in double and converted once, so the price before VAT is not rounded
    // on the way.
    return vb::Currency::fromDouble(precio);
}
