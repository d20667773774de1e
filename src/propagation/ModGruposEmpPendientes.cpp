// The notes of the changes owed to the targets (table AUX_REPLICA): noting a
// change with its row, settling its notes once it is replicated, and serving
// what a killed run left behind.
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

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ado/Recordset.h"
#include "ado/Types.h"
#include "database/DB_Dll.h"
#include "propagation/ModGruposEmp.h"
#include "propagation/ReplicaInterno.h"
#include "runtime/Strings.h"
#include "startup/Clock.h"
#include "startup/Globals.h"
#include "startup/Statements.h"
#include "suite/App.h"
#include "suite/Suite.h"

using namespace replica;

namespace {

constexpr const char* kTablaNotas = "AUX_REPLICA";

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
    NotasDeCorrida* corrida = NotasDeLaCorrida();
    if (corrida && corrida->listas) return;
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
    if (corrida) corrida->listas = true;
}

// Notes removed by one statement: within the values a statement may bind on
// every supported engine (SQL Server 2,100, Oracle 1,000 in a list, older
// SQLite builds 999).
constexpr size_t kNotasPorSentencia = 500;

// The statement that removes `cuantas` notes, as sent; a run keeps it, else
// it is made in `propia`.
const std::string& SentenciaBorrado(DB_Dll& db, size_t cuantas, std::string& propia) {
    NotasDeCorrida* corrida = NotasDeLaCorrida();
    if (corrida)
        if (auto hecha = corrida->borrados.find(cuantas); hecha != corrida->borrados.end()) return hecha->second;
    std::string sql = std::string("DELETE FROM ") + kTablaNotas + " WHERE Nota IN (";
    for (size_t i = 0; i < cuantas; ++i) sql += i == 0 ? "?" : ", ?";
    propia = db.ORACLE_Dicc(sql + ")");
    if (!corrida) return propia;
    return corrida->borrados.emplace(cuantas, std::move(propia)).first->second;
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
// replicated change. They leave this list only once their removal commits.
std::vector<std::string> gNotasSaldadas;

void SaldaNotas(const Cambio& cambio, const std::vector<std::string>& notas) {
    if (NotasDeLaCorrida() && cambio.Copia()) gNotasSaldadas.insert(gNotasSaldadas.end(), notas.begin(), notas.end());
    else BorraNotas(notas);
}

// The notes one serve drops. The first ten get a row of AUX_ERR each; when
// some have none, one more row sums them all up, so that a table full of
// forged or old-form notes costs a few rows, not one per note.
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

    // Writes the summary when some dropped note has no row of its own. A
    // note goes once its drop is on record: with its own row, or with the
    // summary; the rest are dropped again by the next serve.
    void Cierra() {
        if (sinRenglon_.empty()) return;
        if (GrabaErrorSQL("", suite::App::EXEName(), 0, Resumen()))
            gNotasSaldadas.insert(gNotasSaldadas.end(), sinRenglon_.begin(), sinRenglon_.end());
    }

private:
    // AUX_ERR keeps this many characters of a description.
    static constexpr long kLargoDescripcion = 250;
    // A note's id is never shortened below this.
    static constexpr long kLargoMinimoNota = 12;

    // A reason's text cut to `largo` characters (4 or more), the cut marked "...".
    static std::string Recorta(const std::string& texto, long largo) {
        return vb::Len(texto) <= largo ? texto : vb::Left(texto, largo - 3) + "...";
    }

    // A note's id shortened to `largo` characters (5 or more) in its middle,
    // marked "...": its start names the process that wrote it, its end the
    // note's number.
    static std::string Acorta(const std::string& nota, long largo) {
        if (vb::Len(nota) <= largo) return nota;
        const long inicio = (largo - 3) / 2;
        return vb::Left(nota, inicio) + "..." + vb::Right(nota, largo - 3 - inicio);
    }

    // The count and every reason with its count, the most frequent first,
    // then the first and the last note, within what AUX_ERR keeps: where
    // they do not fit whole, the notes' ids are shortened, and then the
    // reasons' texts are cut to one length; every cut is marked.
    std::string Resumen() {
        std::stable_sort(motivos_.begin(), motivos_.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        std::string descripcion =
            std::to_string(cuantas_) + " notas de replicación descartadas; no se replicaron. Motivos:";
        const long largoPrimera = vb::Len(primera_), largoUltima = vb::Len(ultima_);
        // What the notes take at the least ("; de ", " a " and their ids
        // shortened), and what each reason takes besides its text.
        long fijo = vb::Len(descripcion) + 8 + std::min(largoPrimera, kLargoMinimoNota) +
                    std::min(largoUltima, kLargoMinimoNota);
        long tope = 0;
        for (size_t i = 0; i < motivos_.size(); ++i) {
            fijo += (i ? 2 : 1) + 3 + static_cast<long>(std::to_string(motivos_[i].second).size());
            tope = std::max(tope, vb::Len(TextoDescarte(motivos_[i].first)));
        }
        auto largoCon = [&](long t) {
            long largo = fijo;
            for (const auto& m : motivos_) largo += std::min(vb::Len(TextoDescarte(m.first)), t);
            return largo;
        };
        while (tope > 4 && largoCon(tope) > kLargoDescripcion) --tope;
        for (size_t i = 0; i < motivos_.size(); ++i)
            descripcion += std::string(i ? ", " : " ") + Recorta(TextoDescarte(motivos_[i].first), tope) + " (" +
                           std::to_string(motivos_[i].second) + ")";

        const long libre = kLargoDescripcion - vb::Len(descripcion) - 8;
        if (largoPrimera + largoUltima <= libre) return descripcion + "; de " + primera_ + " a " + ultima_;
        // The shorter id whole when it leaves the other its share; neither
        // below the least (past 250 only with counts of eleven digits).
        const long minimoPrimera = std::min(largoPrimera, kLargoMinimoNota);
        const long minimoUltima = std::min(largoUltima, kLargoMinimoNota);
        const long paraPrimera =
            std::max(minimoPrimera, std::min(largoPrimera, std::max(libre / 2, libre - largoUltima)));
        const long paraUltima = std::max(minimoUltima, libre - paraPrimera);
        return descripcion + "; de " + Acorta(primera_, paraPrimera) + " a " + Acorta(ultima_, paraUltima);
    }

    size_t cuantas_ = 0;
    std::vector<std::string> sinRenglon_;
    std::string primera_, ultima_;
    std::vector<std::pair<Descarte, size_t>> motivos_;
};

}  // namespace

