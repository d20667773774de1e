#pragma once
// The installation's map from the server names of connection strings to the
// engine that serves them. It is a small settings file, found through the
// environment variable VAR_DATASOURCES or DataSources::SetPath():
//
//   ; comment lines start with ";" or "#"; keys and section names ignore case
//   [SERVIDOR1]                  ; a server name as connection strings give it
//   folder=/srv/ostrana/datos    ; SQLite: database X is the file <folder>/X.db
//
//   [CENTRAL\OSTRANA]
//   odbc_driver=ODBC Driver 18 for SQL Server   ; ODBC through this driver ...
//   odbc_dsn=Central                            ; ... or through this DSN
//   odbc_server=10.0.0.5,1433    ; server handed to the driver (default: the section name)
//   odbc_options=Encrypt=no      ; more "key=value" pairs, appended as written
//   dialect=sqlserver            ; SQL the target speaks: sqlserver (default), sqlite, oracle
//   folder=/data                 ; with an ODBC SQLite driver: Database=<folder>/X.db
//
//   [*]                          ; any server not listed
//   odbc_driver=ODBC Driver 18 for SQL Server
//
// A section with odbc_driver or odbc_dsn is served over ODBC; one with only
// folder by the embedded SQLite engine (dialect sqlite). For SQLite targets
// "dateorder=dmy|mdy|ymd" (default dmy, as the servers' language is set)
// tells how 'dd/mm/yyyy' text literals compared with date columns are read.
// Oracle strings name no server: their Data Source is looked up instead.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ado {

struct DataSource {
    std::string name;         // the section
    std::string folder;
    std::string odbcDriver;
    std::string odbcDsn;
    std::string odbcServer;
    std::string odbcOptions;
    std::string dialect;      // "sqlite", "sqlserver" or "oracle"
    std::string dateOrder = "dmy";

    bool IsOdbc() const { return !odbcDriver.empty() || !odbcDsn.empty(); }
};

class DataSources {
public:
    // The file in use: the path set here, else $VAR_DATASOURCES, else "".
    static void SetPath(std::string path);   // "" returns to the variable
    static std::string Path();

    // The entry serving a server name (exact section first, then "[*]");
    // nullopt when the file or the entry is missing. The file is read again
    // whenever it changed (its size, times or inode), so changes apply to
    // the next Open.
    static std::optional<DataSource> Lookup(std::string_view server);

    static std::vector<DataSource> Parse(std::string_view text);
};

}  // namespace ado
