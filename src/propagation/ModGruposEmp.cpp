#include "propagation/ModGruposEmp.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "ado/Recordset.h"
#include "ado/Types.h"
#include "database/DB_Dll.h"
#include "forms/Host.h"
#include "propagation/CamposClave.h"
#include "propagation/ReplicaInterno.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "startup/Clock.h"
#include "startup/ErrorDialog.h"
#include "startup/Globals.h"
#include "startup/ProgressSign.h"
#include "startup/RemoteConnections.h"
#include "startup/Settings.h"
#include "startup/Statements.h"
#include "startup_sequence/Startup.h"
#include "suite/App.h"
#include "suite/Suite.h"

using namespace replica;

namespace {

constexpr const char* kCrLf = "\r\n";

// ---- Table groups -------------------------------------------------------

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

// The WHERE clause of the change; false when a key value has no key column
// to go with (the catalogue does not know that many keys of the table).
bool ArmaCondicion(const std::array<std::string, 8>& campos, const std::array<std::string, 6>& valores,
                   const std::string& extra, std::string& condicion) {
    condicion.clear();
    if (!extra.empty())
        condicion = vb::FindNoCase(extra, "WHERE ") != std::string::npos ? extra : " WHERE " + extra;
    for (size_t i = 0; i < valores.size(); ++i) {
        if (valores[i].empty()) continue;
        if (campos[i].empty()) return false;
        condicion += condicion.empty() ? " WHERE " : " AND ";
        condicion += campos[i] + " = " + valores[i];
    }
    return true;
}

// A name from the target's schema, quoted in the target's dialect.
std::string Corchetes(const DB_Dll& destino, const std::string& nombre) {
    if (ado::IsOracle(destino.gCnn)) return "\"" + vb::Replace(nombre, "\"", "\"\"") + "\"";
    return "[" + vb::Replace(nombre, "]", "]]") + "]";
}

// The table as statements at the target name it: a checked plain
// identifier; Oracle folds it to upper case.
std::string TablaEn(const DB_Dll& destino, const std::string& tabla) {
    return ado::IsOracle(destino.gCnn) ? tabla : Corchetes(destino, tabla);
}

// ---- Values ----------------------------------------------------------------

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
    const auto* ta = std::get_if<std::string>(&a.raw());
    const auto* tb = std::get_if<std::string>(&b.raw());
    if (ta || tb) return ta && tb && *ta == *tb;
    if (EsFechaV(a) || EsFechaV(b)) return EsFechaV(a) && EsFechaV(b) && a.toDate() == b.toDate();
    const auto* ca = std::get_if<vb::Currency>(&a.raw());
    const auto* cb = std::get_if<vb::Currency>(&b.raw());
    if (ca && cb) return *ca == *cb;
    return a.toDouble() == b.toDouble();
}

// The names of a table's columns as a row of it was read, in order, and
// their positions by upper-case name: kept for the run while the table's
// rows come with the same columns.
struct Disposicion {
    std::vector<std::string> nombres;
    std::map<std::string, size_t> indice;  // upper-case name -> position (the last of equal names)

    explicit Disposicion(std::vector<std::string> columnas) : nombres(std::move(columnas)) {
        for (size_t i = 0; i < nombres.size(); ++i) indice[vb::UCase(nombres[i])] = i;
    }
    static constexpr size_t kNinguna = static_cast<size_t>(-1);
    size_t Posicion(const std::string& columna) const {
        auto p = indice.find(vb::UCase(columna));
        return p == indice.end() ? kNinguna : p->second;
    }
};

// The source row of a copy: its values in the source's order.
struct FilaOrigen {
    std::shared_ptr<const Disposicion> disposicion;
    std::vector<vb::Variant> valores;

    bool Vacia() const { return valores.empty(); }
};

bool EnLista(const std::string& nombre, std::initializer_list<const char*> lista) {
    for (const char* n : lista)
        if (vb::EqualsNoCase(nombre, n)) return true;
    return false;
}

// Never inserted, never updated: each database keeps its own notes and
// pictures, and a picture never travels as a literal.
bool FueraDelInsert(const std::string& columna) {
    return EnLista(columna, {"ID", "IMAGEN", "TRANSMISION", "RECEPCION", "OBSERVACIONES"});
}
bool FueraDelUpdate(const std::string& columna) {
    return EnLista(columna, {"ID", "IMAGE", "IMAGEN", "OBSERVACIONES", "DescripcionAdicional"});
}

// A statement for a target: the text the logs keep, with literals, and the
// same statement with its values bound, which is the one sent. Both write
// every value alike, whatever bytes a text holds.
struct Sentencia {
    std::string texto;
    std::string plantilla;
    std::vector<vb::Variant> valores;

