#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/Files.h"
#include "support/InChild.h"

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string plantilla = (fs::temp_directory_path() / "var-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(plantilla.data()), nullptr);
        dir = plantilla;
        std::ofstream(dir / "archivo", std::ios::binary) << "bytes";
        ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
        fs::create_directory(dir / "carpeta");
        fs::create_symlink(dir / "fifo", dir / "enlace-fifo");
        fs::create_symlink(dir / "archivo", dir / "enlace-archivo");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// Only a regular file is a file: a FIFO, reached directly or through a link,
// is opened without waiting and taken as missing, whether nobody holds it
// or a writer holds it open (where a read would wait for bytes). Each case
// runs in a child that the alarm ends should it hang.
TEST_F(FilesTest, OnlyARegularFileIsReadAndNoFifoIsWaitedOn) {
    const struct {
        const char* caso;
        const char* nombre;
        const char* bytes;  // nullptr: no file
    } casos[] = {
        {"a regular file", "archivo", "bytes"},
        {"a link to one", "enlace-archivo", "bytes"},
        {"a FIFO", "fifo", nullptr},
        {"a link to a FIFO", "enlace-fifo", nullptr},
        {"a folder", "carpeta", nullptr},
        {"nothing", "falta", nullptr},
        {"no name", "", nullptr},
    };
    for (const auto& c : casos) {
        for (const bool sostenida : {false, true}) {
            SCOPED_TRACE(std::string(c.caso) + (sostenida ? ", the FIFO held open" : ""));
            const std::string ruta = *c.nombre ? (dir / c.nombre).string() : std::string();
            const auto hijo = test_support::InChild([&] {
                ::alarm(60);
                if (sostenida) ::open((dir / "fifo").c_str(), O_RDWR | O_CLOEXEC);
                const auto leido = vb::ReadRegularFile(ruta);
                return (leido ? "[" + *leido + "]" : std::string("-")) +
                       (vb::RegularFileOpens(ruta) ? " abre" : " no abre");
            });
            EXPECT_TRUE(hijo.Succeeded()) << "waited on the FIFO";
            EXPECT_EQ(hijo.text, c.bytes ? "[" + std::string(c.bytes) + "] abre" : std::string("- no abre"));
        }
    }
}

// A writer opens with O_NONBLOCK: without a reader a FIFO refuses at once,
// with one it opens and is then refused; a regular file is kept and blocks
// again as usual.
TEST_F(FilesTest, AWriterKeepsOnlyARegularFile) {
    for (const bool sostenida : {false, true}) {
        SCOPED_TRACE(sostenida ? "the FIFO held open" : "nobody holds the FIFO");
        const auto hijo = test_support::InChild([&] {
            ::alarm(60);
            if (sostenida) ::open((dir / "fifo").c_str(), O_RDWR | O_CLOEXEC);
            const int fifo = vb::RegularOnly(::open((dir / "fifo").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
            const int error = errno;
            const int archivo = vb::RegularOnly(::open((dir / "archivo").c_str(), O_WRONLY | O_APPEND | O_NONBLOCK));
            const bool bloquea = archivo >= 0 && !(::fcntl(archivo, F_GETFL) & O_NONBLOCK);
            const bool escrito = archivo >= 0 && vb::WriteAll(archivo, " y más");
            return std::to_string(fifo) + " " + (error == ENXIO ? "ENXIO" : std::to_string(error)) +
                   (bloquea ? " bloquea" : "") + (escrito ? " escrito" : "");
        });
        EXPECT_TRUE(hijo.Succeeded()) << "waited on the FIFO";
        EXPECT_EQ(hijo.text, "-1 ENXIO bloquea escrito");
    }
    EXPECT_EQ(vb::ReadRegularFile((dir / "archivo").string()), "bytes y más y más");
    EXPECT_EQ(vb::RegularOnly(-1), -1);
}

}  // namespace
