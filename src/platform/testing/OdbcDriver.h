#pragma once
// Registers the SQLite ODBC driver in a private odbcinst.ini, once per
// process, in a folder that goes when the process ends; the driver manager
// finds it through ODBCSYSINI, ODBCINSTINI and ODBCINI.

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "testing/TempDir.h"

namespace testing_support {

inline void RegisterSqliteOdbcDriver() {
    static const TempDir registry{"var-odbc-driver"};
    static bool done = false;
    if (done) return;
    const std::filesystem::path& folder = registry.Path();
    std::ofstream(folder / "odbcinst.ini") << "[SQLite3]\nDescription=SQLite3 ODBC Driver\n"
                                              "Driver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n";
    std::ofstream(folder / "odbc.ini") << "";
    ::setenv("ODBCSYSINI", folder.c_str(), 1);
    ::setenv("ODBCINSTINI", "odbcinst.ini", 1);
    ::setenv("ODBCINI", (folder / "odbc.ini").c_str(), 1);
    done = true;
}

}  // namespace testing_support
