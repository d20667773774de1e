#pragma once
// The fixtures build their databases with the demo library's schema loader.

#include "demo/SchemaLoader.h"

namespace testing_support {

using demo_data::ApplySqlFile;
using demo_data::BuildDatabase;
using demo_data::DatabaseKind;
using demo_data::SchemaFolders;
#ifdef VAR_SCHEMA_DIR
// Test targets know the source tree's schema folder.
inline std::filesystem::path TestSchemaDir() { return VAR_SCHEMA_DIR; }
inline void BuildDatabase(const std::filesystem::path& file, DatabaseKind kind, bool withDemo) {
    BuildDatabase(file, TestSchemaDir(), kind, withDemo);
}
#endif

}  // namespace testing_support
