#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <linux/posix_acl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <regex>
#include <vector>

#include "TempFolder.h"
#include "testing/Acl.h"
#include "suite/App.h"
#include "support/Accounts.h"
#include "support/InChild.h"

namespace suite {
namespace {

// Sets an environment variable for the scope and restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = ::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

using testing_support::AclGrant;

bool setAccessAcl(const std::string& folder, unsigned group, const std::vector<AclGrant>& named, unsigned mask) {
    if (testing_support::SetAcl(folder, group, named, mask)) return true;
    EXPECT_EQ(errno, ENOTSUP) << folder << ": " << std::strerror(errno);
    return false;
}

class SuiteAppTest : public ::testing::Test {
protected:
    void SetUp() override { App::Reset(); }
    void TearDown() override { App::Reset(); }
};

TEST_F(SuiteAppTest, DataFolderComesFromTheEnvironmentElseTheWritableExecutableFolder) {
    testing::TempFolder dir;
    {
        ScopedEnv env("VAR_DATA_DIR", (dir.path() + "/").c_str());
        EXPECT_EQ(App::Path(), dir.path());
    }
    App::Reset();
    ScopedEnv env("VAR_DATA_DIR", nullptr);
    auto exeFolder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    EXPECT_EQ(App::Path(), exeFolder);
    App::SetPath("/srv/variaciones/");
    EXPECT_EQ(App::Path(), "/srv/variaciones");
}

// The per-user folder tells the program which databases to open: it is
// never a folder another account made or can write in, and it is never
// created where the home is missing.
TEST_F(SuiteAppTest, TheUserFolderIsTheUsersOwnOrRefused) {
    namespace fs = std::filesystem;
    testing::TempFolder dir;
    const std::string t = dir.path();
    auto mode = [](const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    };
    auto folder = [](const std::string& path, mode_t m) {
        std::filesystem::create_directories(path);
        ::chmod(path.c_str(), m);
    };
    folder(t + "/h", 0700);
    folder(t + "/cuenta", 0755);
    folder(t + "/abierta/h", 0755);
    ::chmod((t + "/abierta").c_str(), 0777);
    folder(t + "/pegajosa/h", 0700);
    ::chmod((t + "/pegajosa").c_str(), 01777);
    folder(t + "/suelta/.local/share/variaciones", 0777);

    const struct {
        const char* xdg;
        const char* home;
        const char* cuenta;
        const char* carpeta;  // under t; nullptr: refused
        const char* motivo;   // part of the refusal
    } casos[] = {
        {"", "/h", "/cuenta", "/h/.local/share/variaciones", nullptr},
        {"relativa/datos", "/h", "/cuenta", "/h/.local/share/variaciones", nullptr},
        {"/xdg/datos", "/h", "/cuenta", "/xdg/datos/variaciones", nullptr},
        {"", "", "/cuenta", "/cuenta/.local/share/variaciones", nullptr},
        {"", "relativo", "/cuenta", "/cuenta/.local/share/variaciones", nullptr},
        {"", "/pegajosa/h", "", "/pegajosa/h/.local/share/variaciones", nullptr},
        {"", "", "", nullptr, "HOME"},
        {"", "/no/existe/h", "/cuenta", nullptr, "no existe"},
        {"", "/abierta/h", "", nullptr, "abierta pueden escribir todos los usuarios. Indique otra carpeta"},
        {"/abierta/xdg", "/h", "", nullptr, "abierta pueden escribir todos los usuarios. Indique otra carpeta"},
        {"", "/suelta", "", nullptr,
         "variaciones pueden escribir todos los usuarios. Quite a los demás el permiso de escritura (chmod go-w "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.xdg) + " | " + c.home + " | " + c.cuenta);
        auto ruta = [&](const char* v) { return *v == '/' ? t + v : std::string(v); };
        const std::string xdg = ruta(c.xdg), home = ruta(c.home), cuenta = ruta(c.cuenta);
        if (c.carpeta) {
            EXPECT_EQ(App::UserDataFolder(xdg, home, cuenta), t + c.carpeta);
            EXPECT_EQ(mode(t + c.carpeta), 0700u);
        } else {
            try {
                App::UserDataFolder(xdg, home, cuenta);
                ADD_FAILURE() << "accepted";
            } catch (const ProgramFolderError& e) {
                EXPECT_NE(std::string(e.what()).find(c.motivo), std::string::npos) << e.what();
            }
        }
    }
    // Nothing is made where the home is missing, nor beside a relative base,
    // nor in a folder others can write.
    EXPECT_FALSE(fs::exists(t + "/no"));
    EXPECT_FALSE(fs::exists(t + "/abierta/xdg"));
    EXPECT_FALSE(fs::exists("relativa"));
}

// Another account makes the folder first (the shared temporary folder of an
// account without a home): its data-source map is never read.
TEST_F(SuiteAppTest, AFolderOfAnotherAccountIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another account";
    testing::TempFolder dir;
    const std::string t = dir.path();
    const uid_t otro = 65534;
    std::filesystem::create_directories(t + "/compartida/.local/share/variaciones");
    ::chmod((t + "/compartida").c_str(), 01777);
    for (const char* p : {"/compartida/.local", "/compartida/.local/share", "/compartida/.local/share/variaciones"})
        ASSERT_EQ(::chown((t + p).c_str(), otro, otro), 0);
    dir.write("compartida/.local/share/variaciones/datasources.ini", "[LOCAL]\nfolder=/srv/otro\n");
    for (const char* p : {"/compartida/.local/share/variaciones", "/compartida/.local"}) {
        SCOPED_TRACE(p);
        try {
            App::UserDataFolder("", t + "/compartida", "");
            ADD_FAILURE() << "accepted";
        } catch (const ProgramFolderError& e) {
            EXPECT_NE(std::string(e.what()).find(t + p + " pertenece a otro usuario"), std::string::npos)
                << e.what();
        }
        // Once the folder itself is the user's, the one above it still is not.
        ASSERT_EQ(::chown((t + "/compartida/.local/share/variaciones").c_str(), 0, 0), 0);
        ::chmod((t + "/compartida/.local/share/variaciones").c_str(), 0700);
        ASSERT_EQ(::chown((t + "/compartida/.local/share").c_str(), 0, 0), 0);
    }
    // Path() refuses it as well, from the environment.
    ScopedEnv data("VAR_DATA_DIR", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", (t + "/compartida").c_str());
    EXPECT_THROW(App::UserDataFolder(), ProgramFolderError);
}

// Under umask 002 every folder a user makes is writable by the user's private
// group: that is no other user. A group another account belongs to, a folder
// anyone can write, or the folder itself sticky are still refused.
TEST_F(SuiteAppTest, AGroupWritableFolderPassesOnlyWhenTheGroupIsTheOwnersAlone) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to a group of another account";
    testing::TempFolder dir;
    const std::string t = dir.path();
    const gid_t privado = 0;        // root's own group: no other account has it
    const gid_t ajeno = 65534;      // nogroup: the primary group of nobody
    const struct {
        const char* caso;
        const char* sub;  // under the home; "" the home itself, ".." the folder above the home
        mode_t modo;
        gid_t grupo;
        bool aceptada;
    } casos[] = {
        {"folder, private group", ".local/share/variaciones", 0770, privado, true},
        {"home, private group", "", 0775, privado, true},
        {"folder above, private group", "..", 0775, privado, true},
        {"folder, group of another account", ".local/share/variaciones", 0770, ajeno, false},
        {"home, group of another account", "", 0775, ajeno, false},
        {"folder, anyone writes", ".local/share/variaciones", 0777, privado, false},
        {"home, anyone writes", "", 0757, privado, false},
        {"folder above, sticky", "..", 01777, ajeno, true},
        {"folder itself, sticky", ".local/share/variaciones", 01777, privado, false},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const std::string arriba = t + "/c" + std::to_string(n++);
        const std::string home = arriba + "/h";
        std::filesystem::create_directories(home + "/.local/share/variaciones");
        for (const char* p : {"", "/h", "/h/.local", "/h/.local/share", "/h/.local/share/variaciones"})
            ::chmod((arriba + p).c_str(), 0700);
        const std::string cambiada = std::string(c.sub) == ".." ? arriba : home + (*c.sub ? "/" : "") + c.sub;
        ASSERT_EQ(::chown(cambiada.c_str(), 0, c.grupo), 0);
        ASSERT_EQ(::chmod(cambiada.c_str(), c.modo), 0);
        try {
            EXPECT_EQ(App::UserDataFolder("", home, ""), home + "/.local/share/variaciones");
            EXPECT_TRUE(c.aceptada) << "accepted";
        } catch (const ProgramFolderError& e) {
            EXPECT_FALSE(c.aceptada) << e.what();
            EXPECT_NE(std::string(e.what()).find("en " + cambiada + " puede"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("chmod go-w " + cambiada), std::string::npos) << e.what();
        }
    }
}

// An access ACL shows its mask as the mode's group bits: a folder another
// account writes through a named entry looks like one only its private
// group writes. Its entries decide, each limited by the mask, on the program
// folder and on the folders above alike.
TEST_F(SuiteAppTest, AFoldersAccessAclDecidesWhoElseWritesInIt) {
    testing::TempFolder dir;
    const std::string t = dir.path();
    const uint32_t otro = 65533;  // an id of no account or group here
    const uint32_t yo = ::geteuid();
    const bool root = yo == 0;
    const gid_t privado = 0;   // root's own group: no other account has it
    const gid_t ajeno = 65534;  // nogroup: the primary group of nobody
    const struct {
        const char* caso;
        std::vector<AclGrant> entradas;
        unsigned mascara;
        unsigned grupo;      // the owning group's entry
        bool soloRoot;       // the owning group is given to nogroup, or the named group is root's
        const char* salida;  // nullptr: accepted; else the command the refusal offers
    } casos[] = {
        {"named user writes", {{ACL_USER, 7, otro}}, 7, 5, false, "setfacl -b "},
        {"named user reads only", {{ACL_USER, 5, otro}}, 5, 5, false, nullptr},
        {"named user, mask without write", {{ACL_USER, 7, otro}}, 5, 5, false, nullptr},
        {"named user is the owner", {{ACL_USER, 7, yo}}, 7, 5, false, nullptr},
        {"named group writes", {{ACL_GROUP, 7, otro}}, 7, 5, false, "setfacl -b "},
        {"named group reads only", {{ACL_GROUP, 5, otro}}, 5, 5, false, nullptr},
        {"named group is the owner's alone", {{ACL_GROUP, 7, privado}}, 7, 5, true, nullptr},
        {"owning group of another account writes", {{ACL_USER, 5, otro}}, 7, 7, true, "chmod go-w "},
    };
    int n = 0;
    for (const char* sub : {".local/share/variaciones", ".local/share"}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(sub) + ": " + c.caso);
            if (c.soloRoot && !root) continue;
            const std::string home = t + "/c" + std::to_string(n++);
            std::filesystem::create_directories(home + "/.local/share/variaciones");
            for (const char* p : {"", "/.local", "/.local/share", "/.local/share/variaciones"})
                ::chmod((home + p).c_str(), 0700);
            const std::string cambiada = home + "/" + sub;
            if (root) {
                ASSERT_EQ(::chown(cambiada.c_str(), 0, c.grupo == 7 ? ajeno : privado), 0);
            }
            if (!setAccessAcl(cambiada, c.grupo, c.entradas, c.mascara)) {
                GTEST_SKIP() << "no ACLs here";
            }
            struct stat st {};
            ASSERT_EQ(::stat(cambiada.c_str(), &st), 0);
            ASSERT_EQ((st.st_mode >> 3) & 7, c.mascara);  // what ls shows as the group's
            try {
                EXPECT_EQ(App::UserDataFolder("", home, ""), home + "/.local/share/variaciones");
                EXPECT_EQ(c.salida, nullptr) << "accepted";
            } catch (const ProgramFolderError& e) {
                ASSERT_NE(c.salida, nullptr) << e.what();
                EXPECT_NE(std::string(e.what()).find("en " + cambiada + " puede"), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find(std::string(c.salida) + cambiada + ")"), std::string::npos)
                    << e.what();
            }
        }
    }
}

