/*
 * Checks how an article's picture is stored and removed: a byte copy in the picture folder, five
 * thumbnails beside it, and the helpers that turn codes into file names and fit a size into a box.
 * The fixture pins the program folder to a temporary one, where relative folders are resolved, and
 * records message boxes in a scripted host. Source pictures mostly lie in a second temporary
 * folder. One test runs its steps in child processes, because a failure there could wait for ever.
 */
#include "product_info/Rt_ImgThumbs.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "PictureFixture.h"
#include "forms/ScriptedHost.h"
#include "images/Images.h"
#include "startup/Formatting.h"
#include "support/InChild.h"

namespace fs = std::filesystem;
using namespace Rt_ImgThumbs;

namespace {

class PictureStore : public ::testing::Test {
protected:
    picture_test::ProgramFolder prog;
    forms::ScriptedHost host;
    // Must come after host, which it refers to, so that it is destroyed first.
    forms::HostScope use{host};
    fs::path Prog(const std::string& rel) const { return prog.dir / rel; }
};

TEST_F(PictureStore, StoresCopyAndFiveThumbnails) {
    testing_support::TempDir src{"prodinfo-src"};
    picture_test::WritePicture(src / "a.png", 640, 480);
    std::string carpeta = "Imagenes", guardada;
    // The folder is an in-out argument and comes back with its slash; the code is trimmed. The
    // stored file is called .jpg although its bytes are still PNG.
    ASSERT_TRUE(GenerarMiniaturas(carpeta, (src / "a.png").string(), " 123 ", 0, guardada, true));
    EXPECT_EQ(carpeta, "Imagenes/");
    EXPECT_EQ(guardada, "Imagenes/123.jpg");
    EXPECT_EQ(testing_support::ReadFile(Prog("Imagenes/123.jpg")), testing_support::ReadFile(src / "a.png"));  // not re-encoded
    const QSize expected[5] = {{20, 15}, {60, 45}, {100, 75}, {200, 150}, {300, 225}};
    for (int k = 0; k < 5; ++k) {
        const fs::path t = Prog("Imagenes/thumbs" + std::to_string(k) + "/123.bmp");
        EXPECT_EQ(picture_test::SizeOf(t), expected[k]) << k;
        EXPECT_EQ(picture_test::FormatOf(t), "bmp");
    }
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(PictureStore, ThumbnailSizesKeepProportionsAndNeverEnlarge) {
    struct Case {
        int w, h;
        QSize sizes[5];
    };
    // The first thumbnail is at most 20 wide and 24 high. For 480 x 640 the height decides: 24/640
    // is 0.0375, and 480 times that is 18. For 50 x 40 the width decides and gives 20 x 16; the
    // larger boxes leave the picture at its own size.
    const Case cases[] = {
        {480, 640, {{18, 24}, {60, 80}, {90, 120}, {180, 240}, {270, 360}}},
        {50, 40, {{20, 16}, {50, 40}, {50, 40}, {50, 40}, {50, 40}}},
    };
    for (const auto& c : cases) {
        testing_support::TempDir src{"prodinfo-src"};
        picture_test::WritePicture(src / "p.jpg", c.w, c.h, "JPG");
        std::string carpeta = (prog.dir / "abs").string(), guardada;
        ASSERT_TRUE(GenerarMiniaturas(carpeta, (src / "p.jpg").string(), "9", 2, guardada, true));
        // The number 2 is added to the picture's name but not to the thumbnails', which stay
        // 9.bmp.
        EXPECT_EQ(guardada, (prog.dir / "abs" / "9_2.jpg").string());
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(picture_test::SizeOf(prog.dir / "abs" / ("thumbs" + std::to_string(k)) / "9.bmp"), c.sizes[k])
                << c.w << "x" << c.h << " thumbs" << k;
    }
}

TEST_F(PictureStore, StoringTheStoredFileRemakesThumbnailsOnly) {
    fs::create_directories(Prog("Imagenes"));
    picture_test::WritePicture(Prog("Imagenes/5.jpg"), 100, 100, "JPG");
    std::string carpeta = "Imagenes", guardada;
    // The path differs from the stored file's in letter case alone and is taken as the same file.
    // A copy would fail where case counts, since no IMAGENES/5.JPG exists there.
    ASSERT_TRUE(GenerarMiniaturas(carpeta, Prog("IMAGENES/5.JPG").string(), "5", 0, guardada, true));
    EXPECT_EQ(picture_test::SizeOf(Prog("Imagenes/thumbs0/5.bmp")), QSize(20, 20));
}

TEST_F(PictureStore, FailedCopyIsReportedAndTouchesNothing) {
    std::string carpeta = "Imagenes", guardada;
    EXPECT_FALSE(GenerarMiniaturas(carpeta, "/no/such/a.png", "7", 0, guardada, true));
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].prompt, "No se pudo cargar la imagen /no/such/a.png\r\nen Imagenes/7.jpg");
    EXPECT_FALSE(fs::exists(Prog("Imagenes/thumbs0/7.bmp")));
}

