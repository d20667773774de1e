#include <gtest/gtest.h>

#include <endian.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "TempFolder.h"
#include "suite/App.h"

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

// Gives a folder an access ACL as setfacl does: the owner rwx, the owning
// group `group`, others r-x, and the named entries with their mask. The
// kernel keeps the mask in the mode's group bits. False where the file
// system keeps no ACLs.
struct AclEntrySpec {
    unsigned tag;
    unsigned perm;
    uint32_t id;
};
bool setAccessAcl(const std::string& folder, unsigned group, const std::vector<AclEntrySpec>& named, unsigned mask) {
    const auto none = static_cast<uint32_t>(ACL_UNDEFINED_ID);
    std::vector<AclEntrySpec> entries = {{ACL_USER_OBJ, 7, none}};
    for (const auto& e : named)
        if (e.tag == ACL_USER) entries.push_back(e);
    entries.push_back({ACL_GROUP_OBJ, group, none});
    for (const auto& e : named)
        if (e.tag == ACL_GROUP) entries.push_back(e);
    entries.push_back({ACL_MASK, mask, none});
    entries.push_back({ACL_OTHER, 5, none});
    std::string raw(sizeof(posix_acl_xattr_header), '\0');
    const uint32_t version = htole32(POSIX_ACL_XATTR_VERSION);
    std::memcpy(raw.data(), &version, sizeof version);
    for (const auto& e : entries) {
        posix_acl_xattr_entry x {htole16(static_cast<uint16_t>(e.tag)), htole16(static_cast<uint16_t>(e.perm)),
                                 htole32(e.id)};
        raw.append(reinterpret_cast<const char*>(&x), sizeof x);
    }
    if (::setxattr(folder.c_str(), "system.posix_acl_access", raw.data(), raw.size(), 0) == 0) return true;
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
        {"", "/abierta/h", "", nullptr, "otros usuarios pueden escribir en " },
        {"/abierta/xdg", "/h", "", nullptr, "otros usuarios pueden escribir en "},
        {"", "/suelta", "", nullptr, "variaciones. Quite a los demás el permiso de escritura (chmod go-w "},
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

// A group counts as its owner's alone when the owner is its only member,
// listed or by primary group.
TEST_F(SuiteAppTest, AGroupIsTheOwnersAloneWhenNoOtherAccountBelongsToIt) {
    const uid_t owner = 1000;
    const struct {
        const char* caso;
        GroupMembers grupo;
        const char* nombre;
        bool suyo;
    } casos[] = {
        {"private group", {true, {}, {owner}}, "ana", true},
        {"lists only the owner", {true, {"ana"}, {}}, "ana", true},
        {"primary and listed", {true, {"ana"}, {owner}}, "ana", true},
        {"lists another member", {true, {"ana", "luis"}, {owner}}, "ana", false},
        {"lists only another", {true, {"luis"}, {}}, "ana", false},
        {"another account's primary", {true, {}, {owner, 1001}}, "ana", false},
        {"no member at all", {true, {}, {}}, "ana", false},
        {"unknown group", {false, {}, {}}, "ana", false},
        {"owner without a name", {true, {}, {owner}}, "", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(App::GroupHoldsOnly(c.grupo, owner, c.nombre), c.suyo);
    }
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
            EXPECT_NE(std::string(e.what()).find("otros usuarios pueden escribir en " + cambiada), std::string::npos)
                << e.what();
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
        std::vector<AclEntrySpec> entradas;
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
                EXPECT_NE(std::string(e.what()).find("otros usuarios pueden escribir en " + cambiada),
                          std::string::npos) << e.what();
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
        for (const std::string& parte :
             {"otros usuarios pueden escribir en " + home + "/.local/share; ",
              "otros usuarios pueden escribir en " + home + "/.local. ",
              "(chmod go-w " + home + "/.local/share " + home + "/.local) o indique otra carpeta"})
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