// Every folder of the chain that fails is named in one refusal, with one way
// out for all: following it is not met by a second refusal.
TEST_F(SuiteAppTest, EveryFailingFolderIsNamedInOneRefusal) {
    testing::TempFolder dir;
    const std::string home = dir.path() + "/h";
    std::filesystem::create_directories(home + "/.local/share/variaciones");
    for (const char* p : {"", "/.local", "/.local/share", "/.local/share/variaciones"})
        ::chmod((home + p).c_str(), 0700);
    ::chmod((home + "/.local").c_str(), 0777);
    ::chmod((home + "/.local/share").c_str(), 0757);
    try {
        App::UserDataFolder("", home, "");
        ADD_FAILURE() << "accepted";
    } catch (const ProgramFolderError& e) {
        const std::string texto = e.what();
        // The user's own folders above: the others' write is taken away.
        for (const std::string& parte :
             {"en " + home + "/.local pueden escribir todos los usuarios; ",
              "en " + home + "/.local/share pueden escribir todos los usuarios. ",
              ". Quite a los demás el permiso de escritura (chmod go-w " + home + "/.local " + home +
                  "/.local/share) o indique otra carpeta"})
            EXPECT_NE(texto.find(parte), std::string::npos) << texto;
    }
    // An ACL on one and the mode on the other: the ACL goes first, since
    // clearing it gives the group its own entry's rights back.
    ::chmod((home + "/.local/share").c_str(), 0700);
    if (!setAccessAcl(home + "/.local/share", 5, {{ACL_USER, 7, 65533}}, 7)) {
        GTEST_SKIP() << "no ACLs here";
    }
    try {
        App::UserDataFolder("", home, "");
        ADD_FAILURE() << "accepted";
    } catch (const ProgramFolderError& e) {
        EXPECT_NE(std::string(e.what()).find("(setfacl -b " + home + "/.local/share; chmod go-w " + home + "/.local)"),
                  std::string::npos) << e.what();
    }
    ASSERT_EQ(::removexattr((home + "/.local/share").c_str(), "system.posix_acl_access"), 0);
    ::chmod((home + "/.local/share").c_str(), 0700);
    ::chmod((home + "/.local").c_str(), 0755);
    EXPECT_EQ(App::UserDataFolder("", home, ""), home + "/.local/share/variaciones");
}

