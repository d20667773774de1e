#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/posix_acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/Acl.h"
#include "testing/Files.h"
#include "testing/TempDir.h"
#include "trust/OwnFolders.h"
#include "trust/Trust.h"

namespace {

namespace fs = std::filesystem;
using testing_support::AclGrant;
using testing_support::SetAcl;

mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

void writeFile(const std::string& path, mode_t mode) {
    std::ofstream(path) << "[LOCAL]\nfolder=/srv/otro\n";
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// A group that can write is trusted only as the private group of the user
// or root: that account's primary group, carrying its name, listing no one
// but it, and the primary group of no other account found.
TEST(TrustTest, AGroupIsTrustedOnlyAsThePrivateGroupOfTheUserOrRoot) {
    const std::vector<trust::TrustedAccount> cuentas = {{1000, 1000, "ana"}, {0, 0, "root"}};
    const struct {
        const char* caso;
        gid_t gid;
        trust::GroupMembers grupo;
        bool confiable;
    } casos[] = {
        {"the user's private group", 1000, {true, {"ana"}, {}, {1000}}, true},
        {"listing the user", 1000, {true, {"ana"}, {"ana"}, {1000}}, true},
        {"root's group", 0, {true, {"root"}, {}, {0}}, true},
        {"the accounts could not be listed", 1000, {true, {"ana"}, {}, {}}, true},
        {"the user's, lists root too", 1000, {true, {"ana"}, {"ana", "root"}, {1000}}, false},
        {"the user's, lists another member", 1000, {true, {"ana"}, {"luis"}, {1000}}, false},
        {"the user's, another account's primary group too", 1000, {true, {"ana"}, {}, {1000, 1001}}, false},
        {"root's, another account's primary group too", 0, {true, {"root"}, {}, {0, 1001}}, false},
        {"users: the primary group of the user and others", 100, {true, {"users"}, {}, {1000, 1001}}, false},
        {"users: the primary group of the user alone", 100, {true, {"users"}, {}, {1000}}, false},
        {"a group named as the user, not its primary group", 1001, {true, {"ana"}, {}, {}}, false},
        {"another account's primary group", 1001, {true, {"luis"}, {}, {1001}}, false},
        {"a second entry with the user's id, under another name", 1000, {true, {"ana", "anax"}, {}, {1000}}, false},
        {"a second entry with the user's id, listing another", 1000, {true, {"ana", "anax"}, {"bob"}, {1000}}, false},
        {"unknown group", 1000, {false, {}, {}, {}}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(trust::PrivateGroup(c.gid, c.grupo, cuentas), c.confiable);
    }
    // An account without an entry has no private group.
    EXPECT_FALSE(trust::PrivateGroup(1000, {true, {""}, {}, {1000}}, {{1000, 1000, ""}}));
}

// What the refusal prints is run as it stands: the shell reads each path
// back whole, blanks, quotes and dollars included.
TEST(TrustTest, APathIsQuotedAsTheShellReadsItBack) {
    const struct {
        const char* ruta;
        bool comillas;
    } casos[] = {
        {"/home/ana/.local/share/variaciones", false},
        {"/srv/datos-1,2/v_1.0+x@y%z=w:", false},
        {"/home/a b/mis compartidos", true},
        {"/home/ana/it's", true},
        {"/home/$USER/`id`/*;rm -rf ~", true},
        {"/carpeta\tcon\ttabuladores", true},
        {"/año/señal", true},
        {"", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ruta);
        const std::string citada = trust::ShellQuoted(c.ruta);
        EXPECT_EQ(citada != c.ruta, c.comillas) << citada;
        FILE* sh = ::popen(("printf '%s' " + citada).c_str(), "r");
        ASSERT_NE(sh, nullptr);
        std::string leida;
        char buffer[256];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, sh)) > 0;) leida.append(buffer, n);
        ASSERT_EQ(::pclose(sh), 0);
        EXPECT_EQ(leida, c.ruta);
    }
}

