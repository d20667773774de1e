#include "propagation/ModGruposEmp.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <vector>

#include "ado/Recordset.h"
#include "ado/Types.h"
#include "database/DB_Dll.h"
#include "forms/Host.h"
#include "propagation/CamposClave.h"
#include "propagation/ReplicaInterno.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "startup/ErrorDialog.h"
#include "startup/Globals.h"
#include "startup/ProgressSign.h"
#include "startup/RemoteConnections.h"
#include "startup/Settings.h"
#include "startup/Statements.h"
#include "startup_sequence/Startup.h"
#include "suite/App.h"

namespace {

constexpr const char* kRutina = "ActualizaGEmpresas";
constexpr const char* kCrLf = "\r\n";

// ---- Table groups -------------------------------------------------------

enum class Grupo { Ninguno, Articulos, Precios, Cuentas, Tablas, Configuracion };

Grupo GrupoDeTabla(const std::string& tabla) {
    static const std::map<std::string, Grupo> grupos = [] {
        std::map<std::string, Grupo> m;
        for (const char* t : {"V_MA_ARTICULOS", "V_MA_INSUMOS", "S_TA_EQUIV", "V_MA_ARTCATREL"}) m[t] = Grupo::Articulos;
        for (const char* t : {"V_MA_PRECIOS", "V_MA_PRECIOSCAB", "V_MA_PRECIOS_BORRADOR"}) m[t] = Grupo::Precios;
        for (const char* t : {"MA_CUENTAS", "VT_CLIENTES", "VT_PROVEEDORES", "MA_CUENTASADIC", "MA_CLAVEPIN"})
            m[t] = Grupo::Cuentas;
        for (const char* t :
             {"TA_CCOSTO",          "TA_CONDIVA",         "TA_CUENTASIVA",     "TA_ESTADOS",         "TA_MONEDAS",
              "TA_PAISES",          "TA_TAREAS",          "TA_TIPODOCUMENTO",  "TA_TIPOVEHICULO",    "TA_USUARIOS",
              "V_TA_BANCOS",        "V_TA_CAJAS",         "V_TA_CATEGORIA",    "V_TA_COLORES",       "V_TA_CPRA_VTA",
              "V_TA_CPRA_VTADIAS",  "V_TA_DEPOSITO",      "V_TA_FAMILIAS",     "V_TA_INPUT_COMPRAS", "V_TA_INPUT_VENTAS",
              "V_TA_MOTIVOCPRA",    "V_TA_MOTIVOVTA",     "V_TA_MOTIVOSTOCK",  "V_TA_PERCEPCION",    "V_TA_ORIGEN",
              "V_TA_RUBROS",        "V_TA_STATUS",        "V_TA_TAREAS",       "V_TA_TECNICOS",      "V_TA_UNIDAD",
              "V_TA_UNIDADNEGOCIO", "V_TA_VENDEDORES"})
            m[t] = Grupo::Tablas;
        m["TA_CONFIGURACION"] = Grupo::Configuracion;
        return m;
    }();
    auto g = grupos.find(vb::UCase(tabla));
    return g == grupos.end() ? Grupo::Ninguno : g->second;
}

// The V_TA_TPV column that keeps the group away from a point of sale.
const char* ColumnaExcepcion(Grupo g) {
    switch (g) {
        case Grupo::Articulos: return "OL_ExceptoArticulos";
        case Grupo::Precios: return "OL_ExceptoPrecios";
        case Grupo::Cuentas: return "OL_ExceptoCuentas";
        case Grupo::Tablas: return "OL_ExceptoTablas";
        default: return "";
    }
}

// The pending-work flags of V_TA_TPV that a missed change of the table sets.
std::vector<std::string> ColumnasPendientes(Grupo g, const std::string& tabla) {
    switch (g) {
        case Grupo::Articulos: return {"Pend_Articulos"};
        case Grupo::Precios: return {"Pend_Precios"};
        case Grupo::Tablas:
        case Grupo::Configuracion: return {"Pend_Tablas"};
        case Grupo::Cuentas:
            if (vb::EqualsNoCase(tabla, "VT_CLIENTES")) return {"Pend_Clientes"};
            if (vb::EqualsNoCase(tabla, "VT_PROVEEDORES")) return {"Pend_Proveedores"};
            return {"Pend_Clientes", "Pend_Proveedores"};
        default: return {};
    }
}

// ---- The change ------------------------------------------------------------

struct Cambio {
    std::string tabla;
    int32_t operacion = 0;
    std::string condicion;  // the WHERE clause that selects the row, "" when none
    std::string claves;     // the key values given, joined by ", "