    bool Vacia() const { return texto.empty(); }
    void Agrega(const std::string& parte) { texto += parte, plantilla += parte; }
    void AgregaValor(DB_Dll& destino, const vb::Variant& v) {
        texto += Literal(destino, v);
        plantilla += "?";
        valores.push_back(EsNulo(v) ? vb::Variant(vb::Null) : v);
    }
    // " " and the change's WHERE clause.
    void AgregaCondicion(const Cambio& cambio) {
        texto.append(1, ' ').append(cambio.condicion);
        plantilla.append(1, ' ').append(cambio.condicionEnlazada);
        valores.insert(valores.end(), cambio.valoresCondicion.begin(), cambio.valoresCondicion.end());
    }
};

// Where each column of a table at a target takes its value in the source
// row (kNinguna: none, or never written there) and how the target's dialect
// names it. Worked out once per run, target schema and source columns.
struct Correspondencia {
    std::shared_ptr<const Disposicion> origen;  // the source columns it was made for
    std::vector<std::string> columnas;          // the target's, in its order
    std::vector<size_t> fuente;
    std::vector<std::string> nombres;

    bool Vale(const FilaOrigen& fila) const { return origen && origen == fila.disposicion; }
};

template <typename Excluida>
Correspondencia Corresponde(const DB_Dll& destino, std::vector<std::string> columnas, const FilaOrigen& origen,
                            Excluida excluida) {
    Correspondencia c;
    c.origen = origen.disposicion;
    c.columnas = std::move(columnas);
    for (const std::string& columna : c.columnas) {
        const bool escrita = c.origen && !excluida(columna);
        c.fuente.push_back(escrita ? c.origen->Posicion(columna) : Disposicion::kNinguna);
        c.nombres.push_back(Corchetes(destino, columna));
    }
    return c;
}

Correspondencia ParaInsert(const DB_Dll& destino, std::vector<std::string> columnas, const FilaOrigen& origen) {
    return Corresponde(destino, std::move(columnas), origen, FueraDelInsert);
}
Correspondencia ParaUpdate(const DB_Dll& destino, std::vector<std::string> columnas, const FilaOrigen& origen) {
    return Corresponde(destino, std::move(columnas), origen, FueraDelUpdate);
}

// "(columns) VALUES (values)" of an insert; false when no column is common.
bool ParteInsert(DB_Dll& destino, const Correspondencia& columnas, const FilaOrigen& origen, Sentencia& s) {
    std::string lista;
    Sentencia valores;
    for (size_t i = 0; i < columnas.fuente.size(); ++i) {
        if (columnas.fuente[i] == Disposicion::kNinguna) continue;
        if (!lista.empty()) lista += ",", valores.Agrega(",");
        lista += columnas.nombres[i];
        valores.AgregaValor(destino, origen.valores[columnas.fuente[i]]);
    }
    if (lista.empty()) return false;
    s.Agrega(" (" + lista + ") VALUES (");
    s.texto += valores.texto, s.plantilla += valores.plantilla;
    s.valores.insert(s.valores.end(), valores.valores.begin(), valores.valores.end());
    s.Agrega(")");
    return true;
}

// "col = value, ..." for each column, taken from the source row, that
// `escribe` accepts (given the column's position at the target); false
// when none.
template <typename Escribe>
bool ParteSet(DB_Dll& destino, const Correspondencia& columnas, const FilaOrigen& origen, Escribe escribe,
              Sentencia& s) {
    bool alguna = false;
    for (size_t i = 0; i < columnas.fuente.size(); ++i) {
        if (columnas.fuente[i] == Disposicion::kNinguna) continue;
        const vb::Variant& v = origen.valores[columnas.fuente[i]];
        if (!escribe(i, v)) continue;
        s.Agrega((alguna ? ", " : "") + columnas.nombres[i] + " = ");
        s.AgregaValor(destino, v);
        alguna = true;
    }
    return alguna;
}

// What a target that was not reached, or not written, missed, as far as its
// operation mask lets the change through: a deletion, or the one statement
// that copies the row whatever the target holds (update where it has the
// row, insert where it lacks it). Built from the source's columns; "" when
// nothing was to be sent.
std::string SentenciaFaltante(DB_Dll& dialecto, const Cambio& cambio, const FilaOrigen& origen,
                              const std::string& mascara) {
    const std::string tabla = TablaEn(dialecto, cambio.tabla);
    const bool inserta = mascara.substr(0, 1) == "1", actualiza = mascara.substr(1, 1) == "1";
    if (cambio.operacion == kReplicaBorrar)
        return mascara.substr(2, 1) == "1" ? "DELETE FROM " + tabla + " " + cambio.condicion : "";
    if (!cambio.Copia() || origen.Vacia()) return "";
    const std::vector<std::string>& columnas = origen.disposicion->nombres;
    Sentencia update, insert;
    update.Agrega("UPDATE " + tabla + " SET ");
    const bool hayUpdate =
        actualiza && ParteSet(dialecto, ParaUpdate(dialecto, columnas, origen),
                              origen, [](size_t, const vb::Variant&) { return true; }, update);
    insert.Agrega("INSERT INTO " + tabla);
    const bool hayInsert = inserta && ParteInsert(dialecto, ParaInsert(dialecto, columnas, origen), origen, insert);
    const std::string existe = "EXISTS (SELECT * FROM " + tabla + " " + cambio.condicion + ")";
    if (hayUpdate && hayInsert)
        return "IF " + existe + " " + update.texto + " " + cambio.condicion + " ELSE " + insert.texto;
    if (hayUpdate) return update.texto + " " + cambio.condicion;
    if (hayInsert) return "IF NOT " + existe + " " + insert.texto;
    return "";
}

