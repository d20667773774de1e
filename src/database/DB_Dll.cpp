// The instances, the members created on first use, and what the files of
// the class share.

#include "database/DB_Dll.h"

#include <array>
#include <memory>

#include "ado/Connection.h"
#include "ado/ConnectionString.h"
#include "ado/DataSources.h"
#include "database/DB_DllInternal.h"
#include "database/DialogoConexion.h"
#include "forms/Host.h"
#include "runtime/Locale.h"
#include "runtime/Strings.h"
#include "suite/ClsDialogoArchivo.h"
#include "suite/ClsUtilidades.h"

namespace {

// Positions of the instances in the array. kCantidad must stay last, because it gives the array
// its size.
enum Instancia { kMain, kEstadisticas, kRemota, kConsulta, kGrupo, kCantidad };

// A static inside the function is built on the first call, so the array is ready even for code
// that runs during static initialisation.
std::array<std::unique_ptr<DB_Dll>, kCantidad>& Instancias() {
    static std::array<std::unique_ptr<DB_Dll>, kCantidad> instancias;
    return instancias;
}

// The reference stays good until ResetDatabaseInstances empties the slot; the next call then
// builds a new instance.
DB_Dll& Instancia(int cual) {
    auto& slot = Instancias()[cual];
    if (!slot) slot = std::make_unique<DB_Dll>();
    return *slot;
}

}  // namespace

DB_Dll& gDB() { return Instancia(kMain); }
DB_Dll& gDBEstadisticas() { return Instancia(kEstadisticas); }
DB_Dll& gDBRemota() { return Instancia(kRemota); }
DB_Dll& gDBConsulta() { return Instancia(kConsulta); }
DB_Dll& gDBGrupo() { return Instancia(kGrupo); }

void ResetDatabaseInstances() {
    for (auto& slot : Instancias()) slot.reset();
    LiberaDialogoConexion();
}

// Defined here because the header only forward-declares the classes held by unique_ptr, whose
// deletion needs the complete types.
DB_Dll::DB_Dll() = default;
DB_Dll::~DB_Dll() = default;

suite::ClsDialogoArchivo& DB_Dll::CmdDlg() {
    if (!cmdDlg_) cmdDlg_ = std::make_unique<suite::ClsDialogoArchivo>();
    return *cmdDlg_;
}

suite::ClsUtilidades& DB_Dll::Utilidades() {
    if (!utilidades_) utilidades_ = std::make_unique<suite::ClsUtilidades>();
    return *utilidades_;
}

void DB_Dll::SetArchivoErrores(const vb::Variant& valor) { gLogErr = vb::TextOf(valor); }

void DB_Dll::QConsulta(const vb::Variant&, const vb::Variant&, const vb::Variant&, const vb::Variant&,
                       const vb::Variant&, const vb::Variant&) {}

void DB_Dll::QGridConsulta(const vb::Variant&, const vb::Variant&, const vb::Variant&, const vb::Variant&,
                           const vb::Variant&) {}

// gConnString goes before the string of gCnn. The result also selects the date literal in
// LiteralFecha.
std::string DB_Dll::Dialecto() const {
    std::string cadena = gConnString.empty() ? gCnn.ConnectionString() : gConnString;
    const auto destino = ado::ConnectionTarget::FromString(cadena);
    // The data-source map says what the target speaks; without an entry the
    // provider decides, and anything that is not Oracle is served by the
    // embedded engine.
    std::string servidor = cadena.empty() ? gServidor : destino.server;
    if (auto fuente = ado::DataSources::Lookup(servidor)) {
        // Lower-cased because LiteralFecha compares with lower-case names. An entry without a
        // dialect counts as sqlserver when it is ODBC, otherwise as sqlite.
        if (!fuente->dialect.empty()) return vb::LCase(fuente->dialect);
        return fuente->IsOdbc() ? "sqlserver" : "sqlite";
    }
    if (destino.kind == ado::ConnectionTarget::Kind::Oracle) return "oracle";
    // The members are consulted only when there is no connection string: "#srv" in gServidor then
    // gives oracle.
    if (cadena.empty() && (dbdll::Contiene(gServidor, "#") || dbdll::Contiene(gProveedor, "ORACLE")))
        return "oracle";
    return "sqlite";
}

std::string DB_Dll::LiteralFecha(const vb::DateTime& fecha) const {
    const std::string dialecto = Dialecto();
    // A dialect that is neither sqlserver nor oracle gets the SQLite literal.
    const ado::SqlDialect dialect = dialecto == "sqlserver" ? ado::SqlDialect::SqlServer
                                    : dialecto == "oracle"  ? ado::SqlDialect::Oracle
                                                            : ado::SqlDialect::Sqlite;
    return ado::DateLiteral(dialect, fecha);
}

namespace dbdll {

// Empty and Null give 0 and text that is no number gives -1, so neither matches a type code such
// as 7 or 8. Both "8" and 8 give 8.
long CodigoTipo(const vb::Variant& tipo) {
    if (tipo.isEmpty() || tipo.isNull()) return 0;
    if (!tipo.isNumeric()) return -1;
    return static_cast<long>(tipo.toDouble());
}

// Val takes the leading number, so "12abc" becomes "12". The fixed locale keeps the decimal point
// whatever the regional settings are.
std::string FormaNumero(std::string_view text) {
    return vb::DoubleText(vb::Val(text), vb::Locale::enUS());
}

// Names the database and server of the main instance. The text speaks of SI and NO, so the box
// showing it must offer those two answers.
std::string TextoPerdidaEnlace() {
    const std::string br = kCrLf;
    return br + br + br + "Se perdio la conexion con la base de datos " + gDB().gDBName + br + " Servidor " +
           gDB().gServidor + br + br + "Elija SI para reintentar conectarse" + br +
           "Elija NO para cerrar la aplicacion" + br + br + br;
}

// Lets a caller find out whether a host exists before it relies on one.
bool HayHost() { return forms::CurrentHost() != nullptr; }

}  // namespace dbdll
