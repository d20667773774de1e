#pragma once
// Pieces of the replication shared by its source files: the replication of a
// change (ModGruposEmp.cpp) and the notes of the changes owed to the targets
// (ModGruposEmpPendientes.cpp). Not part of the module's interface.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "propagation/ModGruposEmp.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"

class DB_Dll;

namespace replica {

struct Columna {
    std::string nombre;
    long tipo = 0;  // OLE DB DATA_TYPE
};

// The columns of a table at the database the instance is connected to, in
// the schema's order; empty when the table is not there. Raises.
std::vector<Columna> ColumnasDe(DB_Dll& Conexion, const std::string& Tabla);

inline constexpr const char* kRutina = "ActualizaGEmpresas";

enum class Grupo { Ninguno, Articulos, Precios, Cuentas, Tablas, Configuracion };

// A table name is a plain identifier: it goes into statements as it stands.
bool EsIdentificador(const std::string& nombre);

inline bool EsNulo(const vb::Variant& v) { return v.isNull() || v.isEmpty(); }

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

// The change of a caller's arguments. "@ADMIN_" (any case) is removed from
// NombreTabla, in the caller's variable too; `clavesConocidas` is false when
// a key value has no key column to go with.
Cambio ArmaCambio(std::string& NombreTabla, int32_t Operacion, std::array<std::string, 6>&& claves,
                  const std::string& CondicionExtra, bool& clavesConocidas);

// Replicates the change to every target that takes it; returns the targets
// whose miss could not be written to AUX_ERR.
std::vector<std::string> ReplicaCambio(const Cambio& cambio, bool clavesConocidas);

// Whether the group server takes the table, asked once per run.
bool ServidorGrupoToma(const std::string& tabla, const DatosTabla& datos);

// ---- Changes owed to the targets -------------------------------------------

// What a run keeps of the table of notes.
struct NotasDeCorrida {
    // The table of owed changes was found (or made) in this run.
    bool listas = false;
    // The statements on the table of notes as sent: the insert of a note,
    // and the removal of so many notes.
    std::string anotacion;
    std::map<size_t, std::string> borrados;
    // The workstation's name the notes carry, asked once per run.
    std::optional<std::string> equipo;
};

// The notes' part of the run alive; nullptr without a run.
NotasDeCorrida* NotasDeLaCorrida();

// The columns that name one row of a table in a note: the catalogue's keys
// (at most six, one per Clave column), and for the price tables that the
// catalogue leaves without keys, the list, its type and the article. Empty
// for a table a note cannot name.
std::vector<std::string> ColumnasDeNota(const std::string& tabla, const std::array<std::string, 8>& campos);

// How this process's open notes know their change.
std::string Firma(const Cambio& cambio);

// The notes this process wrote for the change of `firma` and has not
// settled, taken from the open ones; DevuelveNotas puts back notes still
// owed, so that a repeated call settles them.
std::vector<std::string> TomaNotas(const std::string& firma);
void DevuelveNotas(const std::string& firma, const std::vector<std::string>& notas);

// Replicates the change; then its notes go, unless a target's miss could
// not be recorded, which is raised naming the change (its notes stay).
void ReplicaYSalda(const Cambio& cambio, bool clavesConocidas, const std::vector<std::string>& notas);

// Removes the notes of copies settled in the run and not yet removed.
void QuitaSaldadas();

}  // namespace replica