// ---- Targets -----------------------------------------------------------------

struct Objetivo {
    std::string clave;        // identifies the target within a run
    bool puntoVenta = false;
    std::string codigo;       // CODIGO of V_TA_TPV, as stored
    std::string descripcion;  // Descripcion of V_TA_TPV
    std::string servidor, base, usuario, password;
    std::string mascara;      // insert, update, delete

    // How messages name it: never with its password.
    std::string Nombre() const {
        const std::string donde = " (" + servidor + "/" + base + ")";
        return puntoVenta ? "Punto de ventas " + vb::Trim(codigo) + " " + descripcion + donde
                          : "Servidor del grupo" + donde;
    }
    // The operator's notice when it cannot be reached.
    std::string Aviso() const {
        return puntoVenta ? kMsgPuntoVentaInaccesible + descripcion
                          : std::string(kMsgNoSeActualizo) + base + " Server: " + servidor;
    }
};

struct EstadoDestino {
    std::unique_ptr<DB_Dll> db;
    bool inaccesible = false;   // not tried again in this run
    // The words of a journal that a killed run left at the target and this
    // account cannot undo (they name it and who clears it how): every notice
    // and row of the target's misses carries them. Empty for any other failure.
    std::string diario;
    bool avisado = false;       // the operator was told in this run
    std::set<std::string> pendientes;  // flags already set in this run
    // Each table at the target, read once per connection: its columns, and
    // how they take the source row's values in an insert and an update.
    struct Tabla {
        std::vector<replica::Columna> columnas;
        std::string nombre;  // as statements there name it
        Correspondencia insert, update;
    };
    std::map<std::string, Tabla> columnas;
};

struct Corrida {
    std::map<std::string, EstadoDestino> destinos;
    // The group-server settings, read at the run's first change: seven
    // settings reads per replicated row otherwise.
    std::map<std::string, bool> tablasEnGrupo;
    std::optional<Objetivo> servidorGrupo;
    // How long a statement waits for a target another process holds locked.
    std::optional<long> esperaBloqueo;
    // The points of sale that take each table group, and those whose
    // connection data is incomplete, read at the group's first change.
    struct Puntos {
        std::vector<Objetivo> completos, incompletos;
    };
    std::map<Grupo, Puntos> puntosDeVenta;
    // The columns of each replicated table as its source rows were read.
    std::map<std::string, std::shared_ptr<const Disposicion>> disposiciones;
    NotasDeCorrida notas;
};

std::unique_ptr<Corrida> gCorrida;
bool gEnCurso = false;

// Targets whose miss of the change being replicated could not be written
// to AUX_ERR.
std::vector<std::string> gSinRegistro;

constexpr long kEsperaBloqueoPredeterminada = 5;

long EsperaBloqueo() {
    Corrida& corrida = *gCorrida;
    if (!corrida.esperaBloqueo) {
        std::string aux;
        const double segundos = NumeroInicialConfiguracion(vb::Trim(Cfg(kAjusteEsperaBloqueo, aux, "DATOS")));
        corrida.esperaBloqueo = segundos >= 1 && segundos <= 3600 ? static_cast<long>(segundos)
                                                                   : kEsperaBloqueoPredeterminada;
    }
    return *corrida.esperaBloqueo;
}

// ---- Outcome of serving one target -------------------------------------------

enum class Resultado { Hecho, SinTabla, Rechazado, Bloqueado, Perdido, Diario };

struct Falla {
    Resultado resultado = Resultado::Hecho;
    std::string sentencia;  // the statement refused, with its literals
    long nativo = 0;
    std::string descripcion;
};

// The error's words when the connection failed on a journal that a killed
// run left and this account cannot undo; "" for any other failure.
std::string DiarioDe(const DB_Dll& db) {
    const auto& errores = db.gCnn.Errors();
    return errores.Count() > 0 && errores[0].NativeError() == ado::native::LogUnavailable ? errores[0].Description()
                                                                                          : std::string();
}

