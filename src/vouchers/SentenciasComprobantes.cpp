/*
 * Turns a search request into the text of a SELECT with "?" placeholders and the values bound to
 * them. ArmaSentencia picks the statement from the type, the marks, the caller's condition and the
 * settings, and hands a builder to the chosen branch. The builder gathers conditions and values in
 * call order; its closing step, Select or Preparados, assembles the text and moves the values out,
 * so one builder serves one statement. The tests run in a fixed order because some types match
 * more than one of them. The settings are read apart and arrive inside the request.
 */
#include "vouchers/SentenciasComprobantes.h"

#include <cctype>

#include "runtime/Strings.h"
#include "startup/Settings.h"
#include "suite/ClsUtilidades.h"
#include "suite/Suite.h"

namespace comprobantes {

namespace {

bool EsTipo(const std::string& tc, std::initializer_list<const char*> tipos) {
    for (const char* t : tipos)
        if (vb::EqualsNoCase(tc, t)) return true;
    return false;
}

// The conditions of one statement, joined with AND in the order added, and
// the values of their placeholders in the same order.
class Condiciones {
public:
    // For conditions without a placeholder. A "?" added here would have no value and would shift
    // the values that follow it.
    Condiciones& Texto(const std::string& condicion) {
        partes_.push_back(condicion);
        return *this;
    }
    // The condition must hold exactly one "?": text and value are stored together, which keeps the
    // nth placeholder matched to the nth value.
    Condiciones& Valor(const std::string& condicion, vb::Variant valor) {
        partes_.push_back(condicion);
        valores_.push_back(std::move(valor));
        return *this;
    }
    std::string Where() const {
        std::string texto;
        // The first condition gets WHERE and later ones AND; with no conditions the result is
        // empty and the statement has no WHERE at all, as for "T3".
        for (const std::string& p : partes_) texto += (texto.empty() ? " WHERE " : " AND ") + p;
        return texto;
    }
    std::vector<vb::Variant>& Valores() { return valores_; }

private:
    std::vector<std::string> partes_;
    std::vector<vb::Variant> valores_;
};

// Builds one statement from its conditions, step by step as each statement
// lists them.
class Armado {
public:
    // Keeps a reference to the request, which must outlive the builder, but copies the trimmed
    // condition now. A later change to the caller's text would not reach HayFiltro, so any
    // cleaning has to come first.
    explicit Armado(const Busqueda& b) : b_(b) {
        filtro_ = b.Filtro ? vb::Trim(*b.Filtro) : std::string();
        tipo_ = suite::gUtil().FormatoCodigo(std::string_view(vb::Trim(b.TC)), 4);
    }
    // A null pointer and a text of blanks both count as no condition.
    bool HayFiltro() const { return !filtro_.empty(); }
    const Busqueda& busqueda() const { return b_; }

    Armado& Tipo() {
        c_.Valor("TC = ?", vb::Variant(tipo_));
        return *this;
    }
    // The column name becomes part of the text, so it must come from the program; only the pattern
    // is bound. Without a box neither a condition nor a value is added.
    Armado& Caja() {
        if (b_.Caja.Presente()) c_.Valor(b_.Caja.Columna + " LIKE ?", vb::Variant(b_.Caja.Patron));
        return *this;
    }
    // The caller's condition as it stands (the member's text, untrimmed).
    Armado& Filtro() {
        // filtro_ can be non-empty only when the pointer was set, so this test also guards the
        // dereference. With no condition the call adds nothing, which lets one chain serve both
        // cases.
        if (HayFiltro()) c_.Texto(*b_.Filtro);
        return *this;
    }
    Armado& Texto(const std::string& condicion) {
        c_.Texto(condicion);
        return *this;
    }
    // Asks for the server date only when the validity is positive and a date source was given;
    // otherwise no limit applies. With 30 days and a server date of 2025-12-15, documents from
    // 2025-11-15 on are kept.
    Armado& Limite() {
        if (b_.Ajustes.VigenciaPresupuestos > 0 && b_.FechaServidor) {
            const vb::DateTime desde =
                b_.FechaServidor().datePart().addDays(-static_cast<int>(b_.Ajustes.VigenciaPresupuestos));
            c_.Valor("fecha >= ?", vb::Variant(desde));
        }
        return *this;
    }

