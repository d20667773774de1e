/*
 * Lets the provider tests reach the same database files through the embedded SQLite engine and
 * through an ODBC driver. A TempDatabases object writes the data-source map and makes it current;
 * Create then lays down a file and fills it, and a test opens it with a connection string whose
 * server name picks the engine. The current map is shared by the whole process and cleared by the
 * destructor, so two such objects must not be alive at once.
 */
#pragma once
// A temp folder with a data-source map and small SQLite databases built
// through the layer itself: articles, a price list seen through a joined
// view, both views updatable through INSTEAD OF triggers.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "ado/Connection.h"
#include "ado/DataSources.h"
#include "ado/FaultInjection.h"
#include "ado/Recordset.h"
#include "runtime/Errors.h"
#include "testing/OdbcDriver.h"

namespace adotest {

namespace fs = std::filesystem;

enum class Engine { Sqlite, Odbc };

// SQLite does not enforce the length in VARCHAR(25), so the CHECK clauses do. A view has no
// primary key there either; ado_view_keys names the columns that identify its rows. The update
// trigger of V_MA_ARTICULOS finds the row by the OLD code, so the code itself can change, while
// that of the price view stores just Precio1 and Usuario. COALESCE is needed because an explicit
// NULL in Suspendido would break NOT NULL. Rows go in parents first to satisfy REFERENCES.
inline const char* kSchema = R"sql(
CREATE TABLE TA_RUBROS (
  Codigo CHAR(4) COLLATE CI_AS NOT NULL PRIMARY KEY,
  Descripcion VARCHAR(30) COLLATE CI_AS CHECK (length(Descripcion) <= 30));
CREATE TABLE MA_ARTICULOS (
  IdArticulo VARCHAR(25) COLLATE CI_AS NOT NULL PRIMARY KEY CHECK (length(IdArticulo) <= 25),
  Descripcion VARCHAR(40) COLLATE CI_AS CHECK (length(Descripcion) <= 40),
  IdRubro CHAR(4) COLLATE CI_AS REFERENCES TA_RUBROS(Codigo),
  Costo MONEY, Precio1 MONEY, Markup FLOAT,
  Suspendido BIT NOT NULL DEFAULT 0, Stock INT, Orden SMALLINT,
  FhUltimoCosto DATETIME, Usuario VARCHAR(20) COLLATE CI_AS, Desdetrigger BIT DEFAULT 0);
CREATE TABLE MA_PRECIOS (
  IdLista CHAR(4) COLLATE CI_AS NOT NULL, TipoLista CHAR(1) COLLATE CI_AS NOT NULL,
  IdArticulo VARCHAR(25) COLLATE CI_AS NOT NULL REFERENCES MA_ARTICULOS(IdArticulo),
  Precio1 MONEY, Usuario VARCHAR(20) COLLATE CI_AS,
  PRIMARY KEY (IdLista, TipoLista, IdArticulo));
CREATE TABLE ado_view_keys (view_name TEXT, key_columns TEXT);
INSERT INTO ado_view_keys VALUES ('V_MA_ARTICULOS', 'IdArticulo');
INSERT INTO ado_view_keys VALUES ('VT_MA_PRECIOS_ARTICULOS', 'IdLista, TipoLista, IdArticulo');
CREATE VIEW V_MA_ARTICULOS AS SELECT * FROM MA_ARTICULOS;
CREATE TRIGGER V_MA_ARTICULOS_U INSTEAD OF UPDATE ON V_MA_ARTICULOS BEGIN
  UPDATE MA_ARTICULOS SET IdArticulo = NEW.IdArticulo, Descripcion = NEW.Descripcion, IdRubro = NEW.IdRubro,
    Costo = NEW.Costo, Precio1 = NEW.Precio1, Markup = NEW.Markup, Suspendido = NEW.Suspendido,
    Stock = NEW.Stock, Orden = NEW.Orden, FhUltimoCosto = NEW.FhUltimoCosto, Usuario = NEW.Usuario,
    Desdetrigger = NEW.Desdetrigger
  WHERE IdArticulo = OLD.IdArticulo;
END;
CREATE TRIGGER V_MA_ARTICULOS_I INSTEAD OF INSERT ON V_MA_ARTICULOS BEGIN
  INSERT INTO MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, Costo, Precio1, Markup, Suspendido, Stock, Orden,
    FhUltimoCosto, Usuario, Desdetrigger)
  VALUES (NEW.IdArticulo, NEW.Descripcion, NEW.IdRubro, NEW.Costo, NEW.Precio1, NEW.Markup,
    COALESCE(NEW.Suspendido, 0), NEW.Stock, NEW.Orden, NEW.FhUltimoCosto, NEW.Usuario, NEW.Desdetrigger);
END;
CREATE TRIGGER V_MA_ARTICULOS_D INSTEAD OF DELETE ON V_MA_ARTICULOS BEGIN
  DELETE FROM MA_ARTICULOS WHERE IdArticulo = OLD.IdArticulo;