bool EnlacePerdido(DB_Dll& db) {
    if (db.gCnn.State() != ado::adStateOpen) return true;
    const auto& errores = db.gCnn.Errors();
    return errores.Count() > 0 && errores[0].NativeError() == ado::native::NetworkError;
}

// The failure of a statement or read on the target, from its connection.
Falla FallaDe(DB_Dll& db, const vb::RuntimeError& e, const std::string& sentencia) {
    Falla f;
    f.sentencia = sentencia;
    long numero = e.Number();
    const auto& errores = db.gCnn.Errors();
    if (errores.Count() > 0) {
        f.nativo = errores[0].NativeError();
        f.descripcion = errores[0].Description();
        numero = errores[0].Number();
    } else {
        f.nativo = e.Number();
        f.descripcion = e.Description();
    }
    // Another process holds the target locked: its lock time-out, or a
    // statement time-out of a server that waits on locks without one.
    const bool bloqueada = f.nativo == ado::native::LockTimeout || numero == ado::err::Timeout;
    f.resultado = EnlacePerdido(db)                          ? Resultado::Perdido
                  : f.nativo == ado::native::LogUnavailable ? Resultado::Diario
                  : bloqueada                               ? Resultado::Bloqueado
                                                            : Resultado::Rechazado;
    return f;
}

// Writes the change at a connected target; the statement sent, if any, is
// left in the outcome.
Falla AplicaCambio(EstadoDestino& estado, const Cambio& cambio, const FilaOrigen& origen,
                   const std::string& mascara) {
    DB_Dll& destino = *estado.db;
    Falla f;
    Sentencia sentencia;
    bool leyendo = false;  // a failure while the target's row is read names no statement
    try {
        const std::string& clave = cambio.datos->mayusculas;
        auto leidas = estado.columnas.find(clave);
        if (leidas == estado.columnas.end()) {
            EstadoDestino::Tabla nueva;
            nueva.columnas = replica::ColumnasDe(destino, cambio.tabla);
            nueva.nombre = TablaEn(destino, cambio.tabla);
            leidas = estado.columnas.emplace(clave, std::move(nueva)).first;
        }
        EstadoDestino::Tabla& datos = leidas->second;
        if (datos.columnas.empty()) {
            f.resultado = Resultado::SinTabla;
            f.descripcion = "La tabla " + cambio.tabla + " no existe en la base " + destino.gDBName;
            return f;
        }
        const std::string& tabla = datos.nombre;
        if (cambio.Copia()) {
            ado::Recordset fila;
            leyendo = true;
            fila.Open(destino.ORACLE_Dicc("SELECT * FROM " + tabla + " " + cambio.condicionEnlazada), destino.gCnn,
                      cambio.valoresCondicion, ado::adOpenForwardOnly, ado::adLockReadOnly);
            if (fila.Eof()) {
                if (mascara.substr(0, 1) == "1") {
                    if (!datos.insert.Vale(origen)) {
                        std::vector<std::string> columnas;
                        for (const auto& c : datos.columnas) columnas.push_back(c.nombre);
                        datos.insert = ParaInsert(destino, std::move(columnas), origen);
                    }
                    sentencia.Agrega("INSERT INTO " + tabla);
                    if (!ParteInsert(destino, datos.insert, origen, sentencia)) sentencia = {};
                }
            } else if (mascara.substr(1, 1) == "1") {
                // Only the columns whose values differ, in the target's order
                // as the row was read.
                ado::Fields campos = fila.Fields();
                const long cuantos = campos.Count();
                bool vale = datos.update.Vale(origen) && datos.update.columnas.size() == static_cast<size_t>(cuantos);
                for (long i = 0; vale && i < cuantos; ++i) vale = campos[i].Name() == datos.update.columnas[i];
                if (!vale) {
                    std::vector<std::string> suyas;
                    for (long i = 0; i < cuantos; ++i) suyas.push_back(campos[i].Name());
                    datos.update = ParaUpdate(destino, std::move(suyas), origen);
                }
                sentencia.Agrega("UPDATE " + tabla + " SET ");
                auto difiere = [&](size_t i, const vb::Variant& v) {
                    return !Iguales(campos[static_cast<long>(i)].Value(), v);
                };
                if (ParteSet(destino, datos.update, origen, difiere, sentencia)) sentencia.AgregaCondicion(cambio);
                else sentencia = {};
            }
            fila.Close();
            leyendo = false;
        } else if (cambio.operacion == kReplicaBorrar && mascara.substr(2, 1) == "1") {
            sentencia.Agrega("DELETE FROM " + tabla);
            sentencia.AgregaCondicion(cambio);
        }
        if (sentencia.Vacia()) return f;
        destino.gCnn.Errors().Clear();
        destino.gCnn.Execute(destino.ORACLE_Dicc(sentencia.plantilla), sentencia.valores, nullptr,
                             ado::adExecuteNoRecords);
        f.sentencia = sentencia.texto;
        return f;
    } catch (const vb::RuntimeError& e) {
        return FallaDe(destino, e, leyendo ? "" : sentencia.texto);
    }
}

