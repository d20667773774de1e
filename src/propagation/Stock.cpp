/*
 * Works out how a price per one unit of an article becomes a price per another, and applies the
 * result. The search tries the direct equivalence row, then the reverse one, then, for kilograms
 * alone, a route through the article's stored unit, and stops at the first that answers. Its steps
 * share one recordset, and an error in a step goes to the handler, which may repeat it, skip it or
 * end the search. Callers hand the operator and coefficient found to AplicaCoeficiente.
 */
#include "propagation/Stock.h"

#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "startup/Configuration.h"
#include "suite/ClsUtilidades.h"
#include "suite/Suite.h"

namespace {

// Trims before formatting to 25 characters, so blanks around a caller's code do not change the key
// looked up.
std::string Articulo(const std::string& id) {
    return suite::gUtil().FormatoCodigo(std::string_view(vb::Trim(id)), 25);
}
std::string Unidad(const std::string& unidad) {
    return suite::gUtil().FormatoCodigo(std::string_view(vb::Trim(unidad)), 4);
}

// The S_TA_EQUIV row of the article from one unit to another; the
// recordset stays on it.
bool BuscaEquivalencia(ado::Recordset& rs, const std::string& articulo, const std::string& de,
                       const std::string& a) {
    // Direction counts: a row from A to B is not found when asking for B to A, so the search asks
    // both ways.
    std::string sql = "SELECT * FROM  S_TA_EQUIV  with(nolock)  WHERE IdArticulo = ? AND IDUNIDAD = ? AND "
                      "IDUNIDAD_EQUIV = ?";
    gDB().AbrirRecordsetParam(sql, {vb::Variant(Articulo(articulo)), vb::Variant(Unidad(de)), vb::Variant(Unidad(a))},
                              rs);
    return rs.State() == ado::adStateOpen && !rs.Bof();
}

}  // namespace

std::string ObtieneUnidadArticulo(const std::string& IdArticulo) {
    ado::Recordset rs;
    std::string sql = "SELECT IDUNIDAD FROM V_MA_ARTICULOS WHERE IDARTICULO = ?";
    gDB().AbrirRecordsetParam(sql, {vb::Variant(suite::gUtil().FormatoCodigo(std::string_view(IdArticulo), 25))}, rs);
    // An article without a master row has no unit.
    if (rs.State() != ado::adStateOpen || rs.Bof()) return "";
    const std::string unidad = vb::Trim(vb::TextOf(rs.Fields("IdUnidad").Value()));
    gDB().CierraRecordset(rs);
    return unidad;
}

bool IdArticuloTieneEquivalencias(const std::string& IdArticulo, const std::string& IdUnidad, std::string& Operador,
                                  std::string& IdUnidadEquiv, double& Coeficiente, bool& SinUnidad) {
    Coeficiente = 0;
    SinUnidad = false;
    bool resultado = false;
    ado::Recordset rs;
    std::string desde;
    // Reads the row BuscaEquivalencia left current, so it may be called only after that returned
    // true.
    auto coeficiente = [&rs] {
        const vb::Variant v = rs.Fields("Coeficiente").Value();
        return v.toDouble();  // Null raises 94
    };
    vb::ErrorSteps pasos("IdArticuloTieneEquivalencias", [](const vb::RuntimeError& e, const std::string& rutina) {
        return gDB().TratamientoErrores(e, 18, rutina);
    });
    // Each lookup is one step: retry repeats it, ignore goes on after it.
    enum class Paso { Sigue, Fin };
    Paso estado = Paso::Sigue;
    pasos.run([&] { desde = IdUnidadEquiv.empty() ? ObtieneUnidadArticulo(IdArticulo) : IdUnidadEquiv; });
    // Leaving here keeps SinUnidad False, so an abandoned read is not taken for an article without
    // a unit.
    if (pasos.left()) return false;
    SinUnidad = vb::Trim(desde).empty();
    if (SinUnidad) return false;
    IdUnidadEquiv = desde;

    pasos.run([&] {
        if (!BuscaEquivalencia(rs, IdArticulo, desde, IdUnidad)) return;
        // Set before the coefficient is read: if that read raises and the error is ignored, the
        // search still ends, with Coeficiente at 0.
        estado = Paso::Fin;
        // With a row BOX to UN of 12, a price of 120 per BOX becomes 120 / 12 = 10 per UN.
        Operador = "/";
        resultado = true;
        Coeficiente = coeficiente();
    });
    if (estado == Paso::Fin || pasos.left()) return resultado;

    pasos.run([&] {
        if (!BuscaEquivalencia(rs, IdArticulo, IdUnidad, desde)) return;
        estado = Paso::Fin;
        // The same BOX to UN row of 12 read backwards: 10 per UN becomes 10 * 12 = 120 per BOX.
        Operador = "*";
        resultado = true;
        Coeficiente = coeficiente();
    });
    if (estado == Paso::Fin || pasos.left()) return resultado;

    if (!vb::EqualsNoCase(IdUnidad, gUnidadKG)) return false;
    // Through the article's stored unit S: rows "from -> S" (c1) and
    // "wanted -> S" (c2). A price per S is the price per "from" / c1, and a
    // price per "wanted" that times c2: the price per "from" / (c1 / c2).
    std::string almacenada;
    bool hay = false;
    pasos.run([&] {
        std::string sql = "SELECT IDUNIDAD FROM V_MA_ARTICULOS  with(nolock)  WHERE IdArticulo = ?";
        gDB().AbrirRecordsetParam(sql, {vb::Variant(Articulo(IdArticulo))}, rs);
        hay = rs.State() == ado::adStateOpen && !rs.Bof();
        if (hay) almacenada = vb::TextOf(rs.Fields("IdUnidad").Value());
    });
    // When the starting unit is the stored one, the two lookups above have already covered this
    // route.
    if (pasos.left() || !hay || vb::EqualsNoCase(vb::Trim(desde), vb::Trim(almacenada))) return false;
    double c1 = 0, c2 = 0;
    pasos.run([&] {
        hay = BuscaEquivalencia(rs, IdArticulo, desde, almacenada);
        if (hay) c1 = coeficiente();
    });
    if (pasos.left() || !hay) return false;
    pasos.run([&] {
        hay = BuscaEquivalencia(rs, IdArticulo, IdUnidad, almacenada);
        if (!hay) return;
        Operador = "/";
        resultado = true;
        c2 = coeficiente();
        // With c1 = 5000 and c2 = 1000 the coefficient is 5, so 50 per starting unit gives 10 per
        // kilogram. A c2 of 0 yields 0, which AplicaCoeficiente treats as no conversion.
        Coeficiente = c2 != 0 ? c1 / c2 : 0;
    });
    return resultado;
}

vb::Currency AplicaCoeficiente(vb::Currency Valor, const std::string& Operador, double Coeficiente) {
    // This test also keeps the division below from meeting a zero coefficient.
    if (Coeficiente == 0 || Valor == vb::Currency()) return Valor;
    if (Operador == "*") return vb::Currency::fromDouble(Valor.toDouble() * Coeficiente);
    if (Operador == "/") return vb::Currency::fromDouble(Valor.toDouble() / Coeficiente);
    return vb::Currency();
}