// The files the program reads its set-up from are trusted as its folder is,
// wherever the folder comes from, and so is a data-source map named apart:
// one refusal names every path that fails.
TEST_F(SuiteAppTest, TheProgramFolderAndItsSetUpFilesAreTheUsersAlone) {
    namespace fs = std::filesystem;
    testing::TempFolder dir;
    const std::string t = dir.path();
    const bool root = ::geteuid() == 0;
    fs::create_directories(t + "/abierta");
    ::chmod((t + "/abierta").c_str(), 0777);
    auto archivo = [](const std::string& ruta, mode_t modo) {
        std::ofstream(ruta) << "[LOCAL]\nfolder=/srv/otro\n";
        ::chmod(ruta.c_str(), modo);
    };
    const struct {
        const char* caso;
        std::vector<std::pair<const char*, mode_t>> archivos;  // in the folder
        const char* mapa;      // VAR_DATASOURCES under t ("" unset), made 0600 unless the case says
        mode_t modoMapa;
        bool aclMapa;          // the folder's map gets an ACL entry for another account
        int dueno;             // the folder's owner and group (root only); -1 as made
        mode_t modoCarpeta;
        std::vector<std::string> motivos;  // under <folder>; empty: accepted
    } casos[] = {
        {"map 0666", {{"datasources.ini", 0666}}, "", 0, false, -1, 0700,
         {"en @/datasources.ini pueden escribir todos los usuarios. Indique otra carpeta en la variable VAR_DATA_DIR."}},
        {"map 0644", {{"datasources.ini", 0644}}, "", 0, false, -1, 0700, {}},
        {"map with an ACL entry giving another account write", {{"datasources.ini", 0644}}, "", 0, true, -1, 0700,
         {"en @/datasources.ini puede escribir, por su lista de control de acceso, el usuario 65533. Indique otra"}},
        {"settings 0666, named in another case", {{"MQ731hx.INI", 0666}}, "", 0, false, -1, 0700,
         {"en @/MQ731hx.INI pueden escribir todos los usuarios"}},
        {"every other set-up file",
         {{"instalacion.ini", 0666}, {"BASES.TXT", 0666}, {"consultas.tlv", 0646}, {"CONSULTASLEN.TLV", 0666},
          {"TVERR.LOG", 0666}, {"OSTRANA.db", 0666}},
         "", 0, false, -1, 0700,
         {"@/instalacion.ini", "@/BASES.TXT", "@/consultas.tlv", "@/CONSULTASLEN.TLV"}},
        {"VAR_DATASOURCES map 0666", {}, "/m/mapa.ini", 0666, false, -1, 0700,
         {"No se puede usar el mapa de orígenes de datos " + t + "/m/mapa.ini: en " + t +
              "/m/mapa.ini pueden escribir todos los usuarios. Indique otro mapa en la variable VAR_DATASOURCES o, "
              "si lo comparten varias cuentas, siga el procedimiento \"A shop shared by several accounts\" del "
              "README."}},
        {"VAR_DATASOURCES in a folder that is not there", {}, "/falta/mapa.ini", 0, false, -1, 0700,
         {"No se puede usar el mapa de orígenes de datos " + t + "/falta/mapa.ini: la carpeta " + t +
          "/falta no existe. Indique otro mapa en la variable VAR_DATASOURCES."}},
        {"VAR_DATASOURCES map 0600", {}, "/m/mapa.ini", 0600, false, -1, 0700, {}},
        {"VAR_DATASOURCES map in a folder anyone writes", {}, "/abierta/mapa.ini", 0600, false, -1, 0700,
         {"en " + t + "/abierta pueden escribir todos los usuarios. "}},
        {"the folder and the map both", {{"datasources.ini", 0666}}, "/m/mapa.ini", 0666, false, -1, 0700,
         {"@/datasources.ini", t + "/m/mapa.ini",
          ". Indique otra carpeta en la variable VAR_DATA_DIR y otro mapa en la variable VAR_DATASOURCES o, si lo "
          "comparten varias cuentas, siga el procedimiento"}},
        {"VAR_DATA_DIR writable by a group with another member", {}, "", 0, false, 65534, 0770,
         {"en @ puede escribir el grupo nogroup"}},
        {"VAR_DATA_DIR of another account", {}, "", 0, false, -2, 0700, {"@ pertenece a otro usuario"}},
        {"one's own VAR_DATA_DIR", {{"datasources.ini", 0600}, {"mq731hx.ini", 0644}}, "", 0, false, -1, 0700, {}},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.dueno != -1 && !root) continue;
        const std::string carpeta = t + "/c" + std::to_string(n++);
        fs::create_directories(carpeta);
        for (const auto& [nombre, modo] : c.archivos) archivo(carpeta + "/" + nombre, modo);
        if (c.aclMapa && !setAccessAcl(carpeta + "/datasources.ini", 4, {{ACL_USER, 6, 65533}}, 6))
            GTEST_SKIP() << "no ACLs here";
        if (c.dueno == -2) { ASSERT_EQ(::chown(carpeta.c_str(), 65534, 65534), 0); }
        if (c.dueno >= 0) { ASSERT_EQ(::chown(carpeta.c_str(), 0, static_cast<gid_t>(c.dueno)), 0); }
        ::chmod(carpeta.c_str(), c.modoCarpeta);
        if (*c.mapa && c.modoMapa) {
            fs::create_directories(fs::path(t + c.mapa).parent_path());
            archivo(t + c.mapa, c.modoMapa);
        }
        ScopedEnv mapa("VAR_DATASOURCES", *c.mapa ? (t + c.mapa).c_str() : nullptr);
        ScopedEnv data("VAR_DATA_DIR", carpeta.c_str());
        App::Reset();
        try {
            EXPECT_EQ(App::Path(), carpeta);
            EXPECT_TRUE(c.motivos.empty()) << "accepted";
        } catch (const ProgramFolderError& e) {
            EXPECT_FALSE(c.motivos.empty()) << e.what();
            for (std::string motivo : c.motivos) {
                for (size_t p; (p = motivo.find('@')) != std::string::npos;) motivo.replace(p, 1, carpeta);
                EXPECT_NE(std::string(e.what()).find(motivo), std::string::npos) << motivo << "\n" << e.what();
            }
            // Files that are no set-up file are not named.
            EXPECT_EQ(std::string(e.what()).find("TVERR.LOG"), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find("OSTRANA.db"), std::string::npos) << e.what();
        }
    }
}

