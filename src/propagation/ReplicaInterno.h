#pragma once
// Pieces of the replication shared by its source files.

#include <string>
#include <vector>

class DB_Dll;

namespace replica {

struct Columna {
    std::string nombre;
    long tipo = 0;  // OLE DB DATA_TYPE
};

// The columns of a table at the database the instance is connected to, in
// the schema's order; empty when the table is not there. Raises.
std::vector<Columna> ColumnasDe(DB_Dll& Conexion, const std::string& Tabla);

}  // namespace replica