// ---- Logging -------------------------------------------------------------------

// One AUX_ERR row: the statement as it would run at the target (blank when
// the change never got as far as one), the process with the target's
// server, the description.
void Registra(const std::string& sentencia, const std::string& servidor, const std::string& descripcion, long nativo,
              const std::string& quien) {
    const std::string proceso = suite::App::EXEName() + (servidor.empty() ? "" : "/" + servidor);
    if (!GrabaErrorSQL(sentencia, proceso, nativo, descripcion)) gSinRegistro.push_back(quien);
}

// A change refused before any target was tried.
void RegistraRechazo(const Cambio& cambio, const std::string& motivo, long nativo = 0) {
    Registra("", "", motivo + ": " + cambio.Resumen(), nativo, "todos los destinos");
}

void MarcaPendiente(const Objetivo& o, EstadoDestino& estado, const Cambio& cambio) {
    if (!o.puntoVenta) return;
    for (const std::string& columna : ColumnasPendientes(cambio.datos->grupo, cambio.tabla)) {
        if (!estado.pendientes.insert(columna).second) continue;
        std::string sql = "UPDATE V_TA_TPV SET " + columna + " = 1 WHERE CODIGO = ?";
        gDB().EjecutaConsultaSQLParam(sql, {vb::Variant(o.codigo)});
    }
}

void AvisaInaccesible(const Objetivo& o, EstadoDestino& estado) {
    if (estado.avisado) return;
    estado.avisado = true;
    const std::string aviso = estado.diario.empty() ? o.Aviso() : o.Aviso() + kCrLf + estado.diario;
    if (o.puntoVenta) {
        forms::MsgBox(aviso, forms::vbOKOnly + forms::vbInformation, kTituloAvisoOperador);
    } else {
        gCartel().CartelCerrar();
        forms::MsgBox(aviso, forms::vbOKOnly + forms::vbCritical, "Atención");
    }
}

// What the target misses, as a statement of its dialect when its connection
// is known, else of the main database's.
std::string Faltante(const Objetivo& o, const EstadoDestino& estado, const Cambio& cambio,
                     const FilaOrigen& origen) {
    DB_Dll& dialecto = estado.db && estado.db->gCnn.State() == ado::adStateOpen ? *estado.db : gDB();
    return SentenciaFaltante(dialecto, cambio, origen, o.mascara);
}

// AUX_ERR keeps this many characters of a description.
constexpr long kLargoDescripcion = 250;

// A row's description for a target whose journal this account cannot undo:
// the miss, then as many whole sentences of the journal's words as the
// column keeps. The first names the journal, its owner and what this
// account cannot do; the notice carries them whole.
std::string ConDiario(const std::string& motivo, const std::string& diario) {
    const std::string texto = motivo + ". " + diario;
    if (vb::Len(texto) <= kLargoDescripcion) return texto;
    const long fin = vb::InStrRev(vb::Left(texto, kLargoDescripcion + 1), ". ");
    return vb::Left(texto, fin > vb::Len(motivo) + 1 ? fin : kLargoDescripcion);
}

// A target the change misses (logged, flagged) and that is not tried again
// in this run.
void NoAlcanzado(const Objetivo& o, EstadoDestino& estado, const Cambio& cambio, const FilaOrigen& origen,
                 const std::string& motivo, long nativo = 0) {
    const std::string sentencia = Faltante(o, estado, cambio, origen);
    estado.inaccesible = true;
    estado.db.reset();
    if (estado.diario.empty())
        Registra(sentencia, o.servidor, motivo, nativo, o.Nombre());
    else
        Registra(sentencia, o.servidor, ConDiario(motivo, estado.diario), ado::native::LogUnavailable, o.Nombre());
    MarcaPendiente(o, estado, cambio);
    AvisaInaccesible(o, estado);
}

void InformaRechazo(const Objetivo& o, const Falla& f, const std::string& sentencia) {
    Registra(sentencia, o.servidor, f.descripcion, f.nativo, o.Nombre());
    gCartel().CartelCerrar();
    if (vb::Left(f.sentencia, 6) == "INSERT") {
        forms::MsgBox(kMsgErrorBaseDatos + f.descripcion, forms::vbOKOnly + forms::vbInformation, "Atencion");
    } else {
        forms::MsgBox(f.descripcion + kCrLf + kMsgNoSeActualizo + o.base + " Server: " + o.servidor,
                      forms::vbOKOnly + forms::vbCritical, "Atención");
    }
}