    // Must be the last call on the builder, since it moves the values out. ORDER BY is written
    // even when orden is empty, and Transporte relies on that.
    Sentencia Select(const std::string& id, const std::string& columnas, const std::string& origen,
                     const std::string& orden) {
        return {id, "SELECT " + columnas + " FROM " + origen + " with(nolock)" + c_.Where() + " ORDER BY " + orden,
                std::move(c_.Valores())};
    }

    // Orders listed through the prepared-orders form: the inner selection
    // takes the conditions, the outer one keeps the prepared orders.
    Sentencia Preparados(const std::string& id, const std::string& orden) {
        // Correlated with the outer V_MV_CPTE row: yields the quantity of one line that is in a
        // finished preparation and still has something left. A line of 10 with 4 applied leaves 6
        // and counts; with 10 applied it does not. A line with no application counts 0 as applied.
        // Any qualifying line will do, so TOP 1 needs no order.
        const std::string preparado =
            "(SELECT TOP 1 v_mv_cpteinsumos.cantidadafacturar FROM mv_preparacion_detalles"
            " INNER JOIN mv_preparacion ON mv_preparacion_detalles.idpreparacion = mv_preparacion.idpreparacion"
            " AND mv_preparacion.fecha_finalizacion IS NOT NULL"
            " INNER JOIN v_mv_cpteinsumos ON mv_preparacion_detalles.tc = v_mv_cpteinsumos.tc"
            " AND mv_preparacion_detalles.idcomprobante = v_mv_cpteinsumos.idcomprobante"
            " AND mv_preparacion_detalles.IdArticulo = v_mv_cpteinsumos.IdArticulo"
            " LEFT JOIN VT_V_MV_INSUMOS_APLICACION"
            " ON mv_preparacion_detalles.TC = VT_V_MV_INSUMOS_APLICACION.TCO_ORIGEN"
            " AND mv_preparacion_detalles.IDCOMPROBANTE = VT_V_MV_INSUMOS_APLICACION.IdComprobanteOrigen"
            " AND LTRIM(mv_preparacion_detalles.IDARTICULO) = LTRIM(VT_V_MV_INSUMOS_APLICACION.IDARTICULO)"
            " WHERE v_mv_cpteinsumos.cantidadafacturar > 0"
            " AND v_mv_cpteinsumos.cantidadafacturar - ISNULL(VT_V_MV_INSUMOS_APLICACION.CantidadAplicada, 0) > 0"
            " AND v_mv_cpteinsumos.TC = V_MV_CPTE.TC"
            " AND v_mv_cpteinsumos.idcomprobante = V_MV_CPTE.idcomprobante) AS preparado";
        // A WHERE cannot use an alias of its own SELECT, hence the outer query. Orders with no
        // qualifying line have NULL in preparado, and the comparison drops them. The sort stays
        // outside because a derived table may not carry a plain ORDER BY.
        return {id,
                "SELECT * FROM (SELECT V_MV_CPTE.*, " + preparado + " FROM V_MV_CPTE with(nolock)" + c_.Where() +
                    ") a WHERE preparado > 0 ORDER BY " + orden,
                std::move(c_.Valores())};
    }

private:
    const Busqueda& b_;
    std::string filtro_;
    std::string tipo_;
    Condiciones c_;
};

constexpr const char* kPorNumero = "IDCOMPROBANTE DESC";
constexpr const char* kPorFecha = "fecha DESC, idcomprobante DESC";
// Both output names carry the same text: OBSERVACIONES, or COMENTARIOS when that is NULL, so a
// reader may use either one.
constexpr const char* kObservaciones =
    "ISNULL(OBSERVACIONES, COMENTARIOS) AS OBSERVACIONES, ISNULL(OBSERVACIONES, COMENTARIOS) AS COMENTARIOS";

// The caller's condition changes which settings count. With UsaRemitoContado and
// EntregaParcialRemito both on, a search with a condition gives B1 and one without gives B4.
Sentencia RemitosPendientes(Armado& a) {
    const AjustesBusqueda& aj = a.busqueda().Ajustes;
    const std::string base = "CUENTA, ANULADA, Nombre, APROBADO, TC, IDCOMPROBANTE, ID, FECHA, Importe";
    if (a.HayFiltro()) {
        if (aj.UsaRemitoContado)
            return a.Tipo().Caja().Filtro().Select("B1", base + ", '' AS OBSERVACIONES", "V_RemitosPendientes",
                                                   kPorNumero);
        return a.Texto("COMPLEMENTARIO = 0")
            .Tipo()
            .Caja()
            .Filtro()
            .Texto("FINALIZADA = 0")
            .Texto("BLOQUEADA = 0")
            .Select("B2", base + ", " + kObservaciones + ", FechaHora_Grabacion", "V_MV_CPTE", kPorNumero);
    }
    if (aj.UsaRemitoContado && !aj.EntregaParcialRemito)
        return a.Tipo().Caja().Select("B3", base, "V_RemitosPendientes", kPorNumero);
    return a.Texto("COMPLEMENTARIO = 0")
        .Tipo()
        .Caja()
        .Texto("FINALIZADA = 0")
        .Texto("BLOQUEADA = 0")
        .Select("B4", base + ", Fechahora_grabacion, fechahora_modificacion", "V_MV_CPTE", kPorNumero);
}

// The prepared-orders setting is tested first and wins whether or not there is a condition; H2 and
// H3 differ only in the condition and the columns.
Sentencia PedidosPendientes(Armado& a) {
    if (a.busqueda().Ajustes.FacturaNPPreparadas)
        return a.Tipo().Caja().Filtro().Texto("FINALIZADA = 0").Texto("anulada = 0").Preparados("H1", kPorNumero);
    const std::string base =
        "CUENTA, ANULADA, Nombre, APROBADO, TC, IDCOMPROBANTE, IDCOMPLEMENTO, ID, FECHA, Importe, FechaPreparacion, "
        "fechahora_grabacion, IdPalm, ";
    if (a.HayFiltro())
        return a.Tipo().Caja().Filtro().Texto("FINALIZADA = 0").Texto("anulada = 0").Select(
            "H2", base + kObservaciones + ", Fechahora_grabacion, fechahora_modificacion", "V_MV_CPTE", kPorNumero);
    return a.Tipo().Caja().Texto("FINALIZADA = 0").Texto("anulada = 0").Select(
        "H3", base + "Observaciones, Fechahora_grabacion, fechahora_modificacion, " + kObservaciones, "V_MV_CPTE",
        kPorNumero);
}

// With a condition the rows come from V_MV_CPTE and must be filtered by FINALIZADA; without one
// they come from V_PR_PENDIENTES. In both cases the values are bound as type, box pattern, date
// limit, leaving out those that do not apply.
Sentencia PresupuestosPendientes(Armado& a) {
    const bool soloAprobados = a.busqueda().Ajustes.NPSinAprobarNo;
    const std::string base = "CUENTA, ANULADA, Nombre, APROBADO, TC, IDCOMPROBANTE, ID, FECHA, Importe, comentarios";
    if (a.HayFiltro()) {
        // The builder's methods change it in place, so the chain can be broken here to add the
        // optional approval condition.
        a.Tipo().Caja();
        if (soloAprobados) a.Texto("APROBADO = 1");
        return a.Filtro().Limite().Texto("FINALIZADA = 0").Select(
            soloAprobados ? "I2" : "I1", base + ", Fechahora_grabacion, fechahora_modificacion", "V_MV_CPTE",
            kPorNumero);
    }
    a.Tipo().Caja().Limite();
    if (soloAprobados) a.Texto("APROBADO = 1");
    return a.Select(soloAprobados ? "I4" : "I3", base, "V_PR_PENDIENTES", kPorNumero);
}

Sentencia Transporte(Armado& a) {
    // The type is a literal here, so no value is bound. A document without a matching application
    // has NULL in MV_APLICACION.TC and fails the last of these fixed conditions, despite the outer
    // join below.
    a.Texto("V_MV_Stock.TC = 'RM'")
        .Texto("V_MV_Stock.IDVIAJE = 'TTE'")
        .Texto("V_MV_Stock.Revisado = 0")
        .Texto("MV_APLICACION.TC IN (N'FC', N'TKFC', N'TK')")
        .Filtro();
    // The five columns are qualified: MV_APLICACION has an IDCOMPROBANTE too.
    const std::string columnas = "V_MV_Stock.TC, V_MV_Stock.IDCOMPROBANTE, V_MV_Stock.IDCOMPLEMENTO, "
                                 "V_MV_Stock.FECHA, V_MV_Stock.CUENTAPROVEEDOR";
    // The empty order leaves a bare " ORDER BY " at the end, a marker that is replaced below.
    Sentencia s = a.Select("L", columnas, "dbo.V_MV_Stock", "");
    // Must match what Select writes, character for character: if it is not found, replace throws
    // std::out_of_range.
    const std::string hint = "dbo.V_MV_Stock with(nolock)";
    const std::string origen = "dbo.V_MV_Stock LEFT OUTER JOIN dbo.MV_APLICACION"
                               " ON V_MV_Stock.IDCOMPROBANTE = MV_APLICACION.IDComprobante_Origen"
                               " AND V_MV_Stock.TC = MV_APLICACION.Tco_Origen";
    s.Texto.replace(s.Texto.find(hint), hint.size(), origen);
    // Searches from the end to hit the clause Select appended, even if the caller's condition
    // contains the same words. The grouping lists a document once: one applied to two invoices
    // joins to two rows but gives one.
    s.Texto.replace(s.Texto.rfind(" ORDER BY "), std::string::npos,
                    " GROUP BY " + columnas +
                        " ORDER BY V_MV_Stock.FECHA DESC, V_MV_Stock.IDCOMPROBANTE, V_MV_Stock.IDCOMPLEMENTO");
    return s;
}

// Takes what no earlier test claimed, so "NP" and "RM" arrive here only when not marked pending.
Sentencia General(Armado& a) {
    const std::string& tc = a.busqueda().TC;
    const bool np = vb::EqualsNoCase(tc, "NP");
    const bool preparados = np && a.busqueda().Ajustes.FacturaNPPreparadas;
    if (a.HayFiltro()) {
        if (preparados)
            return a.Texto("COMPLEMENTARIO = 0")
                .Tipo()
                .Caja()
                .Filtro()
                .Texto("FINALIZADA = 0")
                .Texto("BLOQUEADA = 0")
                .Preparados("M1", kPorFecha);
        // For these two types a caller's condition also brings the limits on complementary,
        // finished and blocked documents; other types get only type, box and condition.
        if (np || vb::EqualsNoCase(tc, "RM"))
            return a.Texto("COMPLEMENTARIO = 0")
                .Tipo()
                .Caja()
                .Filtro()
                .Texto("FINALIZADA = 0")
                .Texto("BLOQUEADA = 0")
                .Select("M2", "*", "V_MV_CPTE", kPorFecha);
        return a.Tipo().Caja().Filtro().Select("M3", "*", "V_MV_CPTE", kPorFecha);
    }
    if (vb::EqualsNoCase(tc, "RM"))
        return a.Texto("COMPLEMENTARIO = 0").Texto("BLOQUEADA = 0").Tipo().Caja().Select("M4", "*", "V_MV_CPTE",
                                                                                        kPorFecha);
    if (preparados) return a.Tipo().Caja().Preparados("M5", kPorFecha);
    return a.Tipo().Caja().Select("M6", "*", "V_MV_CPTE", kPorFecha);
}

}  // namespace

// Switches compare without regard to case, so "si" turns one on and any other word leaves it off.
// NPSinAprobarNo works the other way round: it is true when the setting reads "NO".
AjustesBusqueda LeeAjustesBusqueda() {
    AjustesBusqueda a;
    a.UsaRemitoContado = vb::EqualsNoCase(CfgDatos("UsaRemitoContado"), "SI");
    a.EntregaParcialRemito = vb::EqualsNoCase(CfgDatos("EntregaParcialRemito"), "SI");
    a.FacturaNPPreparadas = vb::EqualsNoCase(vb::Trim(CfgDatos("FacturaNPPreparadas")), "SI");
    a.VigenciaPresupuestos = suite::gUtil().ConvierteAEntero(vb::Variant(NumeroInicialConfiguracion(CfgDatos("VigenciaPresupuestos"))));
    a.NPSinAprobarNo = vb::EqualsNoCase(CfgDatos("NPSinAprobar"), "NO");
    return a;
}

// "  WHERE CUENTA = 5" gives "CUENTA = 5", and "WHERE(A = 1)" gives "(A = 1)". Text without the
// keyword comes back exactly as received, outer blanks included.
std::string QuitaWhereInicial(const std::string& filtro) {
    const std::string limpio = vb::Trim(filtro);
    constexpr size_t n = 5;
    if (limpio.size() < n || !vb::EqualsNoCase(limpio.substr(0, n), "where")) return filtro;
    if (limpio.size() > n) {
        // Bytes from 0x80 up count as part of a word, so an accented letter after the five
        // characters also means an ordinary name.
        const unsigned char siguiente = static_cast<unsigned char>(limpio[n]);
        // "whereabouts = 1" or "where_id = 2" is a condition, not the keyword.
        if (std::isalnum(siguiente) || siguiente == '_' || siguiente >= 0x80) return filtro;
    }
    // A lone WHERE gives an empty result, which the builder then treats as no condition.
    const size_t resto = limpio.find_first_not_of(" \t\r\n", n);
    return resto == std::string::npos ? std::string() : limpio.substr(resto);
}

Sentencia ArmaSentencia(const Busqueda& b) {
    const std::string& tc = b.TC;
    // The caller's condition of these statements loses a leading WHERE; the
    // member keeps the cleaned text.
    const bool quitaWhere = vb::EqualsNoCase(tc, "OC") || vb::EqualsNoCase(tc, "FP") ||
                            (b.Transporte && vb::EqualsNoCase(tc, "RM"));
    // Writes into the caller's own string and must run before the builder is created, which copies
    // the text to decide whether there is a condition.
    if (quitaWhere && b.Filtro) *b.Filtro = QuitaWhereInicial(*b.Filtro);

    Armado a(b);
    // Must precede the purchase types below, whose list also holds "RMC" and would otherwise take
    // the pending search.
    if (vb::EqualsNoCase(tc, "RMC") && b.Pendientes)
        return a.Tipo().Caja().Filtro().Select(
            "A", "CUENTA, ANULADA, Nombre, TC, IDCOMPROBANTE, ID, FECHA, Importe", "C_RemitosPendientes", kPorNumero);
    if (vb::EqualsNoCase(tc, "RM") && b.Pendientes) return RemitosPendientes(a);
    if (vb::EqualsNoCase(tc, "T3")) return a.Select("C", "*", "V_MV_CPTETERCEROS", "ID, IDCOMPROBANTE, IDCOMPLEMENTO");
    // SECUENCIA = 1 stands in only when the caller gives no condition; a caller's condition
    // replaces it. The box condition is not used here.
    if (EsTipo(tc, {"NCPE", "NDPR"})) {
        a.Tipo();
        if (a.HayFiltro()) a.Filtro();
        else a.Texto("SECUENCIA = 1");
        return a.Select(a.HayFiltro() ? "D1" : "D2", "*", "MV_ASIENTOS", "SUCURSAL, NUMERO, LETRA DESC");
    }
    if (EsTipo(tc, {"FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "RMC"}))
        return a.Tipo().Caja().Filtro().Select("E", "*", "C_MV_CPTE", kPorNumero);
    const std::string ot = "CUENTA, ANULADA, Nombre, APROBADO, TC, IDCOMPROBANTE, IDCOMPlemento, ID, FECHA, Importe";
    // F and G1 have the same text and differ only in their id, which tells a pending search from
    // one with just a condition.
    if (vb::EqualsNoCase(tc, "OT") && (b.Pendientes || a.HayFiltro()))
        return a.Tipo().Caja().Filtro().Select(b.Pendientes ? "F" : "G1",
                                               ot + ", FechaHora_Grabacion, FechaHOra_Modificacion", "V_OT_Pendientes",
                                               kPorNumero);
    if (vb::EqualsNoCase(tc, "OT")) return a.Tipo().Caja().Select("G2", ot, "V_OT_Pendientes", kPorNumero);
    if (vb::EqualsNoCase(tc, "NP") && b.Pendientes) return PedidosPendientes(a);
    if (vb::EqualsNoCase(tc, "PR") && b.Pendientes) return PresupuestosPendientes(a);
    if (vb::EqualsNoCase(tc, "OC"))
        return a.Tipo()
            .Caja()
            .Texto("APROBADO = 1")
            .Texto("FINALIZADO = 0")
            .Texto("ANULADA = 0")
            .Filtro()
            .Select("J", "FECHA, CUENTA, NOMBRE, ANULADA, APROBADO, TC, IDCOMPROBANTE, ID, Importe, comentarios, Garantia",
                    "C_MV_CPTE", kPorNumero);
    // The condition comes before the box here, but it binds no value, so the values are still the
    // type and then the pattern.
    if (vb::EqualsNoCase(tc, "FP"))
        return a.Tipo().Filtro().Caja().Texto("FINALIZADA = 0").Select(
            "K",
            "CUENTA, ANULADA, Nombre, APROBADO, TC, IDCOMPROBANTE, ID, FECHA, Importe, Fechahora_grabacion, "
            "fechahora_modificacion",
            "V_MV_CPTE", kPorNumero);
    // Reached only when the pending mark is off: with both marks set, the pending branch above has
    // already returned.
    if (vb::EqualsNoCase(tc, "RM") && b.Transporte) return Transporte(a);
    return General(a);
}

}  // namespace comprobantes
