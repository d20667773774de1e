#pragma once
// Fresh SQLite databases built from the schema folder's SQL files.
//
// Layout of the schema folder: <schema>/<folder>/*.sql holds the tables of one
// part of a database, <schema>/demo/<folder>/*.sql its demo rows; files run in
// name order. A database is built from a list of such folders:
//   main suite database: "pos" then "main" (it holds every replicated table)
//   point-of-sale database: "pos"
//   statistics database: "stats"
// Every text column collates with CI_AS, the database layer's comparison
// (ado/Collation.h), which the loader registers before it runs the files.

#include <filesystem>
#include <string>
#include <vector>

namespace demo_data {

enum class DatabaseKind { Main, PointOfSale, Statistics };

std::vector<std::string> SchemaFolders(DatabaseKind kind);

// Creates file afresh (an existing file is replaced) from the folders' schema
// files and, with withDemo, then from their demo files (a folder without demo
// rows is skipped). Throws std::runtime_error naming the SQL file and line
// that failed; no partial database is left behind.
void BuildDatabase(const std::filesystem::path& file, const std::filesystem::path& schemaDir,
                   const std::vector<std::string>& folders, bool withDemo);
void BuildDatabase(const std::filesystem::path& file, const std::filesystem::path& schemaDir,
                   DatabaseKind kind, bool withDemo);

// Runs one SQL file on an existing database, in one transaction (nothing of it
// stays when a statement fails). Throws std::runtime_error naming the line.
void ApplySqlFile(const std::filesystem::path& database, const std::filesystem::path& sqlFile);

// Turns an existing demo database of this kind into a variant of the demo:
// runs <schema>/demo/<variant>/<folder>/*.sql for the kind's folders, in the
// order above, in one transaction. A folder the variant lacks is skipped.
void ApplyDemoVariant(const std::filesystem::path& database, const std::filesystem::path& schemaDir,
                      const std::string& variant, DatabaseKind kind);

}  // namespace demo_data