END;
CREATE VIEW VT_MA_PRECIOS_ARTICULOS AS
  SELECT p.IdLista, p.TipoLista, p.IdArticulo, a.Descripcion, a.Costo, p.Precio1, p.Usuario
  FROM MA_PRECIOS p JOIN MA_ARTICULOS a ON a.IdArticulo = p.IdArticulo;
CREATE TRIGGER VT_MA_PRECIOS_ARTICULOS_U INSTEAD OF UPDATE ON VT_MA_PRECIOS_ARTICULOS BEGIN
  UPDATE MA_PRECIOS SET Precio1 = NEW.Precio1, Usuario = NEW.Usuario
  WHERE IdLista = OLD.IdLista AND TipoLista = OLD.TipoLista AND IdArticulo = OLD.IdArticulo;
END;
INSERT INTO TA_RUBROS VALUES ('   1', 'Almacén');
INSERT INTO TA_RUBROS VALUES ('   2', 'Bebidas');
INSERT INTO MA_ARTICULOS VALUES ('                      A01', 'Yerba 1kg', '   1', 100.5, 150.75, 50, 0, 10, 1,
  '2024-03-01 10:30:00', 'ana', 0);
INSERT INTO MA_ARTICULOS VALUES ('                      A02', 'Agua 2l', '   2', 20, 30, 50, 0, NULL, 2, NULL, 'ana', 0);
INSERT INTO MA_ARTICULOS VALUES ('                      A03', 'Fernet', '   2', 300, 420.1234, 40, 1, 5, 3,
  '2024-01-15 00:00:00', NULL, 0);
INSERT INTO MA_PRECIOS VALUES ('   1', 'V', '                      A01', 160, 'ana');
INSERT INTO MA_PRECIOS VALUES ('   1', 'V', '                      A02', 32, 'ana');
INSERT INTO MA_PRECIOS VALUES ('   2', 'V', '                      A01', 170, 'ana');
)sql";

// Right-aligns a code: "A01" gets 22 blanks in front, and "1" with width 4 gets three. A code as
// long as the width or longer comes back unchanged; without the comparison the unsigned
// subtraction would wrap to a huge count.
inline std::string Pad(const std::string& code, size_t width = 25) {
    return std::string(width > code.size() ? width - code.size() : 0, ' ') + code;
}

class TempDatabases {
public:
    TempDatabases() {
        // The process id separates test programs running at once, the counter separates objects
        // within one of them.
        root_ = fs::temp_directory_path() / ("var_ado_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        // A process that died may have left a folder under an id that is now reused.
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
        testing_support::RegisterSqliteOdbcDriver();
        // The temporary stream closes at the end of the statement, so the map is complete before
        // SetPath names it. The ODBC section loads the module that supplies the collations, which
        // the embedded engine registers itself.
        std::ofstream(root_ / "datasources.ini")
            << "; test map\n[SRV]\nfolder=" << (root_ / "data").string() << "\n"
            << "[srvodbc]\nodbc_driver=SQLite3\ndialect=sqlite\nfolder=" << (root_ / "data").string() << "\n"
            << "odbc_options=LoadExt=" << VAR_SQLITE_CI_MODULE << "\n";
        ado::DataSources::SetPath((root_ / "datasources.ini").string());
    }
    ~TempDatabases() {
        ado::DataSources::SetPath("");
        ado::FaultInjector::DisarmAll();
        // With an error code, remove_all reports a failed deletion without throwing, which a
        // destructor must not do.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // An empty file is an empty SQLite database; the schema is run through the layer.
    void Create(const std::string& name, const std::string& script = kSchema) {
        // Also empties a database of this name that was made earlier.
        std::ofstream(root_ / "data" / (name + ".db"));
        ado::Connection c;
        c.Open(ConnectionString("SRV", name));
        c.Execute("BEGIN TRAN\n" + script + "\nCOMMIT TRAN");
    }

    static std::string ConnectionString(const std::string& server, const std::string& database) {
        return "PROVIDER=SQLOLEDB;Server=" + server + ";Database =" + database + ";UId=sa;Pwd=secret;Connect Timeout=5;";
    }
    // Both servers point at one data folder, so a file written through one engine can be read
    // through the other.
    std::string ConnectionStringFor(Engine engine, const std::string& database = "OSTRANA") const {
        return ConnectionString(engine == Engine::Odbc ? "SRVODBC" : "SRV", database);
    }
    const fs::path& Root() const { return root_; }

private:
    // A static inside an inline function is one object for the whole program, so test files that
    // include this header do not repeat a number.
    static int& counter() {
        static int n = 0;
        return n;
    }
    fs::path root_;
};

// The number a call raised; 0 when it raised nothing.
template <class F>
long ErrorNumberOf(F&& f) {
    // Only vb::RuntimeError becomes a number; an exception of another type passes through to the
    // test.
    try {
        f();
    } catch (const vb::RuntimeError& e) {
        return e.Number();
    }
    return 0;
}

}  // namespace adotest
