#include "propagation/ModGruposEmp.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string_view>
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

// A table name is a plain identifier: it goes into statements as it stands.
bool EsIdentificador(const std::string& nombre) {
    if (nombre.empty()) return false;
    for (unsigned char c : nombre)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

// What a table's name tells from the fixed catalogues; worked out once per
// name (Datos), since each replicated row asks several times.
struct DatosTabla {
    std::string mayusculas;                  // the name in upper case
    std::array<std::string, 8> claves;       // CamposClave
    std::vector<std::string> columnasNota;   // ColumnasDeNota
    std::string columnasNotaTexto;           // the same joined by ","
    Grupo grupo = Grupo::Ninguno;
    bool identificador = false;
};

std::shared_ptr<const DatosTabla> Datos(const std::string& tabla);

// ---- The change ------------------------------------------------------------

struct Cambio {
    std::string tabla;
    std::shared_ptr<const DatosTabla> datos;  // of `tabla`
    int32_t operacion = 0;
    std::array<std::string, 6> claves;  // the key values as given
    std::string condicionExtra;         // the condition as given
    std::string condicion;              // the WHERE clause that selects the row, "" when none
    // The same clause as sent: a served note's key values are bound to its
    // "?" (the condition of a caller in this process is sent as it stands).
    std::string condicionEnlazada;
    std::vector<vb::Variant> valoresCondicion;

    bool Copia() const { return operacion == kReplicaInsertar || operacion == kReplicaActualizar; }
    // How messages name the change.
    std::string Resumen() const {
        std::string texto = tabla + " (operación " + std::to_string(operacion) + ")";
        std::string claves;
        for (const std::string& v : this->claves)
            if (!v.empty()) claves += (claves.empty() ? "" : ", ") + v;
        if (!claves.empty()) texto += " claves " + claves;
        if (!vb::Trim(condicion).empty()) texto += " " + vb::Trim(condicion);
        return texto;
    }
};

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
    // The table of owed changes was found (or made) in this run.
    bool notasListas = false;
    // The points of sale that take each table group, and those whose
    // connection data is incomplete, read at the group's first change.
    struct Puntos {
        std::vector<Objetivo> completos, incompletos;
    };
    std::map<Grupo, Puntos> puntosDeVenta;
    // The columns of each replicated table as its source rows were read.
    std::map<std::string, std::shared_ptr<const Disposicion>> disposiciones;
    // The statements on the table of notes as sent: the insert of a note,
    // and the removal of so many notes.
    std::string anotacion;
    std::map<size_t, std::string> borrados;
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

enum class Resultado { Hecho, SinTabla, Rechazado, Bloqueado, Perdido };

struct Falla {
    Resultado resultado = Resultado::Hecho;
    std::string sentencia;  // the statement refused, with its literals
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
    f.resultado = EnlacePerdido(db) ? Resultado::Perdido : bloqueada ? Resultado::Bloqueado : Resultado::Rechazado;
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
    if (o.puntoVenta) {
        forms::MsgBox(o.Aviso(), forms::vbOKOnly + forms::vbInformation, kTituloAvisoOperador);
    } else {
        gCartel().CartelCerrar();
        forms::MsgBox(o.Aviso(), forms::vbOKOnly + forms::vbCritical, "Atención");
    }
}

// What the target misses, as a statement of its dialect when its connection
// is known, else of the main database's.
std::string Faltante(const Objetivo& o, const EstadoDestino& estado, const Cambio& cambio,
                     const FilaOrigen& origen) {
    DB_Dll& dialecto = estado.db && estado.db->gCnn.State() == ado::adStateOpen ? *estado.db : gDB();
    return SentenciaFaltante(dialecto, cambio, origen, o.mascara);
}

// A target the change misses (logged, flagged) and that is not tried again
// in this run.
void NoAlcanzado(const Objetivo& o, EstadoDestino& estado, const Cambio& cambio, const FilaOrigen& origen,
                 const std::string& motivo, long nativo = 0) {
    const std::string sentencia = Faltante(o, estado, cambio, origen);
    estado.inaccesible = true;
    estado.db.reset();
    Registra(sentencia, o.servidor, motivo, nativo, o.Nombre());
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
    return ConectaServidorGrupo(servidor, base, usuario, o.password, *estado.db);
}

void Sirve(const Objetivo& o, const Cambio& cambio, const FilaOrigen& origen) {
    EstadoDestino& estado = gCorrida->destinos[o.clave];
    if (estado.inaccesible) {
        NoAlcanzado(o, estado, cambio, origen, o.Aviso() + "; no respondió antes en esta corrida, el cambio no se envió");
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

// Whether the group server takes the table, asked once per run.
bool ServidorGrupoToma(const std::string& tabla, const DatosTabla& datos) {
    Corrida& corrida = *gCorrida;
    const std::string& clave = datos.mayusculas;
    auto enGrupo = corrida.tablasEnGrupo.find(clave);
    if (enGrupo == corrida.tablasEnGrupo.end())
        enGrupo = corrida.tablasEnGrupo.emplace(clave, TablaEnGrupoEmpresas(tabla)).first;
    return enGrupo->second;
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

// ---- Changes owed to the targets -------------------------------------------------
//
// A caller that stores a row notes the change it will replicate in the same
// transaction (AnotaCambio). The note goes once every target has the change
// or an AUX_ERR row names the miss; a run killed in between leaves it, and
// the next run serves it first (ReplicaPendientes).
//
// A note is data, never a statement: the table, the operation, the names of
// the table's key columns in Condicion (joined by ",") and their values in
// Clave1 to Clave6, in the same order. Serving it builds the statements from
// the table and those columns, with the values bound. Notes in the earlier
// form, which kept the caller's condition as text, are logged and dropped.

constexpr const char* kTablaNotas = "AUX_REPLICA";

// The columns that name one row of a table in a note: the catalogue's keys
// (at most six, one per Clave column), and for the price tables that the
// catalogue leaves without keys, the list, its type and the article. Empty
// for a table a note cannot name.
std::vector<std::string> ColumnasDeNota(const std::string& tabla, const std::array<std::string, 8>& campos) {
    if (vb::EqualsNoCase(tabla, "V_MA_PRECIOS_BORRADOR") || vb::EqualsNoCase(tabla, "VT_MA_PRECIOS_ARTICULOS"))
        return {"IDLISTA", "TIPOLISTA", "IDARTICULO"};
    std::vector<std::string> columnas;
    for (size_t i = 0; i < campos.size(); ++i) {
        if (campos[i].empty()) break;
        if (i >= 6 || !EsIdentificador(campos[i])) return {};
        columnas.push_back(campos[i]);
    }
    return columnas;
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

void SaltaBlancos(std::string_view& s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
}

// A literal as the program's literal routines write it: text between quotes
// with its quotes doubled, or a plain number.
bool LeeLiteral(std::string_view& s, std::string& valor) {
    valor.clear();
    if (!s.empty() && s.front() == '\'') {
        for (size_t i = 1; i < s.size(); ++i) {
            if (s[i] != '\'') {
                valor += s[i];
            } else if (i + 1 < s.size() && s[i + 1] == '\'') {
                valor += '\'';
                ++i;
            } else {
                s.remove_prefix(i + 1);
                return true;
            }
        }
        return false;
    }
    size_t i = s.substr(0, 1) == "-" ? 1 : 0;
    const size_t cifras = i;
    bool punto = false;
    for (; i < s.size(); ++i) {
        if (s[i] == '.' && !punto) punto = true;
        else if (!std::isdigit(static_cast<unsigned char>(s[i]))) break;
    }
    if (i == cifras || (punto && i == cifras + 1)) return false;
    valor.assign(s.substr(0, i));
    s.remove_prefix(i);
    return true;
}

std::string_view LeePalabra(std::string_view& s) {
    size_t i = 0;
    while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
    const std::string_view palabra = s.substr(0, i);
    s.remove_prefix(i);
    return palabra;
}

// The column = value pairs of a caller's condition, "[WHERE] column =
// literal [AND column = literal ...]"; false for a condition of any other
// shape. The column names are views of the condition.
bool LeeCondicion(std::string_view s, std::vector<std::pair<std::string_view, std::string>>& pares) {
    SaltaBlancos(s);
    if (s.empty()) return true;
    std::string_view columna = LeePalabra(s);
    if (vb::EqualsNoCase(columna, "WHERE")) {
        SaltaBlancos(s);
        columna = LeePalabra(s);
    }
    for (;;) {
        if (columna.empty() || std::isdigit(static_cast<unsigned char>(columna[0]))) return false;
        SaltaBlancos(s);
        if (s.empty() || s.front() != '=') return false;
        s.remove_prefix(1);
        SaltaBlancos(s);
        std::string valor;
        if (!LeeLiteral(s, valor)) return false;
        pares.emplace_back(columna, std::move(valor));
        SaltaBlancos(s);
        if (s.empty()) return true;
        if (!vb::EqualsNoCase(LeePalabra(s), "AND")) return false;
        SaltaBlancos(s);
        columna = LeePalabra(s);
    }
}

// The values of the table's note columns (in their order) that a caller's
// key literals and condition give; false, with the reason, unless they name
// exactly those columns, each once, as "column = literal".
bool ValoresDeNota(const Cambio& cambio, std::vector<std::string>& valores, std::string& motivo) {
    const std::vector<std::string>& columnas = cambio.datos->columnasNota;
    if (columnas.empty()) {
        motivo = "la tabla no tiene columnas de clave conocidas";
        return false;
    }
    std::vector<std::pair<std::string_view, std::string>> pares;
    if (!LeeCondicion(cambio.condicionExtra, pares)) {
        motivo = "la condición no es una lista de columna = valor unidas por AND";
        return false;
    }
    const auto& campos = cambio.datos->claves;
    for (size_t i = 0; i < cambio.claves.size(); ++i) {
        if (cambio.claves[i].empty()) continue;
        std::string_view literal = cambio.claves[i];
        SaltaBlancos(literal);
        std::string valor;
        if (campos[i].empty() || !LeeLiteral(literal, valor) || (SaltaBlancos(literal), !literal.empty())) {
            motivo = "el valor de clave " + std::to_string(i + 1) + " no es un literal de una columna de clave";
            return false;
        }
        pares.emplace_back(campos[i], std::move(valor));
    }
    valores.assign(columnas.size(), "");
    std::vector<bool> dadas(columnas.size(), false);
    for (auto& [columna, valor] : pares) {
        size_t k = 0;
        while (k < columnas.size() && !vb::EqualsNoCase(columnas[k], columna)) ++k;
        if (k == columnas.size() || dadas[k]) {
            motivo = "la columna " + std::string(columna) +
                     (k == columnas.size() ? " no es clave de la tabla" : " figura dos veces");
            return false;
        }
        valores[k] = std::move(valor);
        dadas[k] = true;
    }
    for (size_t k = 0; k < columnas.size(); ++k)
        if (!dadas[k]) {
            motivo = "falta el valor de la columna de clave " + columnas[k];
            return false;
        }
    return true;
}

// A note as read from the table.
struct NotaLeida {
    std::string nota, tabla, columnas;
    int32_t operacion = 0;
    std::array<std::string, 6> valores;
};

// Why a served note is dropped rather than served.
enum class Descarte {
    Ninguno,
    TablaNoValida,
    OperacionDesconocida,
    TablaNoReplicada,
    OtrasColumnas,
    ValoresDeMas,
    FilaEnPrincipal,
    FilaIlegible
};

const char* TextoDescarte(Descarte d) {
    switch (d) {
        case Descarte::TablaNoValida: return "nombre de tabla no válido";
        case Descarte::OperacionDesconocida: return "operación desconocida";
        case Descarte::TablaNoReplicada: return "la tabla no se replica";
        case Descarte::OtrasColumnas: return "la nota no nombra las columnas de clave de la tabla";
        case Descarte::ValoresDeMas: return "la nota tiene más valores que columnas de clave";
        case Descarte::FilaEnPrincipal: return "la base principal todavía tiene la fila";
        case Descarte::FilaIlegible: return "no se pudo leer la fila en la base principal";
        default: return "";
    }
}

// The change a note owes, with its key values bound to the condition; for a
// note that does not name a replicated table and its key columns, why not
// (and in `detalle` what the reason's text leaves out).
Descarte CambioDeNota(const NotaLeida& n, Cambio& cambio, std::string& detalle) {
    const std::shared_ptr<const DatosTabla> datos = Datos(n.tabla);
    const std::vector<std::string>& columnas = datos->columnasNota;
    const std::string& esperadas = datos->columnasNotaTexto;
    if (!EsIdentificador(n.tabla)) return Descarte::TablaNoValida;
    if (n.operacion != kReplicaInsertar && n.operacion != kReplicaActualizar && n.operacion != kReplicaBorrar)
        return Descarte::OperacionDesconocida;
    if (columnas.empty() || (datos->grupo == Grupo::Ninguno && !ServidorGrupoToma(n.tabla, *datos)))
        return Descarte::TablaNoReplicada;
    if (!vb::EqualsNoCase(n.columnas, esperadas)) {
        detalle = " (" + esperadas + ")";
        return Descarte::OtrasColumnas;
    }
    for (size_t i = columnas.size(); i < n.valores.size(); ++i)
        if (!n.valores[i].empty()) return Descarte::ValoresDeMas;
    cambio = Cambio{};
    cambio.tabla = n.tabla;
    cambio.datos = datos;
    cambio.operacion = n.operacion;
    DB_Dll& db = gDB();
    for (size_t i = 0; i < columnas.size(); ++i) {
        const std::string enlace = (i ? " AND " : " WHERE ") + columnas[i] + " = ";
        cambio.condicion += enlace + db.SQLValue(vb::Variant(n.valores[i]), "'");
        cambio.condicionEnlazada += enlace + "?";
        cambio.valoresCondicion.emplace_back(n.valores[i]);
    }
    return Descarte::Ninguno;
}

// Whether a deletion must not reach the targets: the main database still
// has the row, or it cannot tell.
Descarte FilaEnPrincipal(const Cambio& cambio, std::string& detalle) {
    DB_Dll& db = gDB();
    try {
        ado::Recordset rs;
        rs.Open(db.ORACLE_Dicc("SELECT * FROM " + cambio.tabla + cambio.condicionEnlazada), db.gCnn,
                cambio.valoresCondicion, ado::adOpenForwardOnly, ado::adLockReadOnly);
        const bool hay = !rs.Eof();
        rs.Close();
        return hay ? Descarte::FilaEnPrincipal : Descarte::Ninguno;
    } catch (const vb::RuntimeError& e) {
        detalle = ": " + e.Description();
        return Descarte::FilaIlegible;
    }
}

// The notes this process wrote and has not settled, by change.
std::map<std::string, std::vector<std::string>> gNotasAbiertas;

std::string Firma(const Cambio& cambio) {
    const std::string operacion = std::to_string(cambio.operacion);
    size_t largo = cambio.datos->mayusculas.size() + operacion.size() + cambio.condicionExtra.size() + 8;
    for (const std::string& v : cambio.claves) largo += v.size();
    std::string firma;
    firma.reserve(largo);
    firma.append(cambio.datos->mayusculas).append(1, '\x1f').append(operacion);
    for (const std::string& v : cambio.claves) firma.append(1, '\x1f').append(v);
    return firma.append(1, '\x1f').append(cambio.condicionExtra);
}

std::string NuevaNota() {
    static const std::string proceso = [] {
        std::random_device azar;
        char buf[24];
        std::snprintf(buf, sizeof buf, "%08x%08x", azar(), azar());
        return std::string(buf);
    }();
    static uint64_t contador = 0;
    // "-" and the count in twelve digits at least.
    std::string cuenta = std::to_string(++contador);
    if (cuenta.size() < 12) cuenta.insert(0, 12 - cuenta.size(), '0');
    std::string nota;
    nota.reserve(proceso.size() + 1 + cuenta.size());
    return nota.append(proceso).append(1, '-').append(cuenta);
}

// Makes the table of owed changes when the database lacks it (databases
// older than this program).
void AseguraTablaNotas() {
    if (gCorrida && gCorrida->notasListas) return;
    DB_Dll& db = gDB();
    if (!db.ExisteTablaDB(kTablaNotas)) {
        const bool oracle = ado::IsOracle(db.gCnn);
        auto texto = [&](int largo) { return (oracle ? "VARCHAR2(" : "VARCHAR(") + std::to_string(largo) + ")"; };
        std::string sql = std::string("CREATE TABLE ") + kTablaNotas + " (Nota " + texto(40) +
                          " NOT NULL PRIMARY KEY, Fecha " + (oracle ? "DATE" : "DATETIME") + ", Tabla " + texto(128) +
                          " NOT NULL, Operacion " + (oracle ? "NUMBER(10)" : "INT") + " NOT NULL";
        for (int i = 1; i <= 6; ++i) sql += ", Clave" + std::to_string(i) + " " + texto(255);
        sql += ", Condicion " + texto(4000) + ", PC " + texto(50) + ", Usuario " + texto(50) + ")";
        db.gCnn.Execute(sql, nullptr, ado::adExecuteNoRecords);
    }
    if (gCorrida) gCorrida->notasListas = true;
}

// Notes removed by one statement: within the values a statement may bind on
// every supported engine (SQL Server 2,100, Oracle 1,000 in a list, older
// SQLite builds 999).
constexpr size_t kNotasPorSentencia = 500;

// The statement that removes `cuantas` notes, as sent; a run keeps it, else
// it is made in `propia`.
const std::string& SentenciaBorrado(DB_Dll& db, size_t cuantas, std::string& propia) {
    if (gCorrida)
        if (auto hecha = gCorrida->borrados.find(cuantas); hecha != gCorrida->borrados.end()) return hecha->second;
    std::string sql = std::string("DELETE FROM ") + kTablaNotas + " WHERE Nota IN (";
    for (size_t i = 0; i < cuantas; ++i) sql += i == 0 ? "?" : ", ?";
    propia = db.ORACLE_Dicc(sql + ")");
    if (!gCorrida) return propia;
    return gCorrida->borrados.emplace(cuantas, std::move(propia)).first->second;
}

// Removes the notes, all in one transaction unless the caller's holds the
// statements. A removal that fails is logged and its notes stay: a note that
// stays is served again by the next run, and a copy served again writes
// nothing new.
void BorraNotas(const std::vector<std::string>& notas) {
    if (notas.empty()) return;
    DB_Dll& db = gDB();
    const bool propia = !db.gCnn.InTransaction();
    size_t desde = 0;
    std::vector<vb::Variant> valores;
    try {
        db.gCnn.Errors().Clear();
        if (propia) db.gCnn.BeginTrans();
        for (; desde < notas.size(); desde += kNotasPorSentencia) {
            const size_t hasta = std::min(notas.size(), desde + kNotasPorSentencia);
            valores.clear();
            for (size_t i = desde; i < hasta; ++i) valores.emplace_back(notas[i]);
            std::string propia;
            db.gCnn.Execute(SentenciaBorrado(db, hasta - desde, propia), valores, nullptr, ado::adExecuteNoRecords);
        }
        if (propia) db.gCnn.CommitTrans();
    } catch (const vb::RuntimeError& e) {
        const auto& errores = db.gCnn.Errors();
        const long nativo = errores.Count() > 0 ? errores[0].NativeError() : e.Number();
        const std::string motivo = errores.Count() > 0 ? errores[0].Description() : e.Description();
        if (propia && db.gCnn.InTransaction()) {
            try {
                db.gCnn.RollbackTrans();
            } catch (const vb::RuntimeError&) {
            }
        }
        // The statement refused, when one was.
        std::string sentencia;
        if (desde < notas.size()) {
            sentencia = std::string("DELETE FROM ") + kTablaNotas + " WHERE Nota IN (";
            for (size_t i = 0; i < valores.size(); ++i) sentencia += (i ? ", " : "") + db.SQLValue(valores[i], "'");
            sentencia += ")";
        }
        GrabaErrorSQL(sentencia, suite::App::EXEName(), nativo,
                      "No se quitaron " + std::to_string(propia ? notas.size() : notas.size() - desde) +
                          " notas de replicación ya servidas; se servirán otra vez: " + motivo);
    }
}

// Notes of copies settled in the run and not yet removed: they go with the
// next note's transaction, or when the run ends, which spares a commit per
// replicated change.
std::vector<std::string> gNotasSaldadas;

void SaldaNotas(const Cambio& cambio, const std::vector<std::string>& notas) {
    if (gCorrida && cambio.Copia()) gNotasSaldadas.insert(gNotasSaldadas.end(), notas.begin(), notas.end());
    else BorraNotas(notas);
}

void QuitaSaldadas() {
    std::vector<std::string> notas;
    notas.swap(gNotasSaldadas);
    BorraNotas(notas);
}

// The notes one serve drops. The first ten get a row of AUX_ERR each; one
// row sums up them all, so that a table full of forged or old-form notes
// costs a few rows, not one per note.
class NotasDescartadas {
public:
    static constexpr size_t kConRenglonPropio = 10;

    void Agrega(const NotaLeida& n, Descarte motivo, const std::string& detalle) {
        if (cuantas_++ == 0) primera_ = n.nota;
        ultima_ = n.nota;
        auto cuenta = std::find_if(motivos_.begin(), motivos_.end(), [&](const auto& m) { return m.first == motivo; });
        if (cuenta == motivos_.end()) motivos_.emplace_back(motivo, 1);
        else ++cuenta->second;
        if (cuantas_ > kConRenglonPropio) {
            sinRenglon_.push_back(n.nota);
            return;
        }
        std::string descripcion = "Nota de replicación " + n.nota + " descartada (" + n.tabla + ", operación " +
                                  std::to_string(n.operacion) + "): " + TextoDescarte(motivo) + detalle +
                                  "; no se replicó. Condicion: " + n.columnas + " Claves:";
        for (const std::string& v : n.valores)
            if (!v.empty()) descripcion += " [" + v + "]";
        if (GrabaErrorSQL("", suite::App::EXEName(), 0, descripcion)) gNotasSaldadas.push_back(n.nota);
        else sinRenglon_.push_back(n.nota);
    }

    // Writes the summary. A note goes once its drop is on record: with its
    // own row, or with the summary; the rest are dropped again by the next
    // serve.
    void Cierra() {
        if (cuantas_ == 0) return;
        // The most frequent reasons first: AUX_ERR keeps 250 characters.
        std::stable_sort(motivos_.begin(), motivos_.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        std::string descripcion = std::to_string(cuantas_) + " notas de replicación descartadas, de " + primera_ +
                                  " a " + ultima_ + "; no se replicaron. Motivos:";
        for (size_t i = 0; i < motivos_.size(); ++i)
            descripcion += std::string(i ? ", " : " ") + TextoDescarte(motivos_[i].first) + " (" +
                           std::to_string(motivos_[i].second) + ")";
        if (GrabaErrorSQL("", suite::App::EXEName(), 0, descripcion))
            gNotasSaldadas.insert(gNotasSaldadas.end(), sinRenglon_.begin(), sinRenglon_.end());
    }

private:
    size_t cuantas_ = 0;
    std::vector<std::string> sinRenglon_;
    std::string primera_, ultima_;
    std::vector<std::pair<Descarte, size_t>> motivos_;
};

// Replicates the change; then its notes go, unless a target's miss could
// not be recorded, which is raised naming the change (its notes stay).
void ReplicaYSalda(const Cambio& cambio, bool clavesConocidas, const std::vector<std::string>& notas) {
    gSinRegistro.clear();
    Replica(cambio, clavesConocidas);
    std::vector<std::string> sinRegistro;
    sinRegistro.swap(gSinRegistro);
    if (notas.empty()) return;
    if (sinRegistro.empty()) {
        SaldaNotas(cambio, notas);
        return;
    }
    std::string quienes;
    for (const std::string& q : sinRegistro) quienes += (quienes.empty() ? "" : ", ") + q;
    vb::Raise(vb::err::Unspecified, "No se pudo registrar en AUX_ERR que el cambio " + cambio.Resumen() +
                                        " no llegó a: " + quienes +
                                        ". Queda pendiente y se replicará al comenzar la próxima corrida.",
              kRutina);
}

}  // namespace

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
    std::vector<std::string> notas;
    if (auto abiertas = gNotasAbiertas.find(firma); abiertas != gNotasAbiertas.end()) {
        notas = std::move(abiertas->second);
        gNotasAbiertas.erase(abiertas);
    }
    try {
        ReplicaYSalda(cambio, clavesConocidas, notas);
    } catch (const vb::RuntimeError& e) {
        if (!notas.empty() && e.Source() == kRutina) {
            // Still owed: a repeated call settles the notes.
            auto& abiertas = gNotasAbiertas[firma];
            abiertas.insert(abiertas.end(), notas.begin(), notas.end());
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

void AnotaCambio(const std::string& NombreTabla, int32_t Operacion, const std::string& ValorClave1,
                 const std::string& ValorClave2, const std::string& ValorClave3, const std::string& ValorClave4,
                 const std::string& ValorClave5, const std::string& ValorClave6, const std::string& CondicionExtra) {
    std::string tabla = NombreTabla;
    bool clavesConocidas = false;
    const Cambio cambio =
        ArmaCambio(tabla, Operacion, {ValorClave1, ValorClave2, ValorClave3, ValorClave4, ValorClave5, ValorClave6},
                   CondicionExtra, clavesConocidas);
    std::vector<std::string> claves;
    std::string motivo;
    if (!EsIdentificador(cambio.tabla)) motivo = "nombre de tabla no válido";
    if (!motivo.empty() || !ValoresDeNota(cambio, claves, motivo))
        vb::Raise(vb::err::InvalidProcedureCall,
                  "El cambio " + cambio.Resumen() + " no se puede anotar para replicarlo: " + motivo, "AnotaCambio");
    AseguraTablaNotas();
    QuitaSaldadas();
    const std::string nota = NuevaNota();
    std::vector<vb::Variant> valores;
    valores.reserve(13);
    valores.emplace_back(nota);
    valores.emplace_back(Ahora());
    valores.emplace_back(cambio.tabla);
    valores.emplace_back(cambio.operacion);
    for (size_t i = 0; i < 6; ++i)
        valores.push_back(i < claves.size() ? vb::Variant(std::move(claves[i])) : vb::Variant(vb::Null));
    valores.emplace_back(cambio.datos->columnasNotaTexto);
    valores.emplace_back(suite::gEquipo().NombreEquipo());
    valores.emplace_back(gUsuarioLogeado);
    DB_Dll& db = gDB();
    std::string propia;
    std::string& sql = gCorrida ? gCorrida->anotacion : propia;
    if (sql.empty())
        sql = db.ORACLE_Dicc(std::string("INSERT INTO ") + kTablaNotas +
                             " (Nota, Fecha, Tabla, Operacion, Clave1, Clave2, Clave3, Clave4, Clave5, Clave6, "
                             "Condicion, PC, Usuario) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    db.gCnn.Execute(sql, valores, nullptr, ado::adExecuteNoRecords);
    gNotasAbiertas[Firma(cambio)].push_back(nota);
}

void ReplicaPendientes() {
    CorridaReplicacion corrida;
    AseguraTablaNotas();
    std::vector<NotaLeida> pendientes;
    {
        DB_Dll& db = gDB();
        ado::Recordset rs;
        rs.Open(db.ORACLE_Dicc(std::string("SELECT Nota, Tabla, Operacion, Clave1, Clave2, Clave3, Clave4, Clave5, "
                                           "Clave6, Condicion FROM ") +
                               kTablaNotas + " ORDER BY Fecha, Nota"),
                db.gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        ado::Fields campos = rs.Fields();
        for (; !rs.Eof(); rs.MoveNext()) {
            NotaLeida n;
            n.nota = vb::TextOf(campos[0].Value());
            n.tabla = vb::TextOf(campos[1].Value());
            const vb::Variant operacion = campos[2].Value();
            n.operacion = EsNulo(operacion) ? 0 : operacion.toLong();
            for (size_t i = 0; i < n.valores.size(); ++i) n.valores[i] = vb::TextOf(campos[static_cast<long>(3 + i)].Value());
            n.columnas = vb::TextOf(campos[9].Value());
            pendientes.push_back(std::move(n));
        }
        rs.Close();
    }
    NotasDescartadas descartadas;
    for (const NotaLeida& n : pendientes) {
        Cambio cambio;
        std::string detalle;
        Descarte motivo = CambioDeNota(n, cambio, detalle);
        if (motivo == Descarte::Ninguno && cambio.operacion == kReplicaBorrar) motivo = FilaEnPrincipal(cambio, detalle);
        if (motivo == Descarte::Ninguno) {
            ReplicaYSalda(cambio, true, {n.nota});
            continue;
        }
        // Nothing of it is run. The note goes once its drop is on record.
        descartadas.Agrega(n, motivo, detalle);
    }
    descartadas.Cierra();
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
