/*
 * Reads and writes setting rows on the main and the statistics database and turns their text into
 * numbers. The public readers and writers choose the database, table, group handling and error
 * policy, and LeeConfiguracion and GrabaConfiguracion do the shared work as a series of
 * ErrorSteps. Readers may ask the operator about a failure, whereas writers drop it silently.
 * gTablaConfiguracion names the main table and is filled in by Cfg when blank. A separate map
 * remembers which invalid values have already been reported.
 */
#include "startup/Settings.h"

#include <map>

#include "ado/Recordset.h"
#include "forms/Constants.h"
#include "forms/Host.h"
#include "database/DB_Dll.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Locale.h"
#include "runtime/Strings.h"
#include "startup/ErrorDialog.h"
#include "suite/ClsUtilidades.h"
#include "suite/Suite.h"

namespace {

constexpr const char* kTablaEstadisticas = "TA_CONFIGURACION";

bool EsGrupoDatos(const std::string& grupo) { return vb::EqualsNoCase(grupo, "DATOS"); }

// The reader's statement: key (and group unless "DATOS") bound as
// parameters. The date-range keys are read with the whole text in upper case.
std::string SentenciaLectura(const std::string& tabla, const std::string& clave, const std::string* grupo,
                             ValoresSQL& valores) {
    // A null group, as CfgTV passes, and "DATOS" both search by key alone.
    const bool conGrupo = grupo != nullptr && !EsGrupoDatos(*grupo);
    std::string sql = "SELECT VALOR, valoraux FROM " + tabla + " with(nolock)  WHERE CLAVE = ?";
    if (conGrupo) sql += " AND GRUPO = ?";
    std::string claveSql = vb::Trim(clave);
    std::string grupoSql = conGrupo ? *grupo : std::string();
    if (vb::EqualsNoCase(claveSql, "[FECHA DESDE]") || vb::EqualsNoCase(claveSql, "[FECHA HASTA]")) {
        sql = vb::UCase(sql);
        claveSql = vb::UCase(claveSql);
        grupoSql = vb::UCase(grupoSql);
    }
    // The values must be pushed in the order of the ? marks: key first, then group.
    valores.push_back(vb::Variant(claveSql));
    if (conGrupo) valores.push_back(vb::Variant(grupoSql));
    return sql;
}

// The read shared by Cfg and CfgTV; `steps` decides what a failure does.
std::string LeeConfiguracion(DB_Dll& db, vb::ErrorSteps& steps, const std::string& tabla, const std::string& Clave,
                             std::string& ValorAux, const std::string* Grupo) {
    std::string resultado;
    ado::Recordset rs;
    std::string sql;
    ValoresSQL valores;
    steps.run([&] { sql = SentenciaLectura(tabla, Clave, Grupo, valores); });
    steps.run([&] { db.AbrirRecordsetParam(sql, valores, rs, nullptr, 0, 1, -1, true); });
    // Stays false when the test itself fails and the failure is passed over; the field reads are
    // then still tried, and the result remains "" if they fail as well.
    bool sinFila = false;
    steps.run([&] { sinFila = rs.Bof(); });
    if (sinFila) {
        steps.run([&] {
            // One blank tells a missing row from a stored empty value, so callers that do not need
            // the difference have to trim.
            resultado = " ";
            ValorAux.clear();
        });
    } else {
        steps.run([&] { resultado = vb::TextOf(suite::gUtil().ValorCampo(rs("Valor"))); });
        steps.run([&] { ValorAux = vb::TextOf(suite::gUtil().ValorCampo(rs("valoraux"))); });
    }
    if (steps.left()) {
        // After an abort the recordset is closed outside steps, so a failing close cannot bring up
        // a second dialog.
        try {
            db.CierraRecordset(rs);
        } catch (const vb::RuntimeError&) {
        }
        return "";
    }
    steps.run([&] { db.CierraRecordset(rs); });
    if (steps.left()) return "";
    // Also covers a read whose failure was passed over; an abort has already returned "" before
    // this point.
    if (vb::EqualsNoCase(Clave, "THEME") && vb::Trim(resultado).empty()) resultado = "1";
    return resultado;
}

// The writer shared by GrabaDfg and GrabaCfgTV. Every failing step is passed
// over, so a failed open ends in an update and a close that fail too and
// nothing is written.
void GrabaConfiguracion(DB_Dll& db, const std::string& tabla, bool porGrupo, const std::string& Clave,
                        const vb::Variant& Valor, const std::string& ValorAux, bool PoliticaNegocio,
                        const std::string& Grupo, bool Recortar, bool recortarAux, bool Borrar) {
    vb::ErrorSteps steps("GrabaDfg", [](const vb::RuntimeError&, const std::string&) { return vb::kAnswerIgnore; });
    ado::Recordset rs;
    std::string sql = "SELECT * FROM " + tabla + " with(nolock)  WHERE CLAVE = ?";
    // The search uses the key as given, while the row is stored with the key trimmed and in upper
    // case.
    ValoresSQL valores{vb::Variant(Clave)};
    if (porGrupo && !EsGrupoDatos(Grupo)) {
        sql += " AND GRUPO = ?";
        valores.push_back(vb::Variant(Grupo));
    }
    // The row is edited through this recordset, so it is opened on gCnn itself with other
    // arguments than the reader's and has to stay open until Update.
    steps.run([&] { db.AbrirRecordsetParam(sql, valores, rs, &db.gCnn, 2, 3, -1, true); });
    bool sinFila = false;
    steps.run([&] { sinFila = rs.Bof(); });
    if (sinFila) {
        steps.run([&] { rs.AddNew(); });
    } else if (Borrar) {
        // Writing to the fields of a deleted row fails in ADO. Those failures are passed over,
        // which is why the steps below need no branch of their own.
        steps.run([&] { rs.Delete(); });
    }
    const auto& util = suite::gUtil();
    steps.run([&] { rs("Grupo").SetValue(util.ValorCampo(vb::Variant(Grupo))); });
    steps.run([&] { rs("Clave").SetValue(util.ValorCampo(vb::Variant(vb::UCase(vb::Trim(Clave))))); });
    steps.run([&] {
        const vb::Variant valor = util.ValorCampo(Valor);
        // Trimming goes through text, so with Recortar the number 0 is handed over as "0"; without
        // it the value keeps the type ValorCampo returns.
        rs("Valor").SetValue(Recortar ? vb::Variant(vb::Trim(vb::TextOf(valor))) : valor);
    });
    steps.run([&] { rs("PoliticaNegocio").SetValue(util.ValorCampo(vb::Variant(PoliticaNegocio))); });
    // An empty ValorAux leaves the stored one as it is, so this route cannot clear it.
    if (!ValorAux.empty()) {
        steps.run([&] { rs("valoraux").SetValue(vb::Variant(recortarAux ? vb::Trim(ValorAux) : ValorAux)); });
    }
    steps.run([&] { rs.Update(); });
    // An update refused above stays pending; it is dropped with the close.
    steps.run([&] { db.CierraRecordset(rs); });
}

}  // namespace