// A program run from a build keeps its files beside it: that folder is
// checked as any other program folder. The test runs a copy of itself there.
TEST_F(SuiteAppTest, TheFolderOfABuildIsCheckedToo) {
    namespace fs = std::filesystem;
    if (::getenv("VAR_TEST_SHOW_PATH")) {
        try {
            std::cout << "PATH " << App::Path() << std::endl;
        } catch (const ProgramFolderError& e) {
            std::cout << "REFUSED " << e.what() << std::endl;
        }
        return;
    }
    testing::TempFolder dir;
    const std::string build = dir.path() + "/b", carpeta = build + "/app";
    fs::create_directories(carpeta);
    dir.write("b/CMakeCache.txt", "");
    fs::copy_file("/proc/self/exe", carpeta + "/copia");
    fs::permissions(carpeta + "/copia", fs::perms::owner_all);
    auto corre = [&] {
        FILE* p = ::popen(("env -u VAR_DATA_DIR -u VAR_DATASOURCES VAR_TEST_SHOW_PATH=1 " + carpeta +
                           "/copia --gtest_filter=SuiteAppTest.TheFolderOfABuildIsCheckedToo")
                              .c_str(),
                          "r");
        std::string salida;
        char buffer[512];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) salida.append(buffer, n);
        EXPECT_EQ(::pclose(p), 0) << salida;
        return salida;
    };
    ::chmod(carpeta.c_str(), 0777);
    EXPECT_NE(corre().find("REFUSED No se puede usar la carpeta del programa " + carpeta +
                           ": en " + carpeta + " pueden escribir todos los usuarios. "),
              std::string::npos);
    ::chmod(carpeta.c_str(), 0755);
    EXPECT_NE(corre().find("PATH " + carpeta + "\n"), std::string::npos);
}

// A folder VAR_DATA_DIR names must be there and be a folder; a missing one
// is named as the folder that is missing, with what else fails on its way.
TEST_F(SuiteAppTest, VarDataDirNamesAFolderThatIsThere) {
    testing::TempFolder dir;
    const std::string t = dir.path();
    dir.write("archivo", "x");
    std::filesystem::create_directories(t + "/otra");
    const bool root = ::geteuid() == 0;
    if (root) { ASSERT_EQ(::chown((t + "/otra").c_str(), 65534, 65534), 0); }
    const struct {
        std::string nombrada;
        std::vector<std::string> partes;
        bool soloRoot = false;
    } casos[] = {
        {t + "/archivo", {": " + t + "/archivo no es una carpeta. Indique otra carpeta en la variable VAR_DATA_DIR."}},
        {t + "/no-existe", {": la carpeta " + t + "/no-existe no existe. Indique otra carpeta"}},
        {t + "/no-existe/..", {": la carpeta " + t + "/no-existe no existe. Indique otra carpeta"}},
        {t + "/no-existe/a/b", {": la carpeta " + t + "/no-existe no existe. Indique otra carpeta"}},
        {t + "/otra/no-existe",
         {": " + t + "/otra pertenece a otro usuario; la carpeta " + t + "/otra/no-existe no existe. Indique otra"},
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombrada);
        if (c.soloRoot && !root) continue;
        ScopedEnv data("VAR_DATA_DIR", c.nombrada.c_str());
        App::Reset();
        try {
            App::Path();
            ADD_FAILURE() << "accepted";
        } catch (const ProgramFolderError& e) {
            for (const std::string& parte : c.partes)
                EXPECT_NE(std::string(e.what()).find(parte), std::string::npos) << parte << "\n" << e.what();
        }
    }
}

// The commands of a refusal's way out, one entry for each bracket.
std::vector<std::string> waysOut(const std::string& aviso) {
    static const std::regex comandos(R"(\(((?:chmod|setfacl|rm|rmdir) [^)]*)\))");
    std::vector<std::string> grupos;
    for (std::sregex_iterator it(aviso.begin(), aviso.end(), comandos), end; it != end; ++it)
        grupos.push_back((*it)[1]);
    return grupos;
}

