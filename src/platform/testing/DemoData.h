#pragma once
// The demo installation as the fixtures see it (the demo library's names).

#include "demo/DemoData.h"
#include "testing/SchemaLoader.h"

namespace testing_support {

using demo_data::BuildDemoDataFolder;
using demo_data::DatabaseFile;
using demo_data::DataSource;
using demo_data::DemoDataSet;
using demo_data::WriteDataSourceMap;
using demo_data::kDataSourceMapName;
using demo_data::kDemoAdminPassword;
using demo_data::kDemoAdminUser;
using demo_data::kDemoGroupDatabase;
using demo_data::kDemoMainDatabase;
using demo_data::kDemoPointOfSaleDatabases;
using demo_data::kDemoRestrictedPassword;
using demo_data::kDemoRestrictedUser;
using demo_data::kDemoRetailDatabase;
using demo_data::kDemoRetailGroupDatabase;
using demo_data::kDemoRetailPointOfSaleDatabases;
using demo_data::kDemoServer;
using demo_data::kDemoStatisticsDatabase;

}  // namespace testing_support