std::string Cfg(const std::string& Clave, std::string& ValorAux, const std::string& Grupo) {
    DB_Dll& db = gDB();
    // Without a connection the caller gets "" at once instead of an error dialog for each setting
    // it asks for.
    if (!db.gOpenFlag) return "";
    if (vb::Trim(gTablaConfiguracion).empty()) gTablaConfiguracion = "TA_CONFIGURACION";
    // Retry is no choice here: any answer but Ignore gives up on the setting.
    vb::ErrorSteps steps("Cfg", [](const vb::RuntimeError& e, const std::string& rutina) {
        const int respuesta = ManejoErrores(e, rutina);
        return respuesta == vb::kAnswerIgnore ? vb::kAnswerIgnore : vb::kAnswerAbort;
    });
    return LeeConfiguracion(db, steps, gTablaConfiguracion, Clave, ValorAux, &Grupo);
}

std::string CfgDatos(const std::string& Clave) {
    std::string aux;
    return Cfg(Clave, aux, "DATOS");
}

std::string CfgTV(const std::string& Clave, std::string& ValorAux) {
    vb::ErrorSteps steps("CfgTV", ManejoErroresAsk());
    return LeeConfiguracion(gDBEstadisticas(), steps, kTablaEstadisticas, Clave, ValorAux, nullptr);
}

