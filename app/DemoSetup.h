#pragma once
// The demo installation the program runs on with --demo.

#include <filesystem>
#include <string>

// The command line the demo starts with: it names no user, so start-up opens
// the login dialog before it connects.
inline constexpr const char* kLineaComandoDemo = "@Server=LOCAL;@DbName=OSTRANA;";

// Makes the demo data folder when it or one of its databases is missing --
// databases, data-source map and the installation settings -- and points the
// program at it through VAR_DATA_DIR and VAR_DATASOURCES. The folder is
// <VAR_DATA_DIR>/demo when the variable is set and not empty (the folder it
// names must exist), else <per-user data folder>/demo; either is made for the
// user alone and checked as the per-user folder is (suite::App::OwnFolderIn,
// OwnFolderInUserData), everything judged before anything is made. Returns
// the folder's real path; throws suite::ProgramFolderError when the folder cannot
// be used, std::exception when it cannot be built.
std::filesystem::path PreparaDemo(const std::filesystem::path& ejecutable);
