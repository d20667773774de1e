/*
 * Logs a program's entry in Control_Acceso and later closes that row with its exit time. The entry
 * routine settles the name to log, looks up the user's menu task, builds the insert through the
 * shared lists gCampos and gSentencias, and reads back the new row's Id. That Id, kept in
 * gIdControlAcceso, is the only link to the exit routine, so entry has to be logged first.
 * Database steps of the entry are wrapped one by one, so a failure in one does not stop the
 * caller.
 */
#include "startup/AccessLog.h"

#include <functional>
#include <string_view>

#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "forms/Host.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "startup/Clock.h"
#include "startup/Globals.h"
#include "startup/Statements.h"
#include "suite/App.h"
#include "suite/Suite.h"

namespace {

struct AliasPrograma {
    std::string_view variante;
    std::string_view programa;
};

// Variants of the suite's programs and the name each is logged under.
constexpr AliasPrograma kAlias[] = {
    {"VENTASMOSTRADOR", "VENTAS"},           {"VENTASCOMANDAS", "VENTAS"},
    {"TPVVENTAS", "VENTAS"},                 {"PRESUPUESTOSMOSTRADOR", "PRESUPUESTOS"},
    {"ORDENESTALLER", "ORDENESTRABAJO"},     {"ARTICULOSTPV", "ARTICULOS"},
    {"FICHASTECNICASTPV", "FICHASTECNICAS"}, {"COMPRASMOSTRADOR", "COMPRAS"},
    {"CLIENTESTPV", "MIRLATOS"},             {"PROVEEDORESTPV", "MIRLATOS"},
    {"CAJATPV", "CAJA"},                     {"STOCKTPV", "STOCK"},
};

// Utility, interface and report programs, which run without a menu task.
constexpr std::string_view kSinTarea[] = {"PELUMAR",         "ODBC",           "ACTUALIZADOR", "INTERFAZCONTABLE",
                                          "INTERFAZBANCOS",  "EXPORTADOR",     "IMPORTADOR",   "REPORTES",
                                          "INFORMES",        "ESTADISTICAS"};

// The backup program is not logged.
constexpr std::string_view kSinLog = "BACKUP";

// Used both for the values written and for those the Id is searched by, so the two agree.
std::string Normaliza(const std::string& texto) { return vb::UCase(vb::Trim(texto)); }

// The workstation's present time to the minute, as the log keeps it.
vb::DateTime HoraAcceso() { return AlMinuto(Ahora()); }

}  // namespace

// Names must match whole, apart from case. Aliases are tried first, and Nombre is left untouched
// unless one matches.
EntradaPrograma EntradaTablaProgramas(const std::string& Programa, std::string& Nombre) {
    for (const AliasPrograma& a : kAlias) {
        if (vb::EqualsNoCase(a.variante, Programa)) {
            Nombre = std::string(a.programa);
            return EntradaPrograma::Alias;
        }
    }
    for (std::string_view n : kSinTarea)
        if (vb::EqualsNoCase(n, Programa)) return EntradaPrograma::SinTarea;
    if (vb::EqualsNoCase(kSinLog, Programa)) return EntradaPrograma::SinLog;
    return EntradaPrograma::Ninguna;
}

