/*
 * Builds a main database file in the fixture's temporary folder, writes a data-source map whose
 * LOCAL section points at that folder, and installs the scripted host with a fixed clock. Tests
 * then connect their own DB_Dll through the map with Conecta, while Archivo opens the same file
 * directly. The shared database state is reset on construction and again on destruction.
 */
#include "DatabaseFixture.h"

#include <fstream>
#include <unistd.h>
#include <cstdlib>
#include <sstream>

#include "ado/Connection.h"
#include "ado/DataSources.h"
#include "ado/FaultInjection.h"
#include "suite/App.h"
#include "testing/OdbcDriver.h"
#include "testing/SchemaLoader.h"
#include "support/DatabaseState.h"

namespace fs = std::filesystem;

DatabaseFixture::DatabaseFixture(Proveedor p) : proveedor(p) {
    test_support::ResetDatabaseState();
    testing_support::BuildDatabase(dir / (std::string(kBase) + ".db"), testing_support::DatabaseKind::Main, false);
    if (proveedor == Proveedor::Sqlite) {
        EscribeMapa(std::string("[") + kServidor + "]\nfolder=" + dir.Path().string() + "\n");
    } else {
        testing_support::RegisterSqliteOdbcDriver();
        EscribeMapa(std::string("[") + kServidor + "]\nodbc_driver=SQLite3\ndialect=sqlite\nfolder=" +
                    dir.Path().string() + "\nodbc_options=LoadExt=" + VAR_SQLITE_CI_MODULE + "\n");
    }
    suite::App::SetPath(dir.Path().string());
    host.FailOnUnexpectedMessage(true);
    host.SetNow(vb::DateTime::fromParts(2025, 12, 15, 6, 41, 9));
    // scope_ is declared after host, so it is destroyed first and the host outlives the scope that
    // refers to it.
    scope_ = std::make_unique<forms::HostScope>(host);
}

DatabaseFixture::~DatabaseFixture() {
    test_support::ResetDatabaseState();
    archivo_.reset();
}

void DatabaseFixture::EscribeMapa(const std::string& texto) {
    const fs::path mapa = dir / "datasources.ini";
    // The unnamed stream closes at the end of this statement, so the whole map is on disk before
    // SetPath names it.
    std::ofstream(mapa) << texto;
    ado::DataSources::SetPath(mapa.string());
}

bool DatabaseFixture::ProveedorDisponible() const {
    try {
        ado::Connection prueba;
        prueba.Open(std::string("PROVIDER=SQLOLEDB;Server=") + kServidor + ";Database =" + kBase + ";");
        prueba.Close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void DatabaseFixture::Conecta(DB_Dll& db, bool esAdmin) {
    db.gServidor = kServidor;
    db.gDBName = kBase;
    db.gUsuario = "sa";
    db.gUserPassWord = "";
    db.OpenServerADODB(false, 3, "", false, true);
    // A failed ASSERT_TRUE returns from this function only: the test is marked failed, but its
    // body goes on with gEsAdmin not set here.
    ASSERT_TRUE(db.gOpenFlag);
    db.gEsAdmin = esAdmin;
}

testing_support::SqliteFile& DatabaseFixture::Archivo() {
    if (!archivo_) archivo_ = std::make_unique<testing_support::SqliteFile>(dir / (std::string(kBase) + ".db"));
    return *archivo_;
}

// A missing log reads as an empty string, just like an empty one.
std::string DatabaseFixture::LeeLog() const {
    std::ifstream in(dir / "TVERR.LOG", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string NombreProveedor(const ::testing::TestParamInfo<Proveedor>& info) {
    return info.param == Proveedor::Sqlite ? "Sqlite" : "Odbc";
}