// Opens the run's connection to the target; false when it cannot be reached.
// Opening a database reads it, so a target another process keeps locked
// holds each connection, the reachability test's included, as long as a
// statement: the setting's wait, never the default 30 s.
bool Conecta(const Objetivo& o, EstadoDestino& estado) {
    if (estado.db && estado.db->gOpenFlag && estado.db->gCnn.State() == ado::adStateOpen) return true;
    const long espera = EsperaBloqueo();
    if (o.puntoVenta && !estado.db) {
        DB_Dll& remota = gDBRemota();
        const long antes = remota.gCnn.CommandTimeout();
        remota.gCnn.SetCommandTimeout(espera);
        // The reachability test also records the point of sale's state in V_TA_TPV.
        const bool alcanzado = ConexionBaseRemota(o.servidor, o.base, o.usuario, o.password, o.codigo, "", true);
        if (!alcanzado) estado.diario = DiarioDe(remota);
        try {
            remota.gCnn.Close();
        } catch (const vb::RuntimeError&) {
        }
        remota.gOpenFlag = false;
        remota.gCnn.SetCommandTimeout(antes);
        if (!alcanzado) return false;
    }
    estado.db = std::make_unique<DB_Dll>();
    estado.columnas.clear();
    estado.db->gCnn.SetCommandTimeout(espera);
    std::string servidor = o.servidor, base = o.base, usuario = o.usuario;
    if (ConectaServidorGrupo(servidor, base, usuario, o.password, *estado.db)) return true;
    estado.diario = DiarioDe(*estado.db);
    return false;
}

void Sirve(const Objetivo& o, const Cambio& cambio, const FilaOrigen& origen) {
    EstadoDestino& estado = gCorrida->destinos[o.clave];
    if (estado.inaccesible) {
        // A journal that blocks the target is no failure to answer.
        NoAlcanzado(o, estado, cambio, origen,
                    o.Aviso() + (estado.diario.empty() ? "; no respondió antes en esta corrida, el cambio no se envió"
                                                       : "; el cambio no se envió"));
        return;
    }
    if (!Conecta(o, estado)) {
        NoAlcanzado(o, estado, cambio, origen, o.Aviso() + "; el cambio no se envió");
        return;
    }
    Falla f = AplicaCambio(estado, cambio, origen, o.mascara);
    if (f.resultado == Resultado::Perdido) {
        // A connection kept open for the run may have been dropped: one new
        // connection, then the change is worked out again from the target's rows.
        estado.db.reset();
        if (Conecta(o, estado)) f = AplicaCambio(estado, cambio, origen, o.mascara);
        if (f.resultado == Resultado::Perdido || !estado.db || estado.db->gCnn.State() != ado::adStateOpen) {
            NoAlcanzado(o, estado, cambio, origen, "Se perdió la conexión con la base " + o.base + ": " + f.descripcion,
                        f.nativo);
            return;
        }
    }
    switch (f.resultado) {
        case Resultado::SinTabla:
            Registra(Faltante(o, estado, cambio, origen), o.servidor, f.descripcion, 0, o.Nombre());
            break;
        case Resultado::Bloqueado:
            NoAlcanzado(o, estado, cambio, origen,
                        "La base " + o.base + " está bloqueada por otro proceso: " + f.descripcion, f.nativo);
            break;
        case Resultado::Diario:
            // Every statement there fails alike until the journal is cleared.
            estado.diario = f.descripcion;
            NoAlcanzado(o, estado, cambio, origen, o.Aviso() + "; el cambio no se envió", f.nativo);
            break;
        case Resultado::Rechazado:
            InformaRechazo(o, f, f.sentencia.empty() ? Faltante(o, estado, cambio, origen) : f.sentencia);
            break;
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
    const Grupo grupo = cambio.datos->grupo;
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
    std::string sql = "SELECT * FROM @Admin_" + cambio.tabla + " " + cambio.condicionEnlazada;
    db.AbrirRecordsetParam(sql, cambio.valoresCondicion, rs);
    if (rs.State() != ado::adStateOpen) {
        RegistraRechazo(cambio, "No se pudo leer el cambio en la base principal; no se replicó");
        return false;
    }
    long filas = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        if (++filas > 1) break;
        ado::Fields campos = rs.Fields();
        const long cuantos = campos.Count();
        // The run keeps the table's columns while its rows come with the same ones.
        std::shared_ptr<const Disposicion>& conocida = gCorrida->disposiciones[cambio.datos->mayusculas];
        bool misma = conocida && conocida->nombres.size() == static_cast<size_t>(cuantos);
        for (long i = 0; misma && i < cuantos; ++i) misma = campos[i].Name() == conocida->nombres[i];
        if (!misma) {
            std::vector<std::string> nombres;
            for (long i = 0; i < cuantos; ++i) nombres.push_back(campos[i].Name());
            conocida = std::make_shared<const Disposicion>(std::move(nombres));
        }
        origen.disposicion = conocida;
        origen.valores.reserve(static_cast<size_t>(cuantos));
        for (long i = 0; i < cuantos; ++i) origen.valores.push_back(campos[i].Value());
    }
    db.CierraRecordset(rs);
    if (filas > 1) {
        RegistraRechazo(cambio, "Replicación rechazada: la condición selecciona más de una fila del origen");
        return false;
    }
    hay = filas == 1;
    return true;
}

