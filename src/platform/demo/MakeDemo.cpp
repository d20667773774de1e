// var_make_demo FOLDER [--schema DIR]
// Builds the demo databases and their data-source map in FOLDER.

#include "demo/DemoData.h"

#include <exception>
#include <iostream>
#include <string>

// Takes the first argument without a leading dash as the folder, builds the demo there and lists
// each source and the map. Returns 0 on success, 1 when the build throws and 2 for wrong
// arguments.
int main(int argc, char** argv) {
    std::filesystem::path folder;
    std::filesystem::path schema = VAR_DEFAULT_SCHEMA_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--schema" && i + 1 < argc)
            schema = argv[++i];
        else if (folder.empty() && !arg.empty() && arg[0] != '-')
            folder = arg;
        else {
            // An unknown option, a second folder or "--schema" without a directory clears the
            // folder, which leads to the usage text below.
            folder.clear();
            break;
        }
    }
    if (folder.empty()) {
        std::cerr << "usage: var_make_demo FOLDER [--schema DIR]\n";
        return 2;
    }
    try {
        const auto set = demo_data::BuildDemoDataFolder(folder, schema);
        for (const auto& source : set.sources)
            std::cout << source.server << '|' << source.database << " -> " << source.file.string() << '\n';
        std::cout << "map: " << set.dataSourceMap.string() << '\n';
    } catch (const std::exception& e) {
        std::cerr << "var_make_demo: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