namespace replica {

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

std::vector<std::string> TomaNotas(const std::string& firma) {
    std::vector<std::string> notas;
    if (auto abiertas = gNotasAbiertas.find(firma); abiertas != gNotasAbiertas.end()) {
        notas = std::move(abiertas->second);
        gNotasAbiertas.erase(abiertas);
    }
    return notas;
}

void DevuelveNotas(const std::string& firma, const std::vector<std::string>& notas) {
    auto& abiertas = gNotasAbiertas[firma];
    abiertas.insert(abiertas.end(), notas.begin(), notas.end());
}

void QuitaSaldadas() {
    if (gNotasSaldadas.empty()) return;
    std::vector<std::string> notas;
    notas.swap(gNotasSaldadas);
    // Removed in the caller's transaction, they are removed only if it
    // commits: rolled back (a failed row), they wait for the next removal.
    ado::Connection& conexion = gDB().gCnn;
    if (conexion.InTransaction())
        conexion.WhenTransactionEnds([notas](bool confirmada) {
            if (!confirmada) gNotasSaldadas.insert(gNotasSaldadas.end(), notas.begin(), notas.end());
        });
    BorraNotas(notas);
}

void ReplicaYSalda(const Cambio& cambio, bool clavesConocidas, const std::vector<std::string>& notas) {
    const std::vector<std::string> sinRegistro = ReplicaCambio(cambio, clavesConocidas);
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

}  // namespace replica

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
    NotasDeCorrida* corrida = NotasDeLaCorrida();
    if (corrida && !corrida->equipo) corrida->equipo = suite::gEquipo().NombreEquipo();
    valores.emplace_back(corrida ? *corrida->equipo : suite::gEquipo().NombreEquipo());
    valores.emplace_back(gUsuarioLogeado);
    DB_Dll& db = gDB();
    std::string propia;
    std::string& sql = corrida ? corrida->anotacion : propia;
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