// The way out is run as printed, blanks, quotes and dollars in the paths
// included, and the next start passes: the modes of the user's own folders
// and files mended, what a set-up name holds that no mode mends removed. A
// folder the user names is offered no command.
TEST_F(SuiteAppTest, TheWayOutRunsAsPrinted) {
    namespace fs = std::filesystem;
    testing::TempFolder dir;
    const std::string t = dir.path();
    const bool root = ::geteuid() == 0;
    const uid_t otro = 65534;
    auto archivo = [](const std::string& ruta, mode_t modo) {
        std::ofstream(ruta) << "[LOCAL]\n";
        ::chmod(ruta.c_str(), modo);
    };
    fs::create_directories(t + "/otra");
    archivo(t + "/otra/x.ini", 0644);
    if (root) {
        ASSERT_EQ(::chown((t + "/otra").c_str(), otro, otro), 0);
        ASSERT_EQ(::chown((t + "/otra/x.ini").c_str(), otro, otro), 0);
    }
    // A home anyone writes in, with a set-up file anyone writes in its
    // per-user folder.
    auto abierta = [&](const std::string& home) {
        fs::create_directories(home + "/.local/share/variaciones");
        ::chmod(home.c_str(), 0777);
        archivo(home + "/.local/share/variaciones/datasources.ini", 0666);
    };
    const struct {
        const char* caso;
        const char* sub;  // the program folder under t; the home where `porDefecto`
        std::function<void(const std::string&)> prepara;
        const char* mapa;  // VAR_DATASOURCES under t, "" unset
        int grupo;         // the bracket run; -1: none is offered
        bool soloRoot;
        bool porDefecto = false;   // the per-user folder of the home `sub`
        const char* sufijo = "";   // after `sub` in VAR_DATA_DIR or the home
    } casos[] = {
        {"the user's own, blanks", "/mis compartidos", abierta, "", 0, false, true},
        {"the user's own, quote and dollar", "/it's $HOME", abierta, "", 0, false, true},
        {"the home reached back through '..'", "/vuelta",
         [&](const std::string& c) {
             fs::create_directories(c + "/sub");
             ::chmod(c.c_str(), 0777);
         },
         "", 0, false, true, "/sub/.."},
        {"what set-up names hold, removed", "/quitar y $x",
         [&](const std::string& c) {
             ::mkfifo((c + "/datasources.ini").c_str(), 0600);
             ::symlink("MQ731hx.INI", (c + "/MQ731hx.INI").c_str());
             fs::create_directory(c + "/consultas.tlv");
         },
         "", 0, false},
        {"another account's file and a link into its folder, removed", "/ajenos",
         [&](const std::string& c) {
             archivo(c + "/instalacion.ini", 0644);
             ASSERT_EQ(::chown((c + "/instalacion.ini").c_str(), otro, otro), 0);
             ::symlink((t + "/otra/x.ini").c_str(), (c + "/BASES.TXT").c_str());
         },
         "", 0, true},
        {"a folder under a set-up name that holds files: another folder", "/llena",
         [&](const std::string& c) {
             fs::create_directory(c + "/consultas.tlv");
             archivo(c + "/consultas.tlv/x", 0600);
         },
         "", -1, false},
        {"the folder VAR_DATA_DIR names, anyone writes: another folder", "/nombrada",
         [&](const std::string& c) {
             ::chmod(c.c_str(), 0777);
             archivo(c + "/datasources.ini", 0666);
         },
         "", -1, false},
        {"a folder of the user's above the map VAR_DATASOURCES names: another map", "/propia",
         [&](const std::string&) {
             fs::create_directories(t + "/tienda");
             archivo(t + "/tienda/mapa.ini", 0644);
             ::chmod((t + "/tienda").c_str(), 0777);
         },
         "/tienda/mapa.ini", -1, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.soloRoot && !root) continue;
        const std::string carpeta = t + c.sub;
        fs::create_directories(carpeta);
        ::chmod(carpeta.c_str(), 0700);
        c.prepara(carpeta);
        ScopedEnv mapa("VAR_DATASOURCES", *c.mapa ? (t + c.mapa).c_str() : nullptr);
        ScopedEnv data("VAR_DATA_DIR", c.porDefecto ? nullptr : (carpeta + c.sufijo).c_str());
        const std::string usada = c.porDefecto ? carpeta + "/.local/share/variaciones" : carpeta;
        auto arranca = [&] {
            App::Reset();
            return c.porDefecto ? App::UserDataFolder("", carpeta + c.sufijo, "") : App::Path();
        };
        std::string aviso;
        try {
            arranca();
        } catch (const ProgramFolderError& e) {
            aviso = e.what();
        }
        const std::vector<std::string> grupos = waysOut(aviso);
        if (c.grupo < 0) {
            EXPECT_TRUE(grupos.empty()) << aviso;
            EXPECT_NE(aviso.find(". Indique otr"), std::string::npos) << aviso;
            continue;
        }
        ASSERT_GT(grupos.size(), static_cast<size_t>(c.grupo)) << aviso;
        // system() hands the text to /bin/sh as it is.
        ASSERT_EQ(std::system(grupos[c.grupo].c_str()), 0) << grupos[c.grupo];
        EXPECT_EQ(arranca(), usada) << aviso;
    }
}

