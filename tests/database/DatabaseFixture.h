#pragma once
// A fresh main database built from schema/ in a temporary folder, reached
// through the data-source map as server "LOCAL", database "OSTRANA", with the
// scripted UI host installed and the program folder in the same temporary
// folder. Each test starts from new DB_Dll instances.
//
// DatabaseTest runs on the embedded SQLite engine; ProviderTest is the same
// fixture run once per provider (the embedded engine and the SQLite ODBC
// driver); the ODBC run is skipped where that provider cannot open.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "database/DB_Dll.h"
#include "forms/ScriptedHost.h"
#include "runtime/Locale.h"
#include "testing/SqliteFile.h"
#include "testing/TempDir.h"
#include "support/Convention.h"

enum class Proveedor { Sqlite, Odbc };

class DatabaseFixture {
public:
    static constexpr const char* kServidor = "LOCAL";
    static constexpr const char* kBase = "OSTRANA";

    explicit DatabaseFixture(Proveedor proveedor = Proveedor::Sqlite);
    ~DatabaseFixture();

    // False when the provider cannot open a connection here (ODBC missing).
    bool ProveedorDisponible() const;
    // Opens the instance on LOCAL/OSTRANA without the administrator test;
    // gEsAdmin is then set as asked.
    void Conecta(DB_Dll& db, bool esAdmin = true);
    // The main database file, for fixture rows and checks.
    testing_support::SqliteFile& Archivo();
    // Writes the data-source map with these sections' text.
    void EscribeMapa(const std::string& texto);
    std::string LeeLog() const;

    testing_support::TempDir dir{"var-dbcore"};
    forms::ScriptedHost host;
    Proveedor proveedor;

private:
    vb::ScopedLocale locale_{test_support::TestConvention()};
    std::unique_ptr<forms::HostScope> scope_;
    std::unique_ptr<testing_support::SqliteFile> archivo_;
};

class DatabaseTest : public ::testing::Test {
protected:
    DatabaseFixture fx;
    forms::ScriptedHost& host = fx.host;
};

class ProviderTest : public ::testing::TestWithParam<Proveedor> {
protected:
    void SetUp() override {
        if (!fx.ProveedorDisponible()) GTEST_SKIP() << "provider not available here";
    }
    DatabaseFixture fx{GetParam()};
    forms::ScriptedHost& host = fx.host;
};

std::string NombreProveedor(const ::testing::TestParamInfo<Proveedor>& info);

#define INSTANTIATE_PROVIDERS(Suite) \
    INSTANTIATE_TEST_SUITE_P(Proveedores, Suite, ::testing::Values(Proveedor::Sqlite, Proveedor::Odbc), NombreProveedor)