void Replica(const Cambio& cambio, bool clavesConocidas) {
    if (!cambio.datos->identificador) {
        RegistraRechazo(cambio, "Replicación rechazada: nombre de tabla no válido");
        return;
    }
    if (!clavesConocidas) {
        RegistraRechazo(cambio, "Replicación rechazada: un valor de clave sin columna de clave conocida para la tabla");
        return;
    }
    if (cambio.condicion.find_first_not_of(' ') == std::string::npos) {
        RegistraRechazo(cambio, "Replicación rechazada: sin valores de clave ni condición");
        return;
    }
    if (gEnCurso) {
        RegistraRechazo(cambio, "Replicación rechazada: otra replicación está en curso");
        return;
    }
    // A table that the run already knows no target takes: nothing to read
    // or send.
    Corrida& corrida = *gCorrida;
    if (auto puntos = corrida.puntosDeVenta.find(cambio.datos->grupo);
        puntos != corrida.puntosDeVenta.end() && puntos->second.completos.empty() &&
        puntos->second.incompletos.empty()) {
        auto enGrupo = corrida.tablasEnGrupo.find(cambio.datos->mayusculas);
        if (enGrupo != corrida.tablasEnGrupo.end() && !enGrupo->second) return;
    }
    gEnCurso = true;
    struct Fin {
        ~Fin() { gEnCurso = false; }
    } fin;

    // The run's own entries, which stay put while it lasts.
    std::vector<const Objetivo*> objetivos, incompletos;
    vb::ErrorSteps pasos(kRutina, ManejoErroresAsk());
    pasos.run([&] {
        objetivos.clear(), incompletos.clear();
        const Grupo grupo = cambio.datos->grupo;
        auto& leidos = corrida.puntosDeVenta;
        auto puntos = leidos.find(grupo);
        if (puntos == leidos.end()) {
            Corrida::Puntos nuevos;
            nuevos.completos = PuntosDeVenta(cambio, nuevos.incompletos);
            puntos = leidos.emplace(grupo, std::move(nuevos)).first;
        }
        for (const Objetivo& o : puntos->second.completos) objetivos.push_back(&o);
        for (const Objetivo& o : puntos->second.incompletos) incompletos.push_back(&o);
    });
    if (pasos.left()) {
        RegistraRechazo(cambio, "No se leyeron los puntos de venta; el cambio no se replicó", pasos.lastError());
        return;
    }
    pasos.run([&] {
        if (!ServidorGrupoToma(cambio.tabla, *cambio.datos)) return;
        if (!corrida.servidorGrupo) corrida.servidorGrupo = ServidorGrupo();
        objetivos.push_back(&*corrida.servidorGrupo);
    });

    // The source row is read only when some target takes the table.
    FilaOrigen origen;
    if (objetivos.empty() && incompletos.empty()) return;
    if (cambio.Copia()) {
        bool hay = false;
        if (!LeeOrigen(cambio, origen, hay) || !hay) return;
    }
    for (const Objetivo* incompleto : incompletos) {
        const Objetivo& o = *incompleto;
        EstadoDestino& estado = gCorrida->destinos[o.clave];
        Registra(Faltante(o, estado, cambio, origen), o.servidor,
                 "Servidor, base o usuario en blanco en V_TA_TPV para el Punto de ventas " + vb::Trim(o.codigo) + " " +
                     o.descripcion + "; el cambio no se envió",
                 0, o.Nombre());
        MarcaPendiente(o, estado, cambio);
    }

    for (size_t i = 0; i < objetivos.size(); ++i) {
        const Objetivo& o = *objetivos[i];
        auto faltante = [&] { return Faltante(o, gCorrida->destinos[o.clave], cambio, origen); };
        if (pasos.left()) {
            Registra(faltante(), o.servidor, "La replicación se abandonó; el cambio no se envió a la base " + o.base,
                     pasos.lastError(), o.Nombre());
            continue;
        }
        bool servido = false;
        pasos.run([&] {
            Sirve(o, cambio, origen);
            servido = true;
        });
        if (!servido)
            Registra(faltante(), o.servidor,
                     pasos.left() ? "La replicación se abandonó; el cambio no se envió a la base " + o.base
                                  : "Error " + std::to_string(pasos.lastError()) +
                                        "; el cambio pudo no llegar a la base " + o.base,
                     pasos.lastError(), o.Nombre());
    }
}

}  // namespace

