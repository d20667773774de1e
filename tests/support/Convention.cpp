// Linked into every test program: each test starts in the run's number
// convention (support/Convention.h), whatever the environment's LANG says.

#include <gtest/gtest.h>

#include "support/Convention.h"

namespace {

class ConventionEnvironment : public ::testing::Environment {
public:
    void SetUp() override { vb::Locale::setCurrent(test_support::TestConvention()); }
};

[[maybe_unused]] ::testing::Environment* const kConvention =
    ::testing::AddGlobalTestEnvironment(new ConventionEnvironment);

}  // namespace