void RegistraAccesoFormulario(const std::string& Formulario) {
    DB_Dll& db = gDB();
    const std::string exe = suite::App::EXEName();
    std::string programa = Formulario.empty() ? exe : Formulario;
    std::string tarea;

    vb::PassOver([&] {
        // Fills the user only when it is still empty, so a login already recorded is kept.
        if (gUsuarioLogeado.empty()) gUsuarioLogeado = db.gUsuario;
    });

    std::string nombre;
    const EntradaPrograma entrada = EntradaTablaProgramas(programa, nombre);
    if (entrada == EntradaPrograma::SinLog) return;
    // Replaced before the task lookup: a run of TPVVENTAS searches the menu for VENTAS and is
    // logged as VENTAS.
    if (entrada == EntradaPrograma::Alias) programa = nombre;

    // Programs without a task skip the lookup but still get their row, with a blank Tarea.
    if (entrada != EntradaPrograma::SinTarea) {
        ado::Recordset rs;
        vb::PassOver([&] {
            // The program name may stand anywhere inside Proceso; if several tasks match, the
            // first row returned gives the name.
            std::string sql =
                "SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave, TA_MENU.Nombre "
                "FROM TA_TAREAS with(nolock) INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave "
                "WHERE TA_TAREAS.USUARIO = " +
                db.SQLValue(gUsuarioLogeado, "'") + " AND TA_MENU.Proceso LIKE " +
                db.SQLValue("%" + programa + "%", "'");
            db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
        });
        vb::PassOver([&] {
            // The state is tested first because a failed query above is passed over and may leave
            // the recordset closed.
            if (rs.State() != 0 && !rs.Eof()) {
                tarea = vb::TextOf(rs("Nombre").Value());
            } else if (vb::EqualsNoCase(db.gUsuario, db.gDBName) || vb::EqualsNoCase(db.gUsuario, kLoginSupervisor)) {
                // These two logins may have no task rows of their own, so the executable's name
                // stands in. Other users without a match are logged with a blank task.
                tarea = exe;
            }
        });
        vb::PassOver([&] { db.CierraRecordset(rs); });
    }

    // Tests the executable, not Formulario, so a form logged from the menu program writes no row
    // either. The user has already been filled in by this point.
    if (vb::EqualsNoCase(exe, kProgramaMenu)) return;

    // Starts as True so that an error raised before the write reports its outcome still counts as
    // a failure, and no Id is looked up.
    bool fallo = true;
    vb::DateTime ingreso;
    const std::string maquina = Normaliza(suite::gEquipo().NombreEquipo());
    const std::string usuario = Normaliza(gUsuarioLogeado);
    vb::PassOver([&] {
        // Statements left from earlier work in the shared list would otherwise be sent along with
        // this insert.
        gSentencias.clear();
        ingreso = HoraAcceso();
        AgregaCampoValor("Maquina", maquina, "'", true);
        AgregaCampoValor("Usuario", usuario, "'", false);
        AgregaCampoValor("Formulario", Normaliza(programa), "'", false);
        AgregaCampoValor("Tarea", Normaliza(tarea), "'", false);
        // Goes into the list directly because SQLValue has already turned the time into a literal.
        gCampos.push_back({"Ingreso", db.SQLValue(vb::Variant(ingreso))});
        // Keeps the login as it stands, while Usuario holds it trimmed and in upper case; the
        // search for the Id compares both.
        AgregaCampoValor("NombreUsuario", gUsuarioLogeado, "'", false);
        ArmaSentenciaSQL(gCampos, gSentencias, "Control_Acceso", false, std::string(), false);
        long nativo = 0;
        std::string lote, mensaje;
        GActualizarDatoScript(gSentencias, fallo, nativo, false, false, lote, mensaje, true);
    });
    if (fallo) return;

    // The newest open row of this workstation and user is the one just written.
    vb::PassOver([&] {
        std::string sql =
            "SELECT MAX(Id) AS Id FROM Control_Acceso WHERE Maquina = ? AND Usuario = ? AND NombreUsuario = ? "
            "AND Egreso IS NULL";
        ado::Recordset rs;
        db.AbrirRecordsetParam(sql, {maquina, usuario, gUsuarioLogeado}, rs, nullptr, 0, 1, -1, true);
        // MAX returns one row even when nothing matches, with a Null Id; the test then leaves
        // gIdControlAcceso as it was.
        if (rs.State() != 0 && !rs.Eof() && !rs("Id").Value().isNull()) gIdControlAcceso = rs("Id").Value().toLong();
        db.CierraRecordset(rs);
    });
}

void RegistraEgresoAcceso() {
    try {
        // The EGRESO IS NULL condition means the exit time is written once: a second call finds no
        // open row and changes nothing.
        std::string sql = "UPDATE CONTROL_ACCESO  SET EGRESO = " + gDB().SQLValue(vb::Variant(HoraAcceso())) +
                          " WHERE EGRESO IS NULL AND  ID = " + std::to_string(gIdControlAcceso);
        gDB().EjecutaConsultaSQL(sql);
    } catch (const vb::RuntimeError& e) {
        forms::Host().MsgBox(e.Description(), forms::vbOKOnly, suite::App::Title());
    }
}