// VAR_DATA_DIR and the map VAR_DATASOURCES names are judged where the kernel
// leads, and that real path is the one used: ".." after the user's link into
// another account's folder goes to that account's folder, however the path
// reads on paper.
TEST_F(SuiteAppTest, VarDataDirAndTheMapAreJudgedWhereTheKernelLeads) {
    namespace fs = std::filesystem;
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give folders to another account";
    testing::TempFolder dir;
    const std::string t = dir.path();
    for (const char* p : {"/yo/evil", "/yo/a/b", "/otra/sub", "/otra/evil"}) fs::create_directories(t + p);
    for (const char* p : {"/yo/ds.ini", "/yo/a/ds.ini", "/otra/ds.ini"}) dir.write(p + 1, "[LOCAL]\nfolder=/srv\n");
    for (const char* p : {"/otra", "/otra/sub", "/otra/evil", "/otra/ds.ini"})
        ASSERT_EQ(::chown((t + p).c_str(), 65534, 65534), 0);
    ::chmod((t + "/otra/evil").c_str(), 0700);
    ASSERT_EQ(::symlink((t + "/otra/sub").c_str(), (t + "/yo/enlace").c_str()), 0);
    ASSERT_EQ(::symlink((t + "/yo/a/b").c_str(), (t + "/yo/propio").c_str()), 0);
    const struct {
        const char* caso;
        const char* carpeta;  // VAR_DATA_DIR under t
        const char* mapa;     // VAR_DATASOURCES under t, "" unset
        const char* real;     // the folder used, under t; nullptr: refused
        std::vector<std::string> partes;  // of the refusal, ^ for t
    } casos[] = {
        {"VAR_DATA_DIR", "/yo/enlace/../evil", "", nullptr,
         {"No se puede usar la carpeta del programa ^/yo/enlace/../evil: ", "^/otra pertenece a otro usuario",
          "^/otra/evil pertenece a otro usuario"}},
        {"VAR_DATASOURCES", "/yo/evil", "/yo/enlace/../ds.ini", nullptr,
         {"No se puede usar el mapa de orígenes de datos ^/yo/enlace/../ds.ini: ", "^/otra pertenece a otro usuario",
          "^/otra/ds.ini pertenece a otro usuario", ". Indique otro mapa en la variable VAR_DATASOURCES."}},
        {"both through the user's own link", "/yo/propio/..", "/yo/propio/../ds.ini", "/yo/a", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ScopedEnv mapa("VAR_DATASOURCES", *c.mapa ? (t + c.mapa).c_str() : nullptr);
        ScopedEnv data("VAR_DATA_DIR", (t + c.carpeta).c_str());
        App::Reset();
        try {
            const std::string usada = App::Path();
            ASSERT_NE(c.real, nullptr) << "accepted " << usada;
            EXPECT_EQ(usada, t + c.real);
            EXPECT_EQ(App::DataSourceMap(), t + "/yo/a/ds.ini");
        } catch (const ProgramFolderError& e) {
            EXPECT_EQ(c.real, nullptr) << e.what();
            for (std::string parte : c.partes) {
                for (size_t p; (p = parte.find('^')) != std::string::npos;) parte.replace(p, 1, t);
                EXPECT_NE(std::string(e.what()).find(parte), std::string::npos) << parte << "\n" << e.what();
            }
        }
    }
}

// Another account that swaps a link in its own folder while the program
// starts never gets its map used: the folder holding the link is judged, so
// no start passes whichever way the link points at the time.
TEST_F(SuiteAppTest, ALinkAnotherAccountSwapsDuringTheStartIsNeverFollowed) {
    namespace fs = std::filesystem;
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as another account";
    testing::TempFolder dir;
    const std::string t = dir.path();
    ::chmod(t.c_str(), 0755);
    fs::create_directories(t + "/yo");
    fs::create_directories(t + "/otra");
    dir.write("yo/ds.ini", "[LOCAL]\nfolder=/srv/yo\n");
    dir.write("otra/ds.ini", "[LOCAL]\nfolder=/srv/otra\n");
    for (const char* p : {"/otra", "/otra/ds.ini"}) ASSERT_EQ(::chown((t + p).c_str(), 65534, 65534), 0);
    ASSERT_EQ(::symlink((t + "/yo/ds.ini").c_str(), (t + "/otra/l2").c_str()), 0);
    ASSERT_EQ(::lchown((t + "/otra/l2").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::symlink((t + "/otra/l2").c_str(), (t + "/yo/doble").c_str()), 0);
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
        const std::string destinos[] = {t + "/yo/ds.ini", t + "/otra/ds.ini"};
        const std::string nuevo = t + "/otra/l2.nuevo", enlace = t + "/otra/l2";
        for (unsigned i = 0;; ++i) {
            ::unlink(nuevo.c_str());
            if (::symlink(destinos[i % 2].c_str(), nuevo.c_str()) == 0) ::rename(nuevo.c_str(), enlace.c_str());
        }
    }
    ScopedEnv mapa("VAR_DATASOURCES", (t + "/yo/doble").c_str());
    ScopedEnv data("VAR_DATA_DIR", (t + "/yo").c_str());
    int aceptados = 0;
    for (int i = 0; i < 30; ++i) {
        App::Reset();
        try {
            App::Path();
            ++aceptados;
        } catch (const ProgramFolderError& e) {
            EXPECT_NE(std::string(e.what()).find(t + "/otra pertenece a otro usuario"), std::string::npos) << e.what();
        }
    }
    ::kill(hijo, SIGKILL);
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    EXPECT_TRUE(WIFSIGNALED(estado)) << "the other account could not swap its link";
    EXPECT_EQ(aceptados, 0);
}

// The map VAR_DATASOURCES names must be there, and what it names is the
// user's choice: a wrong one is never offered for removal, only another map.
TEST_F(SuiteAppTest, AMapTheUserNamesIsThereAndNeverOfferedForRemoval) {
    namespace fs = std::filesystem;
    testing::TempFolder dir;
    const std::string t = dir.path();
    fs::create_directories(t + "/yo/Escritorio");
    ::mkfifo((t + "/yo/fifo").c_str(), 0600);
    dir.write("yo/ajeno.ini", "[LOCAL]\n");
    const bool root = ::geteuid() == 0;
    if (root) { ASSERT_EQ(::chown((t + "/yo/ajeno.ini").c_str(), 65534, 65534), 0); }
    const struct {
        const char* caso;
        const char* mapa;  // under t
        std::string motivo;
        bool soloRoot = false;
    } casos[] = {
        {"missing", "/yo/no-existe.ini", "el mapa " + t + "/yo/no-existe.ini no existe"},
        {"missing, after '..'", "/yo/Escritorio/../no.ini", "el mapa " + t + "/yo/Escritorio/../no.ini no existe"},
        {"an empty folder of the user's", "/yo/Escritorio", t + "/yo/Escritorio no es un archivo"},
        {"a FIFO", "/yo/fifo", t + "/yo/fifo no es un archivo"},
        {"another account's file in the user's folder", "/yo/ajeno.ini", t + "/yo/ajeno.ini pertenece a otro usuario",
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.soloRoot && !root) continue;
        ScopedEnv mapa("VAR_DATASOURCES", (t + c.mapa).c_str());
        ScopedEnv data("VAR_DATA_DIR", (t + "/yo").c_str());
        App::Reset();
        try {
            App::Path();
            ADD_FAILURE() << "accepted";
        } catch (const ProgramFolderError& e) {
            EXPECT_EQ(std::string(e.what()), "No se puede usar el mapa de orígenes de datos " + t + c.mapa + ": " +
                                                 c.motivo + ". Indique otro mapa en la variable VAR_DATASOURCES.");
        }
    }
}

// Everything is judged before anything is made: a start refused for its map
// leaves no folder behind.
TEST_F(SuiteAppTest, ARefusedStartMakesNothing) {
    testing::TempFolder dir;
    const std::string t = dir.path();
    std::filesystem::create_directories(t + "/abierta");
    ::chmod((t + "/abierta").c_str(), 0777);
    dir.write("abierta/mapa.ini", "[LOCAL]\n");
    ScopedEnv mapa("VAR_DATASOURCES", (t + "/abierta/mapa.ini").c_str());
    try {
        App::UserDataFolder(t + "/xdg", "", "");
        ADD_FAILURE() << "accepted";
    } catch (const ProgramFolderError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("No se puede usar el mapa de orígenes de datos " + t + "/abierta/mapa.ini: ", 0),
                  0u) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(t + "/xdg"));
}

// "OK" when UserDataFolder takes the home's folder, else the refusal.
std::string startIn(const std::string& home) {
    try {
        return App::UserDataFolder("", home, "") == home + "/.local/share/variaciones" ? "OK" : "otra";
    } catch (const std::exception& e) {
        return e.what();
    }
}