// Recortar is passed on twice because it governs Valor and ValorAux alike. A blank
// gTablaConfiguracion is not filled in here as it is in Cfg, so the name has to be set before the
// first write.
void GrabaDfg(const std::string& Clave, const vb::Variant& Valor, const std::string& ValorAux, bool PoliticaNegocio,
              const std::string& Grupo, bool Recortar, bool Borrar) {
    GrabaConfiguracion(gDB(), gTablaConfiguracion, true, Clave, Valor, ValorAux, PoliticaNegocio, Grupo, Recortar,
                       Recortar, Borrar);
}

void GrabaCfgTV(const std::string& Clave, const vb::Variant& Valor, const std::string& ValorAux,
                bool PoliticaNegocio, const std::string& Grupo, bool Recortar) {
    GrabaConfiguracion(gDBEstadisticas(), kTablaEstadisticas, false, Clave, Valor, ValorAux, PoliticaNegocio, Grupo,
                       Recortar, true, false);
}

namespace {

// One map for the whole process, created on first use; its keys are setting names trimmed and in
// upper case.
std::map<std::string, std::string>& AvisosDados() {
    static std::map<std::string, std::string> avisos;
    return avisos;
}

}  // namespace

std::optional<vb::Currency> ImporteConfiguracion(const std::string& valor) {
    const auto texto = vb::ReadNumberText(valor, vb::Locale::current(), vb::NumberGrouping::Stored);
    if (!texto) return std::nullopt;
    try {
        return vb::Currency::fromText(*texto);
    } catch (const vb::RuntimeError&) {
        return std::nullopt;  // beyond the range of an amount
    }
}

std::optional<double> NumeroConfiguracion(const std::string& valor) {
    const auto texto = vb::ReadNumberText(valor, vb::Locale::current(), vb::NumberGrouping::Stored);
    if (!texto) return std::nullopt;
    // Val stops at the first character it cannot use and would turn "12abc" into 12, so it is
    // applied only to text ReadNumberText has accepted.
    return vb::Val(*texto);
}

vb::Currency CfgImporte(const std::string& Clave) {
    const std::string valor = CfgDatos(Clave);
    // Includes the single blank of a missing row, so an absent setting is 0 without a message.
    if (vb::Trim(valor).empty()) return vb::Currency();
    if (const auto importe = ImporteConfiguracion(valor)) return *importe;
    AvisaConfiguracionInvalida(Clave, valor);
    return vb::Currency();
}

// Lenient where NumeroConfiguracion is strict: "12,5 seg" gives 12.5 and "diez" gives 0, which the
// caller cannot tell from a stored 0.
double NumeroInicialConfiguracion(const std::string& valor) {
    return vb::Val(valor, ",");  // "." is always a decimal point to Val
}

void AvisaConfiguracionInvalida(const std::string& Clave, const std::string& valor, const std::string& queDebeSer) {
    // The map keeps the last value reported for each key. "diez" is reported, "diez" again is not,
    // "doce" is, and a return to "diez" is reported once more.
    auto [dado, nuevo] = AvisosDados().try_emplace(vb::UCase(vb::Trim(Clave)), valor);
    if (!nuevo && dado->second == valor) return;
    // Stored before the box opens, so a call made while it is showing does not report the same
    // value again.
    dado->second = valor;
    forms::MsgBox("Configuracion invalida: el valor de " + vb::Trim(Clave) + " debe ser " + queDebeSer,
                  forms::vbCritical + forms::vbOKOnly, "Aviso al operador");
}

void OlvidaAvisosConfiguracion() { AvisosDados().clear(); }