namespace replica {

bool EsIdentificador(const std::string& nombre) {
    if (nombre.empty()) return false;
    for (unsigned char c : nombre)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

std::shared_ptr<const DatosTabla> Datos(const std::string& tabla) {
    // The catalogues are fixed, so a name's entry holds for the process. The
    // names come from the program and from notes: only so many are kept.
    constexpr size_t kConocidasMaximo = 512;
    static std::unordered_map<std::string, std::shared_ptr<const DatosTabla>> conocidas;
    if (auto d = conocidas.find(tabla); d != conocidas.end()) return d->second;
    auto datos = std::make_shared<DatosTabla>();
    datos->mayusculas = vb::UCase(tabla);
    datos->claves = CamposClave(tabla);
    datos->columnasNota = ColumnasDeNota(tabla, datos->claves);
    for (const std::string& c : datos->columnasNota)
        datos->columnasNotaTexto += (datos->columnasNotaTexto.empty() ? "" : ",") + c;
    datos->grupo = GrupoDeTabla(tabla);
    datos->identificador = EsIdentificador(tabla);
    if (conocidas.size() < kConocidasMaximo) conocidas.emplace(tabla, datos);
    return datos;
}

bool ServidorGrupoToma(const std::string& tabla, const DatosTabla& datos) {
    Corrida& corrida = *gCorrida;
    const std::string& clave = datos.mayusculas;
    auto enGrupo = corrida.tablasEnGrupo.find(clave);
    if (enGrupo == corrida.tablasEnGrupo.end())
        enGrupo = corrida.tablasEnGrupo.emplace(clave, TablaEnGrupoEmpresas(tabla)).first;
    return enGrupo->second;
}

Cambio ArmaCambio(std::string& NombreTabla, int32_t Operacion, std::array<std::string, 6>&& claves,
                  const std::string& CondicionExtra, bool& clavesConocidas) {
    // Without an "@" there is nothing to remove.
    if (NombreTabla.find('@') != std::string::npos)
        NombreTabla = vb::Replace(NombreTabla, "@ADMIN_", "", 1, -1, vb::Compare::Text);
    Cambio cambio;
    cambio.tabla = NombreTabla;
    cambio.datos = Datos(NombreTabla);
    cambio.operacion = Operacion;
    cambio.claves = std::move(claves);
    cambio.condicionExtra = CondicionExtra;
    clavesConocidas = ArmaCondicion(cambio.datos->claves, cambio.claves, CondicionExtra, cambio.condicion);
    cambio.condicionEnlazada = cambio.condicion;
    return cambio;
}

std::vector<std::string> ReplicaCambio(const Cambio& cambio, bool clavesConocidas) {
    gSinRegistro.clear();
    Replica(cambio, clavesConocidas);
    std::vector<std::string> sinRegistro;
    sinRegistro.swap(gSinRegistro);
    return sinRegistro;
}

NotasDeCorrida* NotasDeLaCorrida() { return gCorrida ? &gCorrida->notas : nullptr; }

}  // namespace replica

CorridaReplicacion::CorridaReplicacion() : propia_(!gCorrida) {
    if (propia_) gCorrida = std::make_unique<Corrida>();
}

CorridaReplicacion::~CorridaReplicacion() {
    if (!propia_) return;
    gCorrida.reset();
    QuitaSaldadas();
}

void ActualizaGEmpresas(std::string& NombreTabla, int32_t Operacion, const std::string& ValorClave1,
                        const std::string& ValorClave2, const std::string& ValorClave3,
                        const std::string& ValorClave4, const std::string& ValorClave5,
                        const std::string& ValorClave6, const std::string& CondicionExtra,
                        const std::string& /*Reservado*/, int32_t /*Bandera*/) {
    CorridaReplicacion corrida;
    bool clavesConocidas = false;
    const Cambio cambio =
        ArmaCambio(NombreTabla, Operacion, {ValorClave1, ValorClave2, ValorClave3, ValorClave4, ValorClave5, ValorClave6},
                   CondicionExtra, clavesConocidas);
    const std::string firma = Firma(cambio);
    const std::vector<std::string> notas = TomaNotas(firma);
    try {
        ReplicaYSalda(cambio, clavesConocidas, notas);
    } catch (const vb::RuntimeError& e) {
        if (!notas.empty() && e.Source() == kRutina) {
            DevuelveNotas(firma, notas);
            throw;
        }
        // Never raised to the caller: reported, and the change logged as not replicated.
        ManejoErrores(e, kRutina);
        GrabaErrorSQL("", suite::App::EXEName(), e.Number(),
                      "La replicación se interrumpió: " + e.Description() + ": " + cambio.Resumen());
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