// A folder above that only root and the user can write passes, whoever owns
// it; one that others write is named with who writes, and left to another
// folder: it is no folder of the user's to change. Run as another account in
// a child process.
TEST_F(SuiteAppTest, AFolderAboveOnlyRootAndTheUserCanWritePasses) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as another account";
    // An account whose primary group is its own alone: no member listed, no
    // other account's primary group.
    struct passwd* pw = ::getpwnam("daemon");
    struct group* gr = pw ? ::getgrgid(pw->pw_gid) : nullptr;
    if (!pw || !gr || (gr->gr_mem && *gr->gr_mem)) GTEST_SKIP() << "no account 'daemon' with a private group";
    const uid_t usuario = pw->pw_uid;
    const gid_t grupo = pw->pw_gid;
    testing::TempFolder dir;
    const std::string t = dir.path();
    ::chmod(t.c_str(), 0755);
    const struct {
        const char* caso;
        uid_t dueno;
        gid_t grupo;
        mode_t modo;
        std::vector<AclGrant> acl;
        const char* salida;  // nullptr: accepted
    } casos[] = {
        {"root's, written by the user's private group", 0, grupo, 0775, {}, nullptr},
        {"root's, an ACL entry for the user", 0, 0, 0755, {{ACL_USER, 7, usuario}}, nullptr},
        {"root's, an ACL entry for the user's private group", 0, 0, 0755, {{ACL_GROUP, 7, grupo}}, nullptr},
        {"root's, written by root's group", 0, 0, 0775, {}, nullptr},
        {"root's, anyone writes", 0, 0, 0777, {},
         "en @ pueden escribir todos los usuarios. Indique otra carpeta en la variable VAR_DATA_DIR."},
        {"root's, an ACL entry for another account", 0, 0, 0755, {{ACL_USER, 7, 65533}},
         "en @ puede escribir, por su lista de control de acceso, el usuario 65533. Indique otra carpeta"},
        {"the user's, a group of other accounts writes", usuario, 65534, 0775, {},
         "en @ puede escribir el grupo nogroup"},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const std::string arriba = t + "/c" + std::to_string(n++);
        const std::string home = arriba + "/h";
        std::filesystem::create_directories(home + "/.local/share/variaciones");
        for (const char* p : {"/h", "/h/.local", "/h/.local/share", "/h/.local/share/variaciones"}) {
            ASSERT_EQ(::chown((arriba + p).c_str(), usuario, grupo), 0);
            ASSERT_EQ(::chmod((arriba + p).c_str(), 0700), 0);
        }
        ASSERT_EQ(::chown(arriba.c_str(), c.dueno, c.grupo), 0);
        ASSERT_EQ(::chmod(arriba.c_str(), c.modo), 0);
        if (!c.acl.empty() && !setAccessAcl(arriba, 5, c.acl, 7)) GTEST_SKIP() << "no ACLs here";
        const auto hijo = test_support::InChild(
            [&] { return startIn(home); },
            test_support::Account{usuario, grupo});
        ASSERT_TRUE(hijo.Succeeded()) << hijo.status;
        const std::string& texto = hijo.text;
        if (!c.salida) {
            EXPECT_EQ(texto, "OK");
        } else {
            std::string salida = c.salida;
            for (size_t p; (p = salida.find('@')) != std::string::npos;) salida.replace(p, 1, arriba);
            EXPECT_NE(texto.find(salida), std::string::npos) << salida << "\n" << texto;
            EXPECT_EQ(texto.find("chmod"), std::string::npos) << texto;
            EXPECT_EQ(texto.find("setfacl"), std::string::npos) << texto;
        }
    }
}

// Accounts of the tests' own (test_support::OwnAccounts): ana runs the
// program, luis is another account.
constexpr uid_t kAna = 42001, kLuis = 42002;
const std::string kAnaEntry = "ana:x:42001:42001::/nonexistent:/bin/sh\n";
const std::string kLuisEntry = "luis:x:42002:42002::/nonexistent:/bin/sh\n";
const std::string kPrivateGroups = "ana:x:42001:\nluis:x:42002:\n";

// A folder of the test's, open to the accounts, with an empty scratch
// folder for OwnAccounts.
std::string accountsFolder(const testing::TempFolder& dir) {
    ::chmod(dir.path().c_str(), 0755);
    std::filesystem::create_directory(dir.path() + "/scratch");
    return dir.path();
}

// The start as ana sees it, in a child of its own with the accounts given:
// "OK" when UserDataFolder takes home's folder, else the refusal. Nullopt
// when no such child can be had here.
std::optional<std::string> startAsAna(const std::string& scratch, const std::string& passwd,
                                      const std::string& group, gid_t primary, const std::string& home) {
    const auto hijo = test_support::InChild(
        [&] { return startIn(home); },
        test_support::Account{kAna, primary}, [&] { return test_support::OwnAccounts(scratch, passwd, group); });
    if (hijo.Unprepared()) return std::nullopt;
    EXPECT_TRUE(hijo.Succeeded()) << hijo.status;
    return hijo.text;
}

// A home for ana under `arriba` (root's, 0755), every folder 0700.
std::string anasHome(const std::string& arriba, gid_t grupo) {
    const std::string home = arriba + "/h";
    std::filesystem::create_directories(home + "/.local/share/variaciones");
    ::chmod(arriba.c_str(), 0755);
    for (const char* p : {"", "/.local", "/.local/share", "/.local/share/variaciones"}) {
        EXPECT_EQ(::chown((home + p).c_str(), kAna, grupo), 0);
        ::chmod((home + p).c_str(), 0700);
    }
    return home;
}

