// Replays the fuzz corpora and the inputs of crashes once found.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

// Either folder may be absent and then adds nothing; subfolders are not entered, and the order of
// the files is unspecified.
std::vector<fs::path> InputsOf(const std::string& target) {
    std::vector<fs::path> files;
    for (const char* kind : {"corpus", "crashes"}) {
        const fs::path folder = fs::path(VAR_FUZZ_DIR) / kind / target;
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file()) files.push_back(entry.path());
    }
    return files;
}

class FuzzCorpus : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(FuzzCorpus, EveryStoredInputRunsClean) {
    const fuzz::Target target = GetParam();
    const auto files = InputsOf(target.name);
    // With no files the loop below would check nothing and the test would pass, so an empty list
    // counts as a failure.
    EXPECT_FALSE(files.empty()) << "no corpus for " << target.name;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // An exception is reported with the file's path from the trace, and the loop goes on to
        // the remaining inputs.
        EXPECT_NO_THROW(target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }
}

// GoogleTest builds test names from these, so target names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(fuzz::kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