// One refusal for every fault: a command is printed only for the user's own
// paths and for what set-up names hold; every other fault is left to the
// other way, said in words.
TEST(TrustTest, TheRefusalPrintsCommandsOnlyForTheUsersOwnPaths) {
    const trust::Fault propia{"/home/ana/a b", "en /home/ana/a b pueden escribir todos los usuarios", true, false, false};
    const trust::Fault acl{"/home/ana/x", "en /home/ana/x puede escribir, por su lista", false, true, false};
    const trust::Fault deRoot{"/home", "en /home pueden escribir todos los usuarios", true, false, true};
    const trust::Fault nombrada{"/srv/tienda", "en /srv/tienda puede escribir el grupo tienda (ana, luis)", true};
    const trust::Fault ajena{"/home/ana/y", "/home/ana/y pertenece a otro usuario", false, false, false};
    trust::Fault quitada{"/srv/otra", "/srv/otra pertenece a otro usuario"};
    quitada.rm = {"/p/datasources.ini"};
    trust::Fault vacia{"/p/bases.txt", "/p/bases.txt no es un archivo"};
    vacia.rmdir = {"/p/bases.txt"};
    const std::vector<std::string> propias = {"/home/ana/a b", "/home/ana/x", "/home"};
    const std::string otra = "indique otra carpeta en la variable VAR_DATA_DIR";
    const struct {
        const char* caso;
        std::vector<trust::Fault> fallas;
        const char* salida;
    } casos[] = {
        {"the user's own",
         {propia, acl},
         "X: en /home/ana/a b pueden escribir todos los usuarios; en /home/ana/x puede escribir, por su lista. Quite "
         "a los demás el permiso de escritura (setfacl -b /home/ana/x; chmod go-w '/home/ana/a b') o indique otra "
         "carpeta en la variable VAR_DATA_DIR."},
        {"root's, among the user's own: no command",
         {deRoot},
         "X: en /home pueden escribir todos los usuarios. Indique otra carpeta en la variable VAR_DATA_DIR."},
        {"a folder the user named: no command", {nombrada},
         "X: en /srv/tienda puede escribir el grupo tienda (ana, luis). Indique otra carpeta en la variable "
         "VAR_DATA_DIR."},
        {"the user's own and more: the command, then the words for the rest",
         {propia, nombrada, deRoot},
         "X: en /home/ana/a b pueden escribir todos los usuarios; en /srv/tienda puede escribir el grupo tienda "
         "(ana, luis); en /home pueden escribir todos los usuarios. Quite a los demás el permiso de escritura (chmod "
         "go-w '/home/ana/a b') y, para lo demás, indique otra carpeta en la variable VAR_DATA_DIR."},
        {"one that no command mends", {propia, ajena},
         "X: en /home/ana/a b pueden escribir todos los usuarios; /home/ana/y pertenece a otro usuario. Quite a los "
         "demás el permiso de escritura (chmod go-w '/home/ana/a b') y, para lo demás, indique otra carpeta en la "
         "variable VAR_DATA_DIR."},
        {"what a set-up name holds, removed", {propia, quitada, vacia},
         "X: en /home/ana/a b pueden escribir todos los usuarios; /srv/otra pertenece a otro usuario; /p/bases.txt "
         "no es un archivo. Quite a los demás el permiso de escritura y borre lo que no puede usarse (chmod go-w "
         "'/home/ana/a b'; rm /p/datasources.ini; rmdir /p/bases.txt) o indique otra carpeta en la variable "
         "VAR_DATA_DIR."},
        {"a removal that does not mend everything", {quitada, ajena},
         "X: /srv/otra pertenece a otro usuario; /home/ana/y pertenece a otro usuario. Indique otra carpeta en la "
         "variable VAR_DATA_DIR."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const std::string salida = trust::Refusal("X", c.fallas, otra, propias);
        EXPECT_EQ(salida, c.salida);
        for (const char* nunca : {"sudo", "install ", "cp ", "mkdir"}) EXPECT_EQ(salida.find(nunca), std::string::npos);
    }
}

// A set-up file is read only when no other account can change it: by its
// mode, by its access ACL after the mask, or by the folder it lies in.
TEST(TrustTest, ASetUpFileIsTrustedOnlyWhenNoOtherAccountCanChangeIt) {
    testing_support::TempDir dir{"var-trust"};
    const std::string t = dir.Path().string();
    const bool root = ::geteuid() == 0;
    const uint32_t otro = 65533;  // an id of no account or group here
    fs::create_directories(t + "/abierta");
    ::chmod((t + "/abierta").c_str(), 0777);
    writeFile(t + "/abierta/mapa.ini", 0644);
    fs::create_directory(t + "/carpeta");
    ::symlink((t + "/abierta/mapa.ini").c_str(), (t + "/enlace.ini").c_str());

    const struct {
        const char* caso;
        const char* nombre;
        mode_t modo;
        std::vector<AclGrant> acl;  // with a mask of rw-
        int grupo;                      // the file's group (root only); -1 as made
        bool confiable;
    } casos[] = {
        {"0644", "a.ini", 0644, {}, -1, true},
        {"0600", "b.ini", 0600, {}, -1, true},
        {"0666", "c.ini", 0666, {}, -1, false},
        {"0620, root's own group", "d.ini", 0620, {}, 0, true},
        {"0664, a group another account belongs to", "e.ini", 0664, {}, 65534, false},
        {"ACL: another account writes", "f.ini", 0644, {{ACL_USER, 6, otro}}, -1, false},
        {"ACL: another account reads", "g.ini", 0644, {{ACL_USER, 4, otro}}, -1, true},
        {"ACL: another group writes", "h.ini", 0644, {{ACL_GROUP, 6, otro}}, -1, false},
        {"missing: read as absent", "no-existe.ini", 0, {}, -1, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.grupo >= 0 && !root) continue;
        const std::string ruta = t + "/" + c.nombre;
        if (c.modo) writeFile(ruta, c.modo);
        if (c.grupo >= 0) { ASSERT_EQ(::chown(ruta.c_str(), 0, static_cast<gid_t>(c.grupo)), 0); }
        if (!c.acl.empty() && !SetAcl(ruta, 4, c.acl, 6)) GTEST_SKIP() << "no ACLs here";
        EXPECT_EQ(trust::TrustedFile(ruta), c.confiable);
    }
    // Where it lies counts: a folder anyone writes in, also behind a link.
    EXPECT_FALSE(trust::TrustedFile(t + "/abierta/mapa.ini"));
    EXPECT_FALSE(trust::TrustedFile(t + "/enlace.ini"));
    EXPECT_FALSE(trust::TrustedFile(t + "/carpeta"));
    EXPECT_FALSE(trust::TrustedFile(""));
}

// The path is judged as the kernel opens it: ".." after a link goes to the
// parent of the link's target, every folder a name is looked up in counts,
// the one holding each link too, and a link must be the user's or root's. A
// link of the user's into another account's folder leads nowhere trusted,
// whatever the same path reads like on paper.
TEST(TrustTest, APathIsJudgedAsTheKernelOpensIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to another account";
    testing_support::TempDir dir{"var-trust"};
    const std::string t = dir.Path().string();
    const uid_t otro = 65534;
    fs::create_directories(t + "/otra/sub");
    fs::create_directories(t + "/yo/a/b");
    std::ofstream(t + "/otra/ds.ini") << "ajeno";
    std::ofstream(t + "/yo/ds.ini") << "en yo";
    std::ofstream(t + "/yo/a/ds.ini") << "en a";
    ::mkfifo((t + "/yo/fifo.ini").c_str(), 0600);
    ASSERT_EQ(::symlink((t + "/yo/ds.ini").c_str(), (t + "/otra/enlace").c_str()), 0);
    for (const char* p : {"/otra", "/otra/sub", "/otra/ds.ini", "/otra/enlace"})
        ASSERT_EQ(::lchown((t + p).c_str(), otro, otro), 0) << p;
    ASSERT_EQ(::symlink((t + "/otra/sub").c_str(), (t + "/yo/enlace").c_str()), 0);
    ASSERT_EQ(::symlink((t + "/yo/a/b").c_str(), (t + "/yo/propio").c_str()), 0);
    ASSERT_EQ(::symlink((t + "/otra/enlace").c_str(), (t + "/yo/doble").c_str()), 0);
    ASSERT_EQ(::symlink("bucle", (t + "/yo/bucle").c_str()), 0);
    ASSERT_EQ(::symlink("../yo/./a/ds.ini", (t + "/yo/relativo").c_str()), 0);

    const struct {
        const char* caso;
        const char* ruta;
        const char* real;    // nullptr: not trusted
        std::vector<std::string> motivos;
    } casos[] = {
        {"named directly", "/yo/ds.ini", "/yo/ds.ini", {}},
        {"'..' after the user's link: the parent of its target", "/yo/propio/../ds.ini", "/yo/a/ds.ini", {}},
        {"a relative link", "/yo/relativo", "/yo/a/ds.ini", {}},
        {"'..' after a link into another account's folder", "/yo/enlace/../ds.ini", nullptr,
         {t + "/otra pertenece a otro usuario", t + "/otra/ds.ini pertenece a otro usuario"}},
        {"a link to a link another account holds", "/yo/doble", nullptr,
         {t + "/otra pertenece a otro usuario", t + "/otra/enlace es un enlace de otro usuario"}},
        {"a link that leads to itself", "/yo/bucle", nullptr, {"pasa por demasiados enlaces"}},
        {"a FIFO", "/yo/fifo.ini", nullptr, {t + "/yo/fifo.ini no es un archivo"}},
        {"a file as a folder", "/yo/ds.ini/x.ini", nullptr, {t + "/yo/ds.ini no es una carpeta"}},
        {"a missing folder", "/yo/falta/x.ini", nullptr, {"la carpeta " + t + "/yo/falta no existe"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(trust::TrustedFile(t + c.ruta), c.real != nullptr);
        std::vector<trust::Fault> fallas;
        const std::string real = trust::CheckChain(t + c.ruta, trust::Role::File, fallas);
        std::string motivos;
        for (const trust::Fault& f : fallas) motivos += f.reason + "\n";
        for (const std::string& m : c.motivos) EXPECT_NE(motivos.find(m), std::string::npos) << m << "\n" << motivos;
        if (!c.real) {
            EXPECT_FALSE(trust::ReadTrustedFile(t + c.ruta).has_value());
            continue;
        }
        EXPECT_EQ(real, t + c.real);
        EXPECT_EQ(motivos, "");
        EXPECT_EQ(trust::ReadTrustedFile(t + c.ruta), testing_support::ReadFile(t + c.real));
    }
    // From the working folder, as the kernel has it: its real path.
    const fs::path antes = fs::current_path();
    fs::current_path(t + "/yo/propio");
    const bool confiable = trust::TrustedFile("../ds.ini");
    std::vector<trust::Fault> fallas;
    const std::string real = trust::CheckChain("../ds.ini", trust::Role::File, fallas);
    fs::current_path(antes);
    EXPECT_TRUE(confiable);
    EXPECT_EQ(real, t + "/yo/a/ds.ini");
}

// What the program makes is for the user alone whatever the umask, and a
// default ACL inherited from the folder gives no one else any right.
TEST(TrustTest, WhatTheProgramMakesIsForTheUserAlone) {
    testing_support::TempDir dir{"var-trust"};
    const std::string t = dir.Path().string();
    const uint32_t otro = 65533;
    const bool acl = SetAcl(t, 7, {{ACL_USER, 7, otro}}, 7, true);
    for (const mode_t mascara : {022, 002, 0, 077, 0277}) {
        SCOPED_TRACE(mascara);
        const std::string carpeta = t + "/c" + std::to_string(mascara);
        const mode_t anterior = ::umask(mascara);
        const bool hecha = trust::MakeOwnFolder(carpeta);
        const bool hecho = trust::TouchOwnFile(carpeta + "/archivo");
        const int fd = trust::OpenOwnFile(carpeta + "/log", O_WRONLY | O_APPEND);
        ::umask(anterior);
        ASSERT_TRUE(hecha && hecho && fd >= 0);
        ::close(fd);
        EXPECT_EQ(modeOf(carpeta), 0700u);
        EXPECT_EQ(modeOf(carpeta + "/archivo"), 0600u);
        EXPECT_EQ(modeOf(carpeta + "/log"), 0600u);
        if (acl) {
            for (const char* p : {"", "/archivo", "/log"})
                EXPECT_EQ(testing_support::AclRightsOf(carpeta + p, otro), 0) << p;
        }
    }
    // An existing file keeps its mode and its text; a file is no folder.
    writeFile(t + "/propio", 0640);
    ASSERT_TRUE(trust::TouchOwnFile(t + "/propio"));
    EXPECT_EQ(modeOf(t + "/propio"), 0640u);
    EXPECT_EQ(fs::file_size(t + "/propio"), 25u);
    EXPECT_FALSE(trust::MakeOwnFolder(t + "/propio"));
    EXPECT_TRUE(trust::MakeOwnFolder(t + "/c22"));
}

// The folders the program makes outside its own (a cache, the desktop): each
// missing one for the user alone under a default ACL, nothing made where
// others can write, and a folder made first by another account not taken.
TEST(TrustTest, OwnFoldersAreMadeForTheUserAloneAndTakenOnlyAsTheUsersOwn) {
    testing_support::TempDir dir{"var-trust"};
    const std::string t = dir.Path().string();
    const uint32_t otro = 65533;
    const bool acl = SetAcl(t, 7, {{ACL_USER, 7, otro}}, 7, true);
    const mode_t anterior = ::umask(0);
    std::vector<trust::Fault> fallas;
    const bool hecha = trust::MakeOwnFolders(t + "/a/b/c/", fallas);
    ::umask(anterior);
    EXPECT_TRUE(hecha);
    EXPECT_TRUE(fallas.empty());
    for (const char* p : {"/a", "/a/b", "/a/b/c"}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(modeOf(t + p), 0700u);
        if (acl) { EXPECT_EQ(testing_support::AclRightsOf(t + p, otro), 0); }
    }
    EXPECT_TRUE(trust::MakeOwnFolders(t + "/a/b/c", fallas));

    // Nothing is made in a folder anyone writes in.
    fs::create_directory(t + "/abierta");
    ::chmod((t + "/abierta").c_str(), 0777);
    EXPECT_FALSE(trust::MakeOwnFolders(t + "/abierta/x/y", fallas));
    ASSERT_EQ(fallas.size(), 1u);
    EXPECT_EQ(fallas[0].path, t + "/abierta");
    EXPECT_TRUE(fallas[0].chmod);
    EXPECT_FALSE(fs::exists(t + "/abierta/x"));

    // One that cannot be made is named; a file is no folder.
    writeFile(t + "/archivo", 0600);
    fallas.clear();
    EXPECT_FALSE(trust::MakeOwnFolders(t + "/archivo/x", fallas));
    EXPECT_FALSE(fallas.empty());
    fallas.clear();
    EXPECT_FALSE(trust::MakeOwnFolders(t + "/archivo", fallas));
    EXPECT_EQ(fallas.size(), 1u);

    if (::geteuid() != 0) return;
    // Made first by another account: not the user's, though only it writes.
    fs::create_directory(t + "/ajena");
    ::chmod((t + "/ajena").c_str(), 0700);
    ASSERT_EQ(::chown((t + "/ajena").c_str(), 65534, 65534), 0);
    fallas.clear();
    EXPECT_FALSE(trust::MakeOwnFolders(t + "/ajena", fallas));
    ASSERT_EQ(fallas.size(), 1u);
    EXPECT_EQ(fallas[0].reason, t + "/ajena pertenece a otro usuario");
}

}  // namespace