// A group's write is the user's own only through the user's private group:
// a group shared with another account -- as its primary group, a member, or
// the group all users have -- is refused, by mode or by an ACL entry alike.
TEST_F(SuiteAppTest, AWritingGroupPassesOnlyAsTheUsersPrivateGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for accounts of its own";
    testing::TempFolder dir;
    const std::string t = accountsFolder(dir);
    const std::string &ana = kAnaEntry, &luis = kLuisEntry, &grupos = kPrivateGroups;
    const gid_t users = 100, privado = kAna;
    const struct {
        const char* caso;
        std::string passwd, group;
        gid_t primario;    // ana's primary group
        const char* sub;   // what the group writes: under the home, ".." the folder above it
        gid_t grupo;
        std::vector<AclGrant> acl;  // instead of the group's mode bits
        bool aceptada;
        const char* quien = "";     // who the refusal says can write
    } casos[] = {
        {"the user's private group", ana + luis, grupos, privado, ".local", privado, {}, true},
        {"root's group, above the home", ana + luis, grupos, privado, "..", 0, {}, true},
        {"users, the primary group of both", "ana:x:42001:100::/nonexistent:/bin/sh\nluis:x:42002:100::/x:/bin/sh\n",
         grupos, users, ".local", users, {}, false, "puede escribir el grupo users (ana, luis)"},
        {"users, the user's primary group, through an ACL entry",
         "ana:x:42001:100::/nonexistent:/bin/sh\n" + luis, grupos, users, ".local", privado, {{ACL_GROUP, 7, users}},
         false, "puede escribir, por su lista de control de acceso, el grupo users (ana)"},
        {"the user's private group, another account's primary group too",
         ana + "luis:x:42002:42001::/x:/bin/sh\n", grupos, privado, ".local", privado, {}, false,
         "el grupo ana (ana, luis)"},
        {"the user's private group, listing another member", ana + luis, "ana:x:42001:luis\nluis:x:42002:\n", privado,
         ".local", privado, {}, false, "el grupo ana (luis, ana)"},
        {"the user's private group, a second entry with its id listing another", ana + luis,
         "ana:x:42001:\nanax:x:42001:luis\nluis:x:42002:\n", privado, ".local", privado, {}, false,
         "el grupo ana/anax (luis, ana)"},
        {"root's group, another account's primary group", ana + "luis:x:42002:0::/x:/bin/sh\n", grupos, privado, "..",
         0, {}, false, "el grupo root (root, luis)"},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const std::string arriba = t + "/c" + std::to_string(n++);
        const std::string home = anasHome(arriba, c.primario);
        const std::string cambiada = std::string(c.sub) == ".." ? arriba : home + "/" + c.sub;
        ASSERT_EQ(::chown(cambiada.c_str(), std::string(c.sub) == ".." ? 0 : kAna, c.grupo), 0);
        if (c.acl.empty()) {
            ASSERT_EQ(::chmod(cambiada.c_str(), 0775), 0);
        } else if (!setAccessAcl(cambiada, 5, c.acl, 7)) {
            GTEST_SKIP() << "no ACLs here";
        }
        const auto texto = startAsAna(t + "/scratch", c.passwd, c.group, c.primario, home);
        if (!texto) GTEST_SKIP() << "no mount namespace here";
        if (c.aceptada) {
            EXPECT_EQ(*texto, "OK");
        } else {
            EXPECT_NE(texto->find("en " + cambiada + " puede"), std::string::npos) << *texto;
            EXPECT_NE(texto->find(c.quien), std::string::npos) << *texto;
        }
    }
}

// The way out offered for the user's own folders, run as printed, takes the
// others' write away: the start passes and the other account can make no
// file there any more.
TEST_F(SuiteAppTest, TheWayOutOfTheUsersOwnFoldersLeavesNoOneElseWriting) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for accounts of its own";
    testing::TempFolder dir;
    const std::string t = accountsFolder(dir);
    const std::string passwd = kAnaEntry + kLuisEntry, &group = kPrivateGroups;
    const struct {
        const char* caso;
        const char* sub;  // under the home
        bool acl;         // an ACL entry for luis, else the mode 0777
    } casos[] = {
        {"the home, an ACL entry for another account", "", true},
        {"~/.local, anyone writes", "/.local", false},
        {"the per-user folder, anyone writes", "/.local/share/variaciones", false},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const std::string home = anasHome(t + "/c" + std::to_string(n++), kAna);
        const std::string cambiada = home + c.sub;
        if (c.acl) {
            if (!setAccessAcl(cambiada, 0, {{ACL_USER, 7, kLuis}}, 7)) GTEST_SKIP() << "no ACLs here";
        } else {
            ASSERT_EQ(::chmod(cambiada.c_str(), 0777), 0);
        }
        const auto hijo = test_support::InChild(
            [&]() -> std::string {
                std::string aviso;
                try {
                    App::UserDataFolder("", home, "");
                    return "accepted";
                } catch (const std::exception& e) {
                    aviso = e.what();
                }
                const std::vector<std::string> grupos = waysOut(aviso);
                if (grupos.empty() || grupos[0].find("+t") != std::string::npos) return "offered: " + aviso;
                if (std::system(grupos[0].c_str()) != 0) return "failed: " + grupos[0];
                App::Reset();
                return App::UserDataFolder("", home, "") == home + "/.local/share/variaciones" ? "OK" : "otra";
            },
            test_support::Account{kAna, kAna}, [&] { return test_support::OwnAccounts(t + "/scratch", passwd, group); });
        if (hijo.Unprepared()) GTEST_SKIP() << "no mount namespace here";
        ASSERT_TRUE(hijo.Succeeded()) << hijo.status;
        EXPECT_EQ(hijo.text, "OK");
        for (const std::string& carpeta : {home, home + "/.local", cambiada}) {
            const auto otro = test_support::InChild(
                [&]() -> std::string {
                    const std::string archivo = carpeta + "/.profile-de-luis";
                    const int fd = ::open(archivo.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                    if (fd >= 0) {
                        ::close(fd);
                        return "made " + archivo;
                    }
                    return errno == EACCES ? "refused" : std::strerror(errno);
                },
                test_support::Account{kLuis, kLuis});
            EXPECT_EQ(otro.text, "refused") << carpeta;
        }
    }
}

TEST_F(SuiteAppTest, TempFolderPrefersTmpThenTemp) {
    {
        ScopedEnv tmp("tmp", "/var/tmp/a/");
        ScopedEnv temp("temp", "/var/tmp/b");
        EXPECT_EQ(App::TempFolder(), "/var/tmp/a");
    }
    {
        ScopedEnv tmp("tmp", nullptr);
        ScopedEnv temp("temp", "/var/tmp/b");
        EXPECT_EQ(App::TempFolder(), "/var/tmp/b");
    }
    ScopedEnv tmp("tmp", nullptr);
    ScopedEnv temp("temp", nullptr);
    EXPECT_FALSE(App::TempFolder().empty());
}

// The system's folder skips a variable set to "": TMPDIR="" is not the end
// of the search, TMP still counts.
TEST_F(SuiteAppTest, TempFolderSkipsAnEmptySystemVariable) {
    testing::TempFolder dir;
    ScopedEnv tmp("tmp", nullptr);
    ScopedEnv temp("temp", nullptr);
    ScopedEnv tmpdir("TMPDIR", "");
    ScopedEnv upperTmp("TMP", (dir.path() + "/").c_str());
    EXPECT_EQ(App::TempFolder(), dir.path());
}

TEST_F(SuiteAppTest, NamesHaveDefaultsAndTestsCanPinThem) {
    EXPECT_EQ(App::EXEName(), "VARIACIONES");
    EXPECT_EQ(App::Title(), "Variaciones de Precios");
    App::SetEXEName("VELMOR");
    App::SetVersion({1, 0, 133});
    EXPECT_EQ(App::EXEName(), "VELMOR");
    EXPECT_EQ(App::Version().Revision, 133);
    App::Reset();
    EXPECT_EQ(App::EXEName(), App::kEXEName);
}

}  // namespace
}  // namespace suite