    bool Copia() const { return operacion == kReplicaInsertar || operacion == kReplicaActualizar; }
    // What AUX_ERR keeps to replay the change.
    std::string Descripcion() const {
        return std::string(kRutina) + " Tabla: " + tabla + " | Operacion: " + std::to_string(operacion) +
               (claves.empty() ? "" : " | Claves: " + claves) + " | Condicion: " + condicion;
    }
};

// The WHERE clause of the change; false when a key value has no key column
// to go with (the catalogue does not know that many keys of the table).
bool ArmaCondicion(const std::string& tabla, const std::array<const std::string*, 6>& valores,
                   const std::string& extra, std::string& condicion) {
    condicion.clear();
    if (!extra.empty())
        condicion = vb::FindNoCase(extra, "WHERE ") != std::string::npos ? extra : " WHERE " + extra;
    const auto campos = CamposClave(tabla);
    for (size_t i = 0; i < valores.size(); ++i) {
        if (valores[i]->empty()) continue;
        if (campos[i].empty()) return false;
        condicion += condicion.empty() ? " WHERE " : " AND ";
        condicion += campos[i] + " = " + *valores[i];
    }
    return true;
}

// A table name is a plain identifier: it goes into statements as it stands.
bool EsIdentificador(const std::string& nombre) {
    if (nombre.empty()) return false;
    for (unsigned char c : nombre)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

// A name from the target's schema, quoted in the target's dialect.
std::string Corchetes(const DB_Dll& destino, const std::string& nombre) {
    if (ado::IsOracle(destino.gCnn)) return "\"" + vb::Replace(nombre, "\"", "\"\"") + "\"";
    return "[" + vb::Replace(nombre, "]", "]]") + "]";
}

// ---- Values ----------------------------------------------------------------

bool EsNulo(const vb::Variant& v) { return v.isNull() || v.isEmpty(); }

bool EsFechaV(const vb::Variant& v) { return std::holds_alternative<vb::DateTime>(v.raw()); }

// Shortest text that reads back as the same double, with ".".
std::string TextoDoble(double d) {
    if (!std::isfinite(d)) vb::Raise(vb::err::Overflow);
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

// The value as a literal of the target's dialect, whatever the locale.
std::string Literal(DB_Dll& destino, const vb::Variant& v) {
    if (EsNulo(v)) return "NULL";
    const auto& raw = v.raw();
    if (auto b = std::get_if<bool>(&raw)) return *b ? "1" : "0";
    if (auto x = std::get_if<uint8_t>(&raw)) return std::to_string(*x);
    if (auto x = std::get_if<int16_t>(&raw)) return std::to_string(*x);
    if (auto x = std::get_if<int32_t>(&raw)) return std::to_string(*x);
    if (auto x = std::get_if<int64_t>(&raw)) return std::to_string(*x);
    if (auto x = std::get_if<float>(&raw)) return TextoDoble(*x);
    if (auto x = std::get_if<double>(&raw)) return TextoDoble(*x);
    if (auto x = std::get_if<vb::Currency>(&raw)) return x->toText();
    if (EsFechaV(v)) return destino.SQLValue(v, "'");
    return destino.SQLValue(vb::Variant(vb::TextOf(v)), "'");
}

// Equal for the update: Null only equals Null, text compares exactly,
// numbers and dates by value.
bool Iguales(const vb::Variant& a, const vb::Variant& b) {
    if (EsNulo(a) || EsNulo(b)) return EsNulo(a) && EsNulo(b);
    if (a.isText() || b.isText()) return a.isText() && b.isText() && vb::TextOf(a) == vb::TextOf(b);
    if (EsFechaV(a) || EsFechaV(b)) return EsFechaV(a) && EsFechaV(b) && a.toDate() == b.toDate();
    const auto* ca = std::get_if<vb::Currency>(&a.raw());
    const auto* cb = std::get_if<vb::Currency>(&b.raw());
    if (ca && cb) return *ca == *cb;
    return a.toDouble() == b.toDouble();
}

// The source row of a copy, by column name.
struct FilaOrigen {
    std::map<std::string, vb::Variant> valores;  // upper-case name -> value

    const vb::Variant* Valor(const std::string& columna) const {
        auto v = valores.find(vb::UCase(columna));
        return v == valores.end() ? nullptr : &v->second;
    }
};

bool EnLista(const std::string& nombre, std::initializer_list<const char*> lista) {
    for (const char* n : lista)
        if (vb::EqualsNoCase(nombre, n)) return true;
    return false;
}

// ---- Targets -----------------------------------------------------------------

struct Objetivo {
    std::string clave;        // identifies the target within a run
    bool puntoVenta = false;
    std::string codigo;       // CODIGO of V_TA_TPV, as stored
    std::string descripcion;  // Descripcion of V_TA_TPV
    std::string servidor, base, usuario, password;
    std::string mascara;      // insert, update, delete

    // How logs and messages name it: never with its password.
    std::string Nombre() const {
        const std::string donde = " (" + servidor + "/" + base + ")";
        return puntoVenta ? "Punto de ventas " + vb::Trim(codigo) + " " + descripcion + donde
                          : "Servidor del grupo" + donde;
    }
};

struct EstadoDestino {
    std::unique_ptr<DB_Dll> db;
    bool inaccesible = false;   // not tried again in this run
    bool avisado = false;       // the operator was told in this run
    std::set<std::string> pendientes;  // flags already set in this run
    // Columns of each table at the target, read once per connection.
    std::map<std::string, std::vector<replica::Columna>> columnas;
};

struct Corrida {
    std::map<std::string, EstadoDestino> destinos;
    // The group-server settings, read at the run's first change: seven
    // settings reads per replicated row otherwise.
    std::map<std::string, bool> tablasEnGrupo;
    std::optional<Objetivo> servidorGrupo;
};

std::unique_ptr<Corrida> gCorrida;
bool gEnCurso = false;

// ---- Outcome of serving one target -------------------------------------------

enum class Resultado { Hecho, SinTabla, Rechazado, Perdido };

struct Falla {
    Resultado resultado = Resultado::Hecho;
    std::string sentencia;
    long nativo = 0;
    std::string descripcion;
};

bool EnlacePerdido(DB_Dll& db) {
    if (db.gCnn.State() != ado::adStateOpen) return true;
    const auto& errores = db.gCnn.Errors();
    return errores.Count() > 0 && errores[0].NativeError() == ado::native::NetworkError;
}

// The failure of a statement or read on the target, from its connection.
Falla FallaDe(DB_Dll& db, const vb::RuntimeError& e, const std::string& sentencia) {
    Falla f;
    f.sentencia = sentencia;
    const auto& errores = db.gCnn.Errors();
    if (errores.Count() > 0) {
        f.nativo = errores[0].NativeError();
        f.descripcion = errores[0].Description();
    } else {
        f.nativo = e.Number();
        f.descripcion = e.Description();
    }
    f.resultado = EnlacePerdido(db) ? Resultado::Perdido : Resultado::Rechazado;
    return f;
}

std::string ListaInsert(DB_Dll& destino, const std::vector<replica::Columna>& columnas, const FilaOrigen& origen,
                        std::string& valores) {
    std::string lista;
    for (const auto& c : columnas) {
        if (EnLista(c.nombre, {"ID", "IMAGEN", "TRANSMISION", "RECEPCION", "OBSERVACIONES"})) continue;
        const vb::Variant* v = origen.Valor(c.nombre);
        if (!v) continue;
        if (!lista.empty()) lista += ",", valores += ",";
        lista += Corchetes(destino, c.nombre);
        valores += Literal(destino, *v);
    }
    return lista;
}

std::string ListaUpdate(DB_Dll& destino, ado::Recordset& fila, const FilaOrigen& origen) {
    std::string lista;
    ado::Fields campos = fila.Fields();
    for (long i = 0; i < campos.Count(); ++i) {
        const ado::Field campo = campos[i];
        const std::string nombre = campo.Name();
        // Pictures never travel as literals; the notes are each database's own.
        if (EnLista(nombre, {"ID", "IMAGE", "IMAGEN", "OBSERVACIONES", "DescripcionAdicional"})) continue;
        const vb::Variant* v = origen.Valor(nombre);
        if (!v || Iguales(campo.Value(), *v)) continue;
        if (!lista.empty()) lista += ", ";
        lista += Corchetes(destino, nombre) + " = " + Literal(destino, *v);
    }
    return lista;
}

// Writes the change at a connected target; the statement sent, if any, is
// left in the outcome.
Falla AplicaCambio(EstadoDestino& estado, const Cambio& cambio, const FilaOrigen& origen,
                   const std::string& mascara) {
    DB_Dll& destino = *estado.db;
    Falla f;
    std::string sentencia;
    try {
        const std::string clave = vb::UCase(cambio.tabla);
        auto leidas = estado.columnas.find(clave);
        if (leidas == estado.columnas.end())
            leidas = estado.columnas.emplace(clave, replica::ColumnasDe(destino, cambio.tabla)).first;
        const auto& columnas = leidas->second;
        if (columnas.empty()) {
            f.resultado = Resultado::SinTabla;
            f.descripcion = "La tabla " + cambio.tabla + " no existe en el destino";
            return f;
        }
        // The table name is a checked plain identifier; Oracle folds it to upper case.
        const std::string tabla = ado::IsOracle(destino.gCnn) ? cambio.tabla : Corchetes(destino, cambio.tabla);
        if (cambio.Copia()) {
            ado::Recordset fila;
            sentencia = "SELECT * FROM " + tabla + " " + cambio.condicion;
            fila.Open(destino.ORACLE_Dicc(sentencia), destino.gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly);
            sentencia.clear();
            if (fila.Eof()) {
                if (mascara.substr(0, 1) == "1") {
                    std::string valores;
                    const std::string lista = ListaInsert(destino, columnas, origen, valores);
                    if (!lista.empty())
                        sentencia = "INSERT INTO " + tabla + " (" + lista + ") VALUES (" + valores + ")";
                }
            } else if (mascara.substr(1, 1) == "1") {
                const std::string lista = ListaUpdate(destino, fila, origen);
                if (!lista.empty()) sentencia = "UPDATE " + tabla + " SET " + lista + " " + cambio.condicion;
            }
            fila.Close();
        } else if (cambio.operacion == kReplicaBorrar && mascara.substr(2, 1) == "1") {
            sentencia = "DELETE FROM " + tabla + " " + cambio.condicion;
        }
        if (sentencia.empty()) return f;
        destino.gCnn.Errors().Clear();
        destino.gCnn.Execute(destino.ORACLE_Dicc(sentencia), nullptr, ado::adExecuteNoRecords);
        f.sentencia = sentencia;
        return f;
    } catch (const vb::RuntimeError& e) {
        return FallaDe(destino, e, sentencia);
    }
}

// ---- Logging -------------------------------------------------------------------

void Registra(const Cambio& cambio, const std::string& servidor, const std::string& descripcion, long nativo,
              const std::string& sentencia = "") {
    std::string sql = cambio.Descripcion();
    if (!sentencia.empty()) sql += kCrLf + sentencia;
    const std::string proceso = suite::App::EXEName() + (servidor.empty() ? "" : "/" + servidor);
    GrabaErrorSQL(sql, proceso, nativo, descripcion);
}

void MarcaPendiente(const Objetivo& o, EstadoDestino& estado, const Cambio& cambio) {
    if (!o.puntoVenta) return;
    for (const std::string& columna : ColumnasPendientes(GrupoDeTabla(cambio.tabla), cambio.tabla)) {
        if (!estado.pendientes.insert(columna).second) continue;
        std::string sql = "UPDATE V_TA_TPV SET " + columna + " = 1 WHERE CODIGO = ?";
        gDB().EjecutaConsultaSQLParam(sql, {vb::Variant(o.codigo)});
    }
}

void AvisaInaccesible(const Objetivo& o, EstadoDestino& estado) {
    if (estado.avisado) return;
    estado.avisado = true;
    if (o.puntoVenta) {
        forms::MsgBox(kMsgPuntoVentaInaccesible + o.descripcion, forms::vbOKOnly + forms::vbInformation,
                      kTituloAvisoOperador);
    } else {
        gCartel().CartelCerrar();
        forms::MsgBox(std::string(kMsgNoSeActualizo) + o.base + " Server: " + o.servidor,
                      forms::vbOKOnly + forms::vbCritical, "Atención");
    }
}

// A target the change cannot reach: logged, flagged, and not tried again in this run.
void NoAlcanzado(const Objetivo& o, EstadoDestino& estado, const Cambio& cambio, const std::string& motivo,
                 long nativo = 0, const std::string& sentencia = "") {
    estado.inaccesible = true;
    estado.db.reset();
    Registra(cambio, o.servidor, o.Nombre() + ": " + motivo, nativo, sentencia);
    MarcaPendiente(o, estado, cambio);
    AvisaInaccesible(o, estado);
}

void InformaRechazo(const Objetivo& o, const Cambio& cambio, const Falla& f) {
    Registra(cambio, o.servidor, o.Nombre() + ": " + f.descripcion, f.nativo, f.sentencia);
    gCartel().CartelCerrar();
    if (vb::Left(f.sentencia, 6) == "INSERT") {
        forms::MsgBox(kMsgErrorBaseDatos + f.descripcion, forms::vbOKOnly + forms::vbInformation, "Atencion");
    } else {
        forms::MsgBox(f.descripcion + kCrLf + kMsgNoSeActualizo + o.base + " Server: " + o.servidor,
                      forms::vbOKOnly + forms::vbCritical, "Atención");
    }
}

// Opens the run's connection to the target; false when it cannot be reached.
bool Conecta(const Objetivo& o, EstadoDestino& estado) {
    if (estado.db && estado.db->gOpenFlag && estado.db->gCnn.State() == ado::adStateOpen) return true;
    if (o.puntoVenta && !estado.db) {
        // The reachability test also records the point of sale's state in V_TA_TPV.
        if (!ConexionBaseRemota(o.servidor, o.base, o.usuario, o.password, o.codigo, "", true)) return false;
        DB_Dll& remota = gDBRemota();
        try {
            remota.gCnn.Close();
        } catch (const vb::RuntimeError&) {
        }
        remota.gOpenFlag = false;
    }
    estado.db = std::make_unique<DB_Dll>();
    estado.columnas.clear();
    std::string servidor = o.servidor, base = o.base, usuario = o.usuario;
    return ConectaServidorGrupo(servidor, base, usuario, o.password, *estado.db);
}

void Sirve(const Objetivo& o, const Cambio& cambio, const FilaOrigen& origen) {
    EstadoDestino& estado = gCorrida->destinos[o.clave];
    if (estado.inaccesible) {
        NoAlcanzado(o, estado, cambio, "no respondió antes en esta corrida; el cambio no se envió");
        return;
    }
    if (!Conecta(o, estado)) {
        NoAlcanzado(o, estado, cambio, "no se pudo conectar; el cambio no se envió");
        return;
    }
    Falla f = AplicaCambio(estado, cambio, origen, o.mascara);
    if (f.resultado == Resultado::Perdido) {
        // A connection kept open for the run may have been dropped: one new
        // connection, then the change is worked out again from the target's rows.
        estado.db.reset();
        if (Conecta(o, estado)) f = AplicaCambio(estado, cambio, origen, o.mascara);
        if (f.resultado == Resultado::Perdido || !estado.db || estado.db->gCnn.State() != ado::adStateOpen) {
            NoAlcanzado(o, estado, cambio, "se perdió la conexión: " + f.descripcion, f.nativo, f.sentencia);
            return;
        }
    }
    switch (f.resultado) {
        case Resultado::SinTabla: Registra(cambio, o.servidor, o.Nombre() + ": " + f.descripcion, 0); break;
        case Resultado::Rechazado: InformaRechazo(o, cambio, f); break;
        default: break;
    }
}

// ---- Reading the main database ---------------------------------------------------

std::string Texto(ado::Recordset& rs, const char* columna) { return vb::TextOf(rs.Fields(columna).Value()); }

bool Marcado(ado::Recordset& rs, const char* columna) {
    const vb::Variant v = rs.Fields(columna).Value();
    return !EsNulo(v) && v.toBool();
}

std::vector<Objetivo> PuntosDeVenta(const Cambio& cambio, std::vector<Objetivo>& incompletos) {
    std::vector<Objetivo> puntos;
    const Grupo grupo = GrupoDeTabla(cambio.tabla);
    if (grupo == Grupo::Ninguno) return puntos;
    DB_Dll& db = gDB();
    ado::Recordset rs;
    std::string sql = "SELECT * FROM V_TA_TPV  with(nolock)  WHERE INTERNET = 0 AND BAJA = 0 ORDER BY CODIGO ";
    db.AbrirRecordset(sql, rs);
    if (rs.State() != ado::adStateOpen) vb::Raise(vb::err::ObjectClosed, "V_TA_TPV no se pudo leer");
    for (; !rs.Eof(); rs.MoveNext()) {
        if (grupo != Grupo::Configuracion && Marcado(rs, ColumnaExcepcion(grupo))) continue;
        Objetivo o;
        o.puntoVenta = true;
        o.codigo = Texto(rs, "CODIGO");
        o.clave = "TPV|" + o.codigo;
        o.descripcion = Texto(rs, "Descripcion");
        o.servidor = ObtieneNombreServidor(vb::Trim(Texto(rs, "Server")));
        o.base = vb::Trim(Texto(rs, "Dbname"));
        o.usuario = vb::Trim(Texto(rs, "Usuario"));
        o.password = Texto(rs, "PassWord");
        o.mascara = "111";
        const bool completo = !vb::Trim(o.servidor).empty() && !o.base.empty() && !o.usuario.empty();
        (completo ? puntos : incompletos).push_back(std::move(o));
    }
    db.CierraRecordset(rs);
    return puntos;
}

Objetivo ServidorGrupo() {
    Objetivo o;
    o.clave = "GRUPO";
    std::string aux;
    o.mascara = Cfg("GRP_Tipos", aux, "DATOS");
    o.servidor = Cfg("GRP_Server", aux, "DATOS");
    o.base = Cfg("GRP_Base", aux, "DATOS");
    o.usuario = Cfg("GRP_User", aux, "DATOS");
    o.password = Cfg("GRP_Password", aux, "DATOS");
    if (const long dosPuntos = vb::InStr(o.servidor, ":"); dosPuntos > 0) o.servidor = vb::Left(o.servidor, dosPuntos - 1);
    return o;
}

// Reads the one source row of a copy. False (and logged) when the change is
// refused or the source cannot be read; `hay` tells whether a row exists.
bool LeeOrigen(const Cambio& cambio, FilaOrigen& origen, bool& hay) {
    DB_Dll& db = gDB();
    ado::Recordset rs;
    std::string sql = "SELECT * FROM @Admin_" + cambio.tabla + " " + cambio.condicion;
    db.AbrirRecordset(sql, rs);
    if (rs.State() != ado::adStateOpen) {
        Registra(cambio, "", "No se pudo leer el cambio en la base principal; no se replicó", 0);
        return false;
    }
    long filas = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        if (++filas > 1) break;
        ado::Fields campos = rs.Fields();
        for (long i = 0; i < campos.Count(); ++i) origen.valores[vb::UCase(campos[i].Name())] = campos[i].Value();
    }
    db.CierraRecordset(rs);
    if (filas > 1) {
        Registra(cambio, "", "Replicación rechazada: la condición selecciona más de una fila del origen", 0);
        return false;
    }
    hay = filas == 1;
    return true;
}

void Replica(std::string& NombreTabla, int32_t Operacion, const std::array<const std::string*, 6>& claves,
             const std::string& CondicionExtra) {
    NombreTabla = vb::Replace(NombreTabla, "@ADMIN_", "", 1, -1, vb::Compare::Text);
    Cambio cambio;
    cambio.tabla = NombreTabla;
    cambio.operacion = Operacion;
    for (const std::string* v : claves)
        if (!v->empty()) cambio.claves += (cambio.claves.empty() ? "" : ", ") + *v;
    const bool clavesConocidas = ArmaCondicion(NombreTabla, claves, CondicionExtra, cambio.condicion);

    if (!EsIdentificador(cambio.tabla)) {
        Registra(cambio, "", "Replicación rechazada: nombre de tabla no válido", 0);
        return;
    }
    if (!clavesConocidas) {
        Registra(cambio, "", "Replicación rechazada: un valor de clave sin columna de clave conocida para la tabla", 0);
        return;
    }
    if (vb::Trim(cambio.condicion).empty()) {
        Registra(cambio, "", "Replicación rechazada: sin valores de clave ni condición", 0);
        return;
    }
    if (gEnCurso) {
        Registra(cambio, "", "Replicación rechazada: otra replicación está en curso", 0);
        return;
    }
    gEnCurso = true;
    struct Fin {
        ~Fin() { gEnCurso = false; }
    } fin;

    FilaOrigen origen;
    if (cambio.Copia()) {
        bool hay = false;
        if (!LeeOrigen(cambio, origen, hay) || !hay) return;
    }

    std::vector<Objetivo> objetivos, incompletos;
    vb::ErrorSteps pasos(kRutina, ManejoErroresAsk());
    pasos.run([&] {
        objetivos.clear(), incompletos.clear();
        objetivos = PuntosDeVenta(cambio, incompletos);
    });
    if (pasos.left()) {
        Registra(cambio, "", "No se leyeron los puntos de venta; el cambio no se replicó", pasos.lastError());
        return;
    }
    for (const Objetivo& o : incompletos) {
        EstadoDestino& estado = gCorrida->destinos[o.clave];
        Registra(cambio, o.servidor,
                 o.Nombre() + ": servidor, base o usuario en blanco en V_TA_TPV; el cambio no se envió", 0);
        MarcaPendiente(o, estado, cambio);
    }
    pasos.run([&] {
        Corrida& corrida = *gCorrida;
        const std::string clave = vb::UCase(cambio.tabla);
        auto enGrupo = corrida.tablasEnGrupo.find(clave);
        if (enGrupo == corrida.tablasEnGrupo.end())
            enGrupo = corrida.tablasEnGrupo.emplace(clave, TablaEnGrupoEmpresas(cambio.tabla)).first;
        if (!enGrupo->second) return;
        if (!corrida.servidorGrupo) corrida.servidorGrupo = ServidorGrupo();
        objetivos.push_back(*corrida.servidorGrupo);
    });

    for (size_t i = 0; i < objetivos.size(); ++i) {
        const Objetivo& o = objetivos[i];
        if (pasos.left()) {
            Registra(cambio, o.servidor, o.Nombre() + ": la replicación se abandonó; el cambio no se envió",
                     pasos.lastError());
            continue;
        }
        bool servido = false;
        pasos.run([&] {
            Sirve(o, cambio, origen);
            servido = true;
        });
        if (!servido && !pasos.left())
            Registra(cambio, o.servidor, o.Nombre() + ": error " + std::to_string(pasos.lastError()) +
                                             "; el cambio pudo no enviarse",
                     pasos.lastError());
        if (!servido && pasos.left())
            Registra(cambio, o.servidor, o.Nombre() + ": la replicación se abandonó; el cambio no se envió",
                     pasos.lastError());
    }
}

}  // namespace

CorridaReplicacion::CorridaReplicacion() : propia_(!gCorrida) {
    if (propia_) gCorrida = std::make_unique<Corrida>();
}

CorridaReplicacion::~CorridaReplicacion() {
    if (propia_) gCorrida.reset();
}

void ActualizaGEmpresas(std::string& NombreTabla, int32_t Operacion, const std::string& ValorClave1,
                        const std::string& ValorClave2, const std::string& ValorClave3,
                        const std::string& ValorClave4, const std::string& ValorClave5,
                        const std::string& ValorClave6, const std::string& CondicionExtra,
                        const std::string& /*Reservado*/, int32_t /*Bandera*/) {
    CorridaReplicacion corrida;
    try {
        Replica(NombreTabla, Operacion,
                {&ValorClave1, &ValorClave2, &ValorClave3, &ValorClave4, &ValorClave5, &ValorClave6}, CondicionExtra);
    } catch (const vb::RuntimeError& e) {
        // Never raised to the caller: reported, and the change logged as not replicated.
        ManejoErrores(e, kRutina);
        GrabaErrorSQL(std::string(kRutina) + " Tabla: " + NombreTabla + " | Operacion: " + std::to_string(Operacion) +
                          " | Condicion: " + CondicionExtra,
                      suite::App::EXEName(), e.Number(), "La replicación se interrumpió: " + e.Description());
    }
}

void ActualizaGEmpresas(const std::string& NombreTabla, int32_t Operacion, const std::string& ValorClave1,
                        const std::string& ValorClave2, const std::string& ValorClave3,
                        const std::string& ValorClave4, const std::string& ValorClave5,
                        const std::string& ValorClave6, const std::string& CondicionExtra,
                        const std::string& Reservado, int32_t Bandera) {
    std::string tabla = NombreTabla;
    ActualizaGEmpresas(tabla, Operacion, ValorClave1, ValorClave2, ValorClave3, ValorClave4, ValorClave5, ValorClave6,
                       CondicionExtra, Reservado, Bandera);
}

bool TablaEnGrupoEmpresas(const std::string& Tabla) {
    std::string aux;
    if (Cfg("GRP_Deshabilitado", aux, "DATOS") != "0") return false;
    std::string lista;
    Cfg("GRP_Tablas", lista, "DATOS");
    const std::string nombre = vb::Replace(Tabla, "@ADMIN_", "", 1, -1, vb::Compare::Text);
    bool respuesta = false;
    if (!vb::Trim(lista).empty()) {
        if (lista[0] != '|') lista = "|" + lista;
        if (vb::FindNoCase(lista, "|" + nombre + "|") != std::string::npos) respuesta = true;
        if (vb::FindNoCase(nombre, "V_MV_STATUS") != std::string::npos ||
            vb::FindNoCase(nombre, "V_MV_CPTE") != std::string::npos)
            respuesta = true;
    }
    if (vb::EqualsNoCase(nombre, "ma_contactos_cuentas") || vb::EqualsNoCase(nombre, "ma_cuentas_servicios"))
        respuesta = true;
    if (!vb::EqualsNoCase(nombre, "MA_CUENTAS") && !vb::EqualsNoCase(nombre, "MA_CUENTASADIC")) return respuesta;
    const std::string checks = vb::Trim(Cfg("GRP_CHECKS", aux, "DATOS"));
    if (checks.empty()) return respuesta;
    if (gParametroAdicional == "1" && vb::Mid(checks, 1, 1) == "0") return false;
    if (gParametroAdicional != "1" && vb::Mid(checks, 3, 1) == "0") return false;
    return respuesta;
}

bool ConectaServidorGrupo(std::string& Servidor, std::string& Base, std::string& Usuario, const std::string& Clave) {
    return ConectaServidorGrupo(Servidor, Base, Usuario, Clave, gDBGrupo());
}

bool ConectaServidorGrupo(std::string& Servidor, std::string& Base, std::string& Usuario, const std::string& Clave,
                          DB_Dll& Destino) {
    std::string aux;
    if (Servidor.empty()) Servidor = Cfg("GRP_Server", aux, "DATOS");
    if (Base.empty()) Base = Cfg("GRP_Base", aux, "DATOS");
    if (Usuario.empty()) Usuario = Cfg("GRP_User", aux, "DATOS");
    if (Destino.gOpenFlag || Destino.gCnn.State() == ado::adStateOpen) {
        try {
            Destino.gCnn.Close();
        } catch (const vb::RuntimeError&) {
        }
        Destino.gOpenFlag = false;
    }
    const long dosPuntos = vb::InStr(Servidor, ":");
    Destino.gServidor = dosPuntos > 0 ? vb::Left(Servidor, dosPuntos - 1) : Servidor;
    Destino.gDBName = Base;
    Destino.gUsuario = Usuario;
    Destino.gUserPassWord = Clave;
    // Silently: a target that cannot be opened is the replication's to log,
    // never a reason to ask the operator for other credentials.
    Destino.OpenServerADODB(false, 3, "", false, false);
    return Destino.gOpenFlag && Destino.gCnn.State() == ado::adStateOpen;
}