TEST_F(PictureStore, UnsafeCodesStayInsideThePictureFolder) {
    testing_support::TempDir src{"prodinfo-src"};
    picture_test::WritePicture(src / "a.png", 10, 10);
    std::string carpeta = "Imagenes", guardada;
    ASSERT_TRUE(GenerarMiniaturas(carpeta, (src / "a.png").string(), "../../evil", 0, guardada, true));
    // The slashes become underscores and one more goes before the leading dot.
    EXPECT_EQ(guardada, "Imagenes/_.._.._evil.jpg");
    EXPECT_TRUE(fs::exists(Prog("Imagenes/_.._.._evil.jpg")));
    // This is where the code would lead from Imagenes if its dots were followed.
    EXPECT_FALSE(fs::exists(prog.dir.Path().parent_path() / "evil.jpg"));

    fs::create_directories(Prog("outside"));
    picture_test::WritePicture(Prog("outside/x.jpg"), 5, 5, "JPG");
    BorrarImagenYMiniaturas("Imagenes", "../outside/x", 0);
    EXPECT_TRUE(fs::exists(Prog("outside/x.jpg")));
}

TEST_F(PictureStore, RemovesPictureFilesAndThumbnailsOfTheCode) {
    fs::create_directories(Prog("Imagenes"));
    // The five forms of 123 go. 1234 shares just a prefix and 123_2 has another number, so both
    // stay.
    for (const char* f : {"123.jpg", "123.jpeg", "123.bmp", "123.gif", "123.png", "1234.jpg", "123_2.jpg"})
        std::ofstream(Prog(std::string("Imagenes/") + f)) << "x";
    for (int k = 0; k < 5; ++k) {
        fs::create_directories(Prog("Imagenes/thumbs" + std::to_string(k)));
        std::ofstream(Prog("Imagenes/thumbs" + std::to_string(k) + "/123.bmp")) << "x";
    }
    BorrarImagenYMiniaturas("Imagenes", "123 ", 0);
    std::vector<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(Prog("Imagenes")))
        if (e.is_regular_file()) left.push_back(fs::relative(e.path(), Prog("Imagenes")).string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"1234.jpg", "123_2.jpg"}));
}

// A FIFO is no picture: a picture or thumbnail put in the store as a FIFO
// is taken as missing wherever the program looks for one, read, copies or
// removes one, and nothing waits on it, whether another program holds it
// open or not. Each case runs in a child that the alarm ends should it hang.
TEST_F(PictureStore, AFifoIsNoPictureAndIsNeverWaitedOn) {
    fs::create_directories(Prog("Imagenes/thumbs4"));
    const fs::path fifo = Prog("Imagenes/thumbs4/123.bmp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Each step returns a word instead of asserting, because a failed expectation inside a child
    // process would not reach the test's own results.
    const struct {
        const char* caso;
        std::function<std::string()> paso;
        const char* esperado;
    } casos[] = {
        {"its existence, as the lookup's thumbnails and the article window ask",
         [&] { return std::string(ExisteArchivo(fifo.string()) || ArchivoExiste(fifo.string()) ? "existe" : "falta"); },
         "falta"},
        {"its size", [&] { return std::string(images::PictureSize(fifo.string()) ? "medida" : "ninguna"); }, "ninguna"},
        {"a thumbnail made from it",
         [&] {
             return std::string(images::WriteScaledBitmap(fifo.string(), 5, 5, Prog("t.bmp").string()) ? "hecha"
                                                                                                        : "ninguna");
         },
         "ninguna"},
        {"stored as an article's picture",
         [&] {
             std::string carpeta = "Imagenes", guardada;
             host.AnswerNext(forms::vbOK);
             return std::string(GenerarMiniaturas(carpeta, fifo.string(), "7", 0, guardada, true) ? "guardada"
                                                                                                   : "no");
         },
         "no"},
        {"removed with the article's pictures: left alone",
         [&] {
             BorrarImagenYMiniaturas("Imagenes", "123", 0);
             return std::string(fs::is_fifo(fifo) ? "queda" : "borrada");
         },
         "queda"},
    };
    for (const auto& c : casos) {
        for (const bool sostenida : {false, true}) {
            SCOPED_TRACE(std::string(c.caso) + (sostenida ? ", the FIFO held open" : ""));
            const auto hijo = test_support::InChild([&] {
                ::alarm(60);
                // Opening for reading and writing does not wait on Linux, whereas opening to read
                // waits for a writer. With the FIFO held open like this, a read would be what
                // hangs. The descriptor stays open until the child ends.
                if (sostenida) ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
                return c.paso();
            });
            EXPECT_TRUE(hijo.Succeeded()) << "waited on the FIFO (status " << hijo.status << ")";
            EXPECT_EQ(hijo.text, c.esperado);
        }
    }
}

TEST_F(PictureStore, ResolverRutaAndSafeNames) {
    const std::string p = prog.dir.Path().string();
    // A path with a file extension stays a file; one without is a folder and gets a slash.
    EXPECT_EQ(ResolverRuta("Imagenes"), p + "/Imagenes/");
    EXPECT_EQ(ResolverRuta("/fotos"), "/fotos/");
    EXPECT_EQ(ResolverRuta("Imagenes/a.jpg"), p + "/Imagenes/a.jpg");
    EXPECT_EQ(ResolverRuta("/x/a.jpg"), "/x/a.jpg");
    EXPECT_EQ(ResolverRuta("ab"), "");

    // A final .jpg or .png keeps its dot, .jpeg is dropped, and other dots and slashes become
    // underscores one by one, so ../x gives ___x. The extension is matched in lower case.
    const std::pair<const char*, const char*> names[] = {
        {"12.5", "12_5"},     {"a.b.jpg", "a_b.jpg"}, {"foto.jpeg", "foto"},     {"foto.JPG", "foto_JPG"},
        {"x.png", "x.png"},   {"a/b", "a_b"},         {"../x", "___x"},           {"..", "__"},
    };
    for (const auto& [in, out] : names) EXPECT_EQ(NombreImagenSeguro(in), out) << in;
    EXPECT_EQ(NombreArchivoSeguro(".."), "_..");
    EXPECT_EQ(NombreArchivoSeguro("a\\b:c"), "a_b_c");
}

TEST(Fitting, WorkedValues) {
    struct Case {
        float w, h, nw, nh;
    };
    const Case cases[] = {
        {4000, 3000, 2775, 2081.25f}, {2000, 4000, 1267.5f, 2535}, {1000, 800, 1000, 800}, {500, 300, 500, 300}};
    for (const auto& c : cases) {
        // The box has the size of the test window's PicLogo. 4000 x 3000 shrinks by 2775/4000 =
        // 0.69375, giving a height of 2081.25; a smaller picture keeps its size.
        float w = c.w, h = c.h, mw = 2775, mh = 2535, nw = 0, nh = 0;
        AjustarATamano(w, h, mw, mh, nw, nh);
        EXPECT_FLOAT_EQ(nw, c.nw) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(nh, c.nh) << c.w << "x" << c.h;
    }
    // Shrunk to the width this picture would still be 2682.5 high, over 2535, so the height
    // decides: 3000 x 2535/2900 = 2622.41.
    float w = 3000, h = 2900, mw = 2775, mh = 2535, nw = 0, nh = 0;
    AjustarATamano(w, h, mw, mh, nw, nh);
    EXPECT_NEAR(nw, 2622.41, 0.01);
    EXPECT_FLOAT_EQ(nh, 2535);
}

}  // namespace
