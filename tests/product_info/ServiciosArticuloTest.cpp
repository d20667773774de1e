/*
 * Drives the article window's web services from a small test window: the master base look-up, the
 * product look-up with its offers and icons, the picture commands and the web search.
 * VentanaPrueba supplies the controls and the two hooks; the fixture supplies a settings database,
 * a local HTTP server with canned answers, a cache folder and a scripted host for dialogs,
 * clipboard and opened addresses. A test typically sets an answer or a setting, calls a service,
 * then reads the controls, the server's list of requests or the host's log. Settings are read
 * again at a look-up, so a test may change them while the window lives.
 */
#include "product_info/ServiciosArticulo.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <linux/posix_acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "PictureFixture.h"
#include "TestHttpServer.h"
#include "ado/DataSources.h"
#include "database/DB_Dll.h"
#include "forms/ScriptedHost.h"
#include "runtime/Locale.h"
#include "runtime/Strings.h"
#include "testing/Acl.h"
#include "testing/SchemaLoader.h"
#include "testing/ScopedEnv.h"
#include "testing/SqliteFile.h"
#include "support/InChild.h"
#include "support/MainDatabase.h"
#include "trust/Trust.h"

namespace fs = std::filesystem;
using product_info::ServiciosArticulo;

namespace {

// The controls of the article window that the services use, with its two
// hooks recording what they were asked.
class VentanaPrueba : public forms::Form, public ServiciosArticulo {
public:
    forms::Label& LblProceso = New<forms::Label>("LblProceso");
    forms::CheckBox& ChkBaseMaestra = New<forms::CheckBox>("ChkBaseMaestra");
    forms::Label& Label9 = New<forms::Label>("Label9");
    forms::ControlArray<forms::TextBox>& TxtFields = NewArray<forms::TextBox>("TxtFields");
    forms::ControlArray<forms::TextBox>& TxtDesc = NewArray<forms::TextBox>("TxtDesc");
    forms::ControlArray<forms::Label>& lblDesc = NewArray<forms::Label>("lblDesc");
    forms::Image& imglogo = New<forms::Image>("imglogo");
    forms::PictureBox& PicLogo = New<forms::PictureBox>("PicLogo");
    forms::ImageList& ImageList1 = New<forms::ImageList>("ImageList1");
    forms::ListView& ListView1 = New<forms::ListView>("ListView1");
    forms::Label& lblMensaje = New<forms::Label>("lblMensaje");

    std::string mRutaImagenes = "Imagenes";
    // False stands for a new article, whose picture may be filled in; true keeps the stored one.
    // The services hold a pointer to it, so a test can change it after construction.
    bool mExiste = false;
    int inicializadas = 0;
    std::vector<std::pair<std::string, std::string>> codigos;

    VentanaPrueba() : forms::Form("FrmArtAlta") {
        // Both order and names count for the tests: Campo looks up a column, while TxtFields(0)
        // serves as the article's code and TxtFields(1) as its description. The loop's 14 must
        // follow the length of this list.
        const char* campos[] = {"IdArticulo", "Descripcion", "Precio",  "IdUnidad", "IdRubro",
                                "IdTipo",     "IdFamilia",   "Costo",   "Codigo",   "TasaIVA",
                                "Utl_P1",     "CodigoArtProveedor", "CuentaProveedor", "RutaImagen"};
        for (int i = 0; i < 14; ++i) TxtFields.Add(i).SetDataField(campos[i]);
        const char* descs[] = {"IdRubro", "idTipo", "IdUnidad", "idFamilia"};
        for (int i = 0; i < 4; ++i) TxtDesc.Add(i).SetDataField(descs[i]);
        const char* labels[] = {"IdRubro", "idTipo", "IdUnidad", "idFamilia", "CuentaProveedor"};
        for (int i = 0; i < 5; ++i) lblDesc.Add(i).SetDataField(labels[i]);
        PicLogo.SetWidth(2775);
        PicLogo.SetHeight(2535);
        PrepararListaPrecios(ListView1);
        ChkBaseMaestra.SetValue(forms::vbChecked);
        // The services are handed these addresses, so the controls must exist first; base classes
        // are built before the members, which is why this is done here and not in a base
        // constructor.
        EnlazarControles({this, &LblProceso, &ChkBaseMaestra, &Label9, &TxtFields, &TxtDesc, &lblDesc, &imglogo,
                          &PicLogo, &ImageList1, &ListView1, &lblMensaje, &mRutaImagenes, &mExiste});
    }
    // Throws on an unknown column, so a misspelt name fails the test instead of reading some other
    // box.
    forms::TextBox& Campo(const char* columna) {
        for (auto& t : TxtFields)
            if (vb::EqualsNoCase(t.DataField(), columna)) return t;
        throw std::logic_error(columna);
    }
    // Clears the text boxes as for a new article and counts the calls, so tests can tell a full
    // look-up from one that fills the prices alone.
    void Inicializa() override {
        ++inicializadas;
        for (auto& t : TxtFields) t.SetText("");
    }
    // Gives C1, C2, C3 in order of call, so that the code found in a box tells which question
    // filled it.
    std::string ElCodigo(std::string& Tabla, std::string& Valor) override {
        codigos.emplace_back(Tabla, Valor);
        return "C" + std::to_string(codigos.size());
    }
};

std::string PictureBytes(int w, int h, const char* format) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray data;
    QBuffer b(&data);
    b.open(QIODevice::WriteOnly);
    img.save(&b, format);
    return data.toStdString();
}

// Offers around "today", 10 March 2025.
const char* kProductWithOffers = R"({"data": {"description": "Leche Entera", "imageLinkToDownload": "x",
  "imageName": "photo.big.png", "descriptionBrand": "La Vaca", "descriptionUnitOfMeasurement": "Litro",
  "prices": [
    {"commerce": "Ayer", "priceDate": "2025-03-09", "isAvailable": true, "availableQuantity": 5, "currentPrice": 1, "url": "https://a.example/"},
    {"commerce": "Gratis", "priceDate": "2025-03-10", "isAvailable": true, "availableQuantity": 1, "currentPrice": 0, "url": "https://g.example/"},
    {"commerce": "Caro", "priceDate": "2025-03-11", "isAvailable": true, "availableQuantity": 2, "currentPrice": 10, "url": "https://c.example/"},
    {"commerce": "Viejo", "priceDate": "2025-03-05", "isAvailable": true, "availableQuantity": 3, "currentPrice": 2, "url": "file:///etc/passwd"},
    {"commerce": "Cuatro", "priceDate": "2025-03-06", "isAvailable": true, "availableQuantity": -1, "currentPrice": 2, "url": ""},
    {"commerce": "Caro", "priceDate": "2025-03-10", "isAvailable": false, "availableQuantity": 2, "currentPrice": 3.456, "url": ""}
  ]}})";

class ArticleServices : public ::testing::Test {
protected:
    testing_support::TempDir dir{"prodinfo-win"};
    testing_support::TempDir cache{"prodinfo-cache"};
    // The services take their cache folder from this variable, so downloaded pictures and icons
    // can be looked for in cache.
    testing_support::ScopedEnv temp{"Temp", cache.Path().string()};
    // Built before the server and destroyed after it, because the handler reads it. The services
    // share this one server and are told apart by the start of the path.
    std::map<std::string, test_http::Answer> answers;
    test_http::Server server{[this](const std::string& target) {
        auto it = answers.find(target);
        if (it != answers.end()) return it->second;
        return test_http::Answer{404, "text/html", "<html>404</html>"};
    }};
    forms::ScriptedHost host;
    forms::HostScope use{host};
    // A pointer, so that a test can destroy the window early and TearDown can do so before the
    // database goes.
    std::unique_ptr<VentanaPrueba> w;

    void SetUp() override {
        // Instances left by an earlier test could still belong to its deleted database.
        ResetDatabaseInstances();
        testing_support::BuildDatabase(dir / "OSTRANA.db", testing_support::DatabaseKind::Main, false);
        test_support::MapeaServidorLocal(dir);
        ASSERT_TRUE(test_support::ConectaAdministrador());
        // Fixes today, from which the age of an offer and the best offer are worked out.
        host.SetNow(vb::DateTime::fromParts(2025, 3, 10, 9, 0, 0));
        // The slash at the end is needed: the barcode is added straight after it, as in
        // /maestra/779001.
        Setting("WSArticulos", server.BaseUrl() + "/maestra/");
        Setting("WS_PRODUCTINFO_URL", server.BaseUrl());
        Setting("WS_PRODUCTINFO_API_KEY", "k");
        answers["/ProductInfo/779001?ApiKey=k"] = {200, "application/json", kProductWithOffers};
        answers["/ProductImage/779001?ApiKey=k&format=JPG"] = {200, "image/png", PictureBytes(300, 100, "PNG")};
        for (const char* shop : {"Ayer", "Gratis", "Caro", "Viejo", "Cuatro"})
            answers[std::string("/CommerceFavIcon/") + shop + "?ApiKey=k&format=ICO"] = {200, "image/x-icon",
                                                                                        PictureBytes(16, 16, "ICO")};
        w = std::make_unique<VentanaPrueba>();
    }
    void TearDown() override {
        // The window goes first, since destroying it still deletes unsaved pasted files. The rest
        // is state of the whole process and would reach the next test.
        w.reset();
        ResetDatabaseInstances();
        ado::DataSources::SetPath("");
        suite::App::Reset();
    }
    void Setting(const std::string& clave, const std::string& valor) {
        // Writes through a connection of its own, gone on return, so a setting can change while
        // the window lives. Delete and insert leave one row for the key.
        testing_support::SqliteFile db(dir / "OSTRANA.db");
        db.Execute("DELETE FROM TA_CONFIGURACION WHERE Clave = '" + clave + "'");
        db.Execute("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES ('DATOS', '" + clave + "', '" + valor +
                   "')");
    }
    int Requests(const std::string& prefix) const {
        int n = 0;
        for (const auto& t : server.Targets()) n += t.rfind(prefix, 0) == 0;
        return n;
    }
};

TEST_F(ArticleServices, MasterBaseHitFillsCodesAndReferencePrices) {
    answers["/maestra/779001"] = {200, "application/json",
                                  R"([{"descripcion": "LECHE [ENTERA] 1L", "descRubro": "LACTEOS", "descMarca": "LA VACA",
                                       "descFamilia": "F", "descUnidad": "LITRO"}])"};
    bool pError = false;
    std::string mensaje = "m";
    // The square brackets in the description must come through whole, although the answer itself
    // is an array in brackets.
    EXPECT_EQ(w->ObtenerDescMaestra("779001", pError, mensaje), "LECHE [ENTERA] 1L");
    EXPECT_FALSE(pError);
    EXPECT_EQ(mensaje, "m");
    // Three codes are asked for, in this order; the family in the answer leads to no question.
    EXPECT_EQ(w->codigos, (std::vector<std::pair<std::string, std::string>>{
                              {"v_ta_rubros", "LACTEOS"}, {"V_TA_TipoArticulo", "LA VACA"}, {"v_ta_unidad", "LITRO"}}));
    EXPECT_EQ(w->Campo("IdRubro").Text(), "C1");
    EXPECT_EQ(w->Campo("IdTipo").Text(), "C2");
    EXPECT_EQ(w->Campo("IdUnidad").Text(), "C3");
    EXPECT_EQ(w->lblDesc(0).Caption(), "LACTEOS");
    EXPECT_EQ(w->lblDesc(2).Caption(), "LITRO");
    EXPECT_EQ(w->inicializadas, 0);  // the reference prices alone
    EXPECT_EQ(w->Label9.Tag(), "779001");
    EXPECT_EQ(w->LblProceso.Caption(), "Consultando Base Maestra...");
    EXPECT_EQ(w->LblProceso.BackColor(), 0x00FFFF);
    // A hit in the master base still asks the product service, but for the offers: its description
    // is not taken, so pDescription stays empty.
    EXPECT_EQ(w->ListView1.ListItems().Count(), 6);
    EXPECT_EQ(w->pDescription, "");
    // The master base's own picture is fetched for a new article.
    EXPECT_EQ(w->Campo("RutaImagen").Text(), (cache / "photo.big.png").string());
}

TEST_F(ArticleServices, ReferenceRowsBestAndStaleOffers) {
    vb::ScopedLocale es(vb::Locale::esAR());
    bool e = false;
    std::string m;
    // With the last argument true the list is filled and no description is returned.
    EXPECT_EQ(w->ObtenerDescMaestra2025("779001", e, m, true), "");
    auto& items = w->ListView1.ListItems();
    ASSERT_EQ(items.Count(), 6);
    const auto& row = items.Item(6);
    EXPECT_EQ(row.Text(), "Caro");
    EXPECT_EQ(row.SubItems(1), "10/03/25");
    EXPECT_EQ(row.SubItems(2), "$ 3,46");
    EXPECT_EQ(row.SubItems(3), "2");
    EXPECT_EQ(row.SubItems(4), "NO");
    // Yesterday's cheap offer is never best; the 0 offer of today is, and a
    // later dearer offer does not replace it.
    EXPECT_EQ(items.Item(2).ForeColor(), 65280);
    EXPECT_TRUE(items.Item(2).Bold());
    EXPECT_TRUE(items.Item(2).SubItemBold(5));
    EXPECT_EQ(items.Item(1).ForeColor(), forms::vbWindowText);
    EXPECT_EQ(items.Item(3).ForeColor(), forms::vbWindowText);
    // From 5 to 10 March are five days and the row is marked; the row of 6 March, four days old,
    // is not, so the limit lies between them.
    EXPECT_EQ(items.Item(4).ForeColor(), 255);  // five days old
    EXPECT_FALSE(items.Item(4).Bold());
    EXPECT_EQ(items.Item(5).ForeColor(), forms::vbWindowText);  // negative quantity, four days old
    EXPECT_EQ(items.Item(6).ForeColor(), 255);  // not available
    // One icon per shop, fetched once, kept in the cache.
    EXPECT_EQ(w->ImageList1.Count(), 5);
    EXPECT_EQ(Requests("/CommerceFavIcon/Caro"), 1);
    EXPECT_EQ(w->ListView1.SmallIcons(), &w->ImageList1);
    EXPECT_TRUE(fs::exists(cache / "Carofav-icon.ico"));
    // The second look-up finds the icons in the cache and the image list, so both counts stay at
    // five for six rows.
    w->ObtenerDescMaestra2025("779001", e, m, true);
    EXPECT_EQ(Requests("/CommerceFavIcon/"), 5);
    EXPECT_EQ(w->ImageList1.Count(), 5);
}

TEST_F(ArticleServices, ProductLookupFillsANewArticleAndItsPicture) {
    bool e = false;
    std::string m;
    w->Campo("Precio").SetText("99");
    EXPECT_EQ(w->ObtenerDescMaestra2025("779001", e, m, false), "LECHE ENTERA");
    EXPECT_EQ(w->inicializadas, 1);
    EXPECT_EQ(w->Campo("Precio").Text(), "");
    EXPECT_EQ(w->Campo("Codigo").Text(), "779001");
    EXPECT_EQ(w->Campo("Descripcion").Text(), "LECHE ENTERA");
    // The brand goes to the box of idTipo and the unit to that of IdUnidad, in upper case like the
    // description.
    EXPECT_EQ(w->TxtDesc(1).Text(), "LA VACA");
    EXPECT_EQ(w->TxtDesc(2).Text(), "LITRO");
    EXPECT_EQ(w->pDescriptionBrand, "LA VACA");
    EXPECT_EQ(w->pImageName, "photo.big.png");
    // The name is cut at its first dot and .jpg is added.
    const fs::path picture = cache / "photo.jpg";
    EXPECT_EQ(w->Campo("RutaImagen").Text(), picture.string());
    EXPECT_TRUE(fs::exists(picture));
    EXPECT_FALSE(w->imglogo.Picture().IsEmpty());
    EXPECT_FALSE(w->PicLogo.Picture().IsEmpty());
    // At 15 twips a pixel 300 x 100 is 4500 x 1500. The width decides: 2775/4500 times 1500 is
    // 925.
    EXPECT_DOUBLE_EQ(w->UltimoDibujo().width, 2775);  // 4500 x 1500 twips shrunk to the box
    EXPECT_NEAR(w->UltimoDibujo().height, 925, 0.01);

    // A cached picture is used without a request.
    w->ObtenerDescMaestra2025("779001", e, m, false);
    EXPECT_EQ(Requests("/ProductImage/"), 1);
}

// The cache folder is made as the program's other folders are: each missing
// folder for the user alone, whatever the umask and a default ACL above.
TEST_F(ArticleServices, CacheFolderIsMadeForTheUserAlone) {
    testing_support::TempDir base{"prodinfo-xdg"};
    const uint32_t otro = 65533;  // an id of no account here
    // Gives another account full rights by default on what is created below. The result tells
    // whether the list could be set; if not, the check on the rights is left out.
    const bool acl = testing_support::SetAcl(base.Path().string(), 7, {{ACL_USER, 7, otro}}, 7, true);
    testing_support::ScopedEnv sinTemp{"Temp", std::nullopt};
    testing_support::ScopedEnv xdg{"XDG_CACHE_HOME", (base / "cache").string()};
    // With umask 0 a folder made without a narrow mode would be open to everyone. It is put back
    // before the checks because it holds for the whole process.
    const mode_t anterior = ::umask(0);
    const std::string carpeta = w->ObtenerCarpetaTemporal();
    ::umask(anterior);
    EXPECT_EQ(carpeta, (base / "cache" / "variaciones-productinfo").string());
    for (const fs::path& p : {base / "cache", base / "cache" / "variaciones-productinfo"}) {
        SCOPED_TRACE(p.string());
        EXPECT_EQ(fs::status(p).permissions(), fs::perms::owner_all);
        if (acl) { EXPECT_EQ(testing_support::AclRightsOf(p.string(), otro), 0); }
    }
}

// A cache folder another account made first, or can write in, is not used:
// the article and its offers are still filled, without picture or icons.
TEST_F(ArticleServices, ACacheFolderThatIsNotTheUsersOwnIsNotUsed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another account";
    testing_support::TempDir base{"prodinfo-xdg"};
    testing_support::ScopedEnv sinTemp{"Temp", std::nullopt};
    testing_support::ScopedEnv xdg{"XDG_CACHE_HOME", base.Path().string()};
    const fs::path ajena = base / "variaciones-productinfo";
    // The first folder has a foreign owner, though its group and others cannot write; the second
    // belongs to root, the user here, yet a foreign group can write. Either reason is enough to
    // refuse it.
    const struct {
        const char* caso;
        uid_t dueno;
        gid_t grupo;
        fs::perms modo;
    } casos[] = {
        {"made by another account", 65534, 65534, fs::perms::owner_all | fs::perms::others_read |
                                                  fs::perms::others_exec},
        {"another account's group writes", 0, 65534, fs::perms::owner_all | fs::perms::group_all},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        fs::create_directories(ajena);
        fs::permissions(ajena, c.modo);
        ASSERT_EQ(::chown(ajena.c_str(), c.dueno, c.grupo), 0);
        // An empty path means there is no cache, and the steps below then go without files.
        EXPECT_EQ(w->ObtenerCarpetaTemporal(), "");
        bool e = false;
        std::string m;
        EXPECT_EQ(w->ObtenerDescMaestra2025("779001", e, m, false), "LECHE ENTERA");
        EXPECT_EQ(w->ListView1.ListItems().Count(), 6);
        EXPECT_EQ(w->Campo("RutaImagen").Text(), "");
        EXPECT_TRUE(w->imglogo.Picture().IsEmpty());
        EXPECT_EQ(w->ImageList1.Count(), 0);
        EXPECT_EQ(Requests("/ProductImage/") + Requests("/CommerceFavIcon/"), 0);
        EXPECT_TRUE(fs::is_empty(ajena));
        // The next case needs a folder made anew by this user, with no trace of the last owner.
        fs::remove_all(ajena);
    }
}

// With no home at all the cache lies in the temporary folder under a name of
// the account's own, and not where another account made it first.
TEST_F(ArticleServices, WithoutAHomeTheCacheIsTheAccountsOwnInTheTemporaryFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as an account without a home";
    std::error_code ec;
    if (fs::exists(trust::AccountOf(65534).home, ec)) GTEST_SKIP() << "nobody has a home here";
    // One folder is free, the other has both possible names taken; both get the mode usual for
    // /tmp, so account 65534 can create entries in them.
    testing_support::TempDir limpia{"prodinfo-tmp"}, ocupada{"prodinfo-tmp"};
    for (const auto* d : {&limpia, &ocupada}) fs::permissions(d->Path(), fs::perms::all | fs::perms::sticky_bit);
    // Another account took both names first in one of them.
    for (const char* nombre : {"variaciones-productinfo", "variaciones-productinfo-65534"}) {
        fs::create_directory(ocupada / nombre);
        ASSERT_EQ(::chown((ocupada / nombre).c_str(), 1, 1), 0);
    }
    // These variables could lead elsewhere; without them tmp, set in the child, decides.
    testing_support::ScopedEnv sinTemp{"Temp", std::nullopt};
    testing_support::ScopedEnv sinXdg{"XDG_CACHE_HOME", std::nullopt};
    testing_support::ScopedEnv sinHome{"HOME", std::nullopt};
    testing_support::ScopedEnv sinTemp2{"temp", std::nullopt};
    // The account and tmp change in the child alone, so the test process stays root. The text
    // returned holds one line per call.
    const auto hijo = test_support::InChild(
        [&] {
            ::setenv("tmp", limpia.Path().c_str(), 1);
            std::string salida = w->ObtenerCarpetaTemporal() + "\n";
            ::setenv("tmp", ocupada.Path().c_str(), 1);
            return salida + w->ObtenerCarpetaTemporal() + "\n";
        },
        test_support::Account{65534, 65534});
    ASSERT_TRUE(hijo.Succeeded()) << hijo.status;
    const fs::path propia = limpia / "variaciones-productinfo-65534";
    // The second line is empty: with both names taken by account 1 there is no cache.
    EXPECT_EQ(hijo.text, propia.string() + "\n\n");
    struct stat st {};
    ASSERT_EQ(::stat(propia.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    // The mask takes in the sticky and set-id bits, so the mode must be exactly 0700.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

TEST_F(ArticleServices, StoredArticleKeepsItsPicture) {
    w->mExiste = true;
    w->Campo("RutaImagen").SetText("Imagenes/5.jpg");
    bool e = false;
    std::string m;
    // The offers are wanted even for a stored article; the picture it already has is neither
    // replaced nor requested.
    w->ObtenerDescMaestra2025("779001", e, m, true);
    EXPECT_EQ(w->Campo("RutaImagen").Text(), "Imagenes/5.jpg");
    EXPECT_TRUE(w->imglogo.Picture().IsEmpty());
    EXPECT_EQ(Requests("/ProductImage/"), 0);
    EXPECT_EQ(w->ListView1.ListItems().Count(), 6);
}

TEST_F(ArticleServices, MasterBaseMissesAndFailures) {
    bool e = false;
    std::string m;
    // An empty array is the answer for an unknown code, and is reported on the window without a
    // dialog.
    answers["/maestra/2"] = {200, "application/json", "[]"};
    EXPECT_EQ(w->ObtenerDescMaestra("2", e, m), "");
    EXPECT_TRUE(e);
    EXPECT_EQ(m, "Actualmente el codigo informado no existe en la base maestra");
    EXPECT_EQ(w->LblProceso.Caption(), m);
    EXPECT_EQ(w->LblProceso.BackColor(), 0xFFFFFF);

    // A blank description hands the whole article to the product look-up.
    answers["/maestra/779001"] = {200, "application/json", R"([{"descripcion": "  "}])"};
    // Reset before the call, so that true must come from this look-up. The article is filled in
    // although the call returns no text and reports an error.
    e = false;
    EXPECT_EQ(w->ObtenerDescMaestra("779001", e, m), "");
    EXPECT_TRUE(e);
    EXPECT_EQ(w->Campo("Descripcion").Text(), "LECHE ENTERA");
    EXPECT_EQ(w->LblProceso.Caption(), m);

    // An error page is no answer.
    answers["/maestra/3"] = {500, "text/html", "<html>[oops]</html>"};
    e = false;
    // The status decides: the brackets in the page do not make it an array.
    EXPECT_EQ(w->ObtenerDescMaestra("3", e, m), "");
    EXPECT_TRUE(e);
    EXPECT_TRUE(host.Messages().empty());

    // An answer that is no JSON goes to the error dialog.
    answers["/maestra/4"] = {200, "text/plain", "hello"};
    host.AnswerNext(forms::vbAbort);
    e = false;
    EXPECT_EQ(w->ObtenerDescMaestra("4", e, m), "");
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_NE(host.Messages()[0].title.find("ObtenerDescMaestra"), std::string::npos);

    // An unreachable master base falls back to the product look-up.
    Setting("WSArticulos", "http://127.0.0.1:1/x/");
    e = false;
    // Here the product look-up answers for the master base: its description is returned and no
    // error is flagged, unlike the blank description above.
    EXPECT_EQ(w->ObtenerDescMaestra("779001", e, m), "LECHE ENTERA");
    EXPECT_FALSE(e);
}

TEST_F(ArticleServices, MasterBaseNotAskedWhenOffUnsetOrBlank) {
    bool e = false;
    std::string m;
    w->ChkBaseMaestra.SetValue(forms::vbUnchecked);
    EXPECT_EQ(w->ObtenerDescMaestra("779001", e, m), "");
    EXPECT_EQ(w->LblProceso.Caption(), "Consultando Base Maestra DESACTIVADA...");
    w->ChkBaseMaestra.SetValue(forms::vbChecked);

    host.AnswerNext(forms::vbOK);
    // Blanks count as no code. The operator's dialog and the text handed back are worded
    // differently.
    EXPECT_EQ(w->ObtenerDescMaestra("  ", e, m), "");
    EXPECT_TRUE(e);
    EXPECT_EQ(m, "Debe informar el codigo.");
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].prompt, "Debe informar el numero de Codigo de Barras");
    EXPECT_EQ(host.Messages()[0].title, "Aviso al Operador");

    // A setting of blanks counts as not configured, which is told on the window but is no error.
    Setting("WSArticulos", " ");
    EXPECT_EQ(w->ObtenerDescMaestra("779001", e, m), "");
    EXPECT_FALSE(e);
    EXPECT_EQ(w->LblProceso.Caption(), "NO ESTA CONFIGURADO EL WEB SERVICE DE ARTICULOS,  Vaya a Utilidades, "
                                       "Configuracion del Sistema, Solapa Articulos");
    // Covers the three cases together: the product service was not asked either.
    EXPECT_TRUE(server.Targets().empty());
}

TEST_F(ArticleServices, RequestTimeOutComesFromSettings) {
    Setting("WS_PRODUCTINFO_TIMEOUT", "0.3");
    // Later than any time-out here: the server drops it once the client hangs up.
    answers["/ProductInfo/8?ApiKey=k"] = {200, "application/json", kProductWithOffers, 120000};
    bool e = false;
    std::string m;
    w->ObtenerDescMaestra2025("8", e, m, true);
    EXPECT_EQ(w->Limites().totalTimeoutMs, 300);
    EXPECT_EQ(w->ErrMessage, "Se agoto el tiempo de espera de la respuesta");
    // Any positive time-out stays one: 0 would mean none.
    const struct {
        const char* valor;
        long ms;
        bool mensaje;
    } casos[] = {{"0.0004", 1, false}, {"0.0015", 1, false}, {"2", 2000, false}, {"0", 30000, false},
                 {"", 30000, false},   {"-1", 30000, true},  {"abc", 30000, true}, {"1,5", 1500, false}, {"1.0.0", 30000, true}};
    // 0.0015 s is 1.5 ms and is cut to 1; 0.0004 would be cut to 0 and is raised to 1. Zero and
    // empty text give the default of 30 seconds, and so do the invalid values, with a message. A
    // comma is read as a decimal point, so 1,5 is 1500 ms.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        Setting("WS_PRODUCTINFO_TIMEOUT", c.valor);
        const size_t antes = host.Messages().size();
        // Barcode 9 has no answer here; the limit is set whether or not the look-up succeeds, so
        // the 404 does not matter.
        w->ObtenerDescMaestra2025("9", e, m, true);
        EXPECT_EQ(w->Limites().totalTimeoutMs, c.ms);
        ASSERT_EQ(host.Messages().size(), antes + (c.mensaje ? 1 : 0));
        if (c.mensaje) {
            EXPECT_EQ(host.Messages().back().prompt, "Configuracion invalida: el valor de WS_PRODUCTINFO_TIMEOUT debe ser "
                                                     "un numero de segundos mayor o igual a 0");
        }
    }
    // The same invalid value is reported once, not at every look-up.
    const size_t antes = host.Messages().size();
    // The setting still holds 1.0.0 from the last round.
    w->ObtenerDescMaestra2025("9", e, m, true);
    EXPECT_EQ(host.Messages().size(), antes);
}

TEST_F(ArticleServices, APictureNameWithNothingBeforeItsDotIsCachedUnderTheBarcode) {
    const struct {
        const char* codigo;
        const char* nombre;
        // llenarlist is the last argument: false cuts the name at its first dot, true keeps it
        // whole. ../../evil.sh and .png begin with a dot, so nothing is left before it and the
        // barcode takes the place of the name.
        bool llenarlist;
        const char* archivo;
    } casos[] = {{"111", "../../evil.sh", false, "111.jpg"},
                 {"222", ".png", false, "222.jpg"},
                 {"333", ".png", true, "333.jpg"},
                 {"444", "foto.png", true, "foto.png"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        answers[std::string("/ProductInfo/") + c.codigo + "?ApiKey=k"] = {
            200, "application/json",
            std::string(R"({"data": {"description": "X", "imageName": ")") + c.nombre + R"(", "prices": []}})"};
        answers[std::string("/ProductImage/") + c.codigo + "?ApiKey=k&format=JPG"] = {200, "image/png",
                                                                                     PictureBytes(30, 10, "PNG")};
        bool e = false;
        std::string m;
        // With the list alone the window is not cleared, and the path of the round before would
        // still be there.
        w->Campo("RutaImagen").SetText("");
        w->ObtenerDescMaestra2025(c.codigo, e, m, c.llenarlist);
        EXPECT_EQ(w->Campo("RutaImagen").Text(), (cache / c.archivo).string());
        EXPECT_EQ(Requests(std::string("/ProductImage/") + c.codigo), 1);
    }
    EXPECT_FALSE(fs::exists(cache / "_.jpg"));
}

TEST_F(ArticleServices, OnlyAnUnreachableMasterBaseHandsOverToTheProductLookup) {
    bool e = false;
    std::string m;
    // A time-out is a failure of the service: the error dialog, no hand-over.
    Setting("WS_PRODUCTINFO_TIMEOUT", "0.3");
    answers["/maestra/779001"] = {200, "application/json", R"([{"descripcion": "LECHE"}])", 5000};
    // The answer takes 5 s against a limit of 0.3 s. Abort ends the look-up with the window
    // unfilled.
    host.AnswerNext(forms::vbAbort);
    EXPECT_EQ(w->ObtenerDescMaestra("779001", e, m), "");
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_NE(host.Messages()[0].title.find("ObtenerDescMaestra"), std::string::npos);
    EXPECT_EQ(Requests("/ProductInfo/"), 0);
    EXPECT_EQ(w->Campo("Descripcion").Text(), "");

    // Ignored: the look-up goes on without an answer.
    host.AnswerNext(forms::vbIgnore);
    e = false;
    // After Ignore the code counts as not found, which still does not bring in the product
    // service.
    EXPECT_EQ(w->ObtenerDescMaestra("779001", e, m), "");
    EXPECT_TRUE(e);
    EXPECT_EQ(w->LblProceso.Caption(), "Actualmente el codigo informado no existe en la base maestra");
    EXPECT_EQ(Requests("/ProductInfo/"), 0);

    // No connection at all: the product look-up fills the window.
    Setting("WSArticulos", "http://127.0.0.1:1/x/");
    e = false;
    EXPECT_EQ(w->ObtenerDescMaestra("779001", e, m), "LECHE ENTERA");
    // Still the two from the time-outs: a refused connection opens no dialog.
    EXPECT_EQ(host.Messages().size(), 2u);
    EXPECT_EQ(Requests("/ProductInfo/"), 1);
}

TEST_F(ArticleServices, FailedProductLookupShowsItsText) {
    bool e = false;
    std::string m;
    answers["/ProductInfo/9?ApiKey=k"] = {200, "application/json", R"({"error": {"message": "BARCODE NOT FOUND"}})"};
    EXPECT_EQ(w->ObtenerDescMaestra2025("9", e, m, false), "");
    EXPECT_EQ(w->LblProceso.Caption(),
              "No se ha podido consultar el EAN en el webservice, ha ocurrido el siguiente error: \r\n\r\n"
              "No se ha encontrado el CODIGO de BARRAS en nuestro web service");
    EXPECT_EQ(w->ListView1.ListItems().Count(), 0);
}

TEST_F(ArticleServices, OffersOpenOnlyAsWebAddresses) {
    bool e = false;
    std::string m;
    w->ObtenerDescMaestra2025("779001", e, m, true);
    host.AnswerNext(forms::vbOK);
    // No row is selected yet, so a message is shown and nothing is opened.
    w->ListView1_DblClick();
    EXPECT_EQ(host.Messages().back().prompt, "Debe seleccionar un item para abrir. Verifiquelo y vuelva a intentarlo");
    w->ListView1.SetSelectedItem(&w->ListView1.ListItems().Item(3));
    w->ListView1_DblClick();
    ASSERT_EQ(host.Opened().size(), 1u);
    EXPECT_EQ(host.Opened()[0].target, "https://c.example/");
    w->ListView1.SetSelectedItem(&w->ListView1.ListItems().Item(4));  // a file address
    host.AnswerNext(forms::vbOK);
    w->ListView1_DblClick();
    // Still the one from row 3: the file address of row 4 is turned down with a message.
    EXPECT_EQ(host.Opened().size(), 1u);
    bool cancel = false;
    w->ListView1_BeforeLabelEdit(cancel);
    EXPECT_TRUE(cancel);
}

TEST_F(ArticleServices, WebSearchEncodesTheDescriptionAsAFormValue) {
    w->Direcciones().paginaBusqueda = "https://search.example/?q=";
    // The ends are trimmed, but the two blanks inside stay and become two plus signs.
    w->TxtFields(1).SetText(" LECHE  ENTERA 1 L ");
    w->CmdGoogle_Click();
    w->TxtFields(1).SetText("A&B=C");
    w->CmdGoogle_Click();
    // The search page must be a web address as well; the count of two below shows that this one
    // was not opened.
    w->Direcciones().paginaBusqueda = "file:///bin/sh?q=";
    host.AnswerNext(forms::vbOK);
    w->CmdGoogle_Click();
    ASSERT_EQ(host.Opened().size(), 2u);
    EXPECT_EQ(host.Opened()[0].target, "https://search.example/?q=LECHE++ENTERA+1+L");
    EXPECT_EQ(host.Opened()[1].target, "https://search.example/?q=A%26B%3DC");
}

TEST_F(ArticleServices, PasteStoresATemporaryBitmapUntilTheSave) {
    const std::string png = PictureBytes(100, 60, "PNG");
    host.SetClipboardPicture(std::vector<std::uint8_t>(png.begin(), png.end()));
    w->TxtFields(0).SetText(" 12.5 ");
    w->CmdPegar_Click();
    const std::string ruta = w->Campo("RutaImagen").Text();
    ASSERT_FALSE(ruta.empty());
    const fs::path p(ruta);
    EXPECT_EQ(p.parent_path(), dir / "Imagenes");
    // The code is trimmed and its dot replaced, 12.5 giving 12_5; what follows the prefix differs
    // from paste to paste.
    EXPECT_EQ(p.filename().string().rfind("TMP_12_5_", 0), 0u);
    EXPECT_EQ(p.extension(), ".jpg");
    EXPECT_EQ(picture_test::FormatOf(p), "bmp");
    EXPECT_FALSE(w->imglogo.Picture().IsEmpty());
    // 100 x 60 pixels are 1500 x 900 twips; half of what is left is (2775 - 1500)/2 = 637.5 across
    // and (2535 - 900)/2 = 817.5 down.
    EXPECT_DOUBLE_EQ(w->UltimoDibujo().left, 637.5);  // 1500 x 900 twips, centred, not enlarged
    EXPECT_DOUBLE_EQ(w->UltimoDibujo().top, 817.5);
    w->BorrarImagenesTemporales();
    EXPECT_FALSE(fs::exists(p));
    w->CmdPegar_Click();
    const fs::path second(w->Campo("RutaImagen").Text());
    EXPECT_NE(second, p);  // every paste gets a file of its own
    EXPECT_TRUE(fs::exists(second));
    w.reset();  // unsaved pastes go with the window
    EXPECT_FALSE(fs::exists(second));
    w = std::make_unique<VentanaPrueba>();

    host.SetClipboardPicture({});
    host.AnswerNext(forms::vbAbort);
    w->CmdPegar_Click();
    ASSERT_EQ(host.Messages().size(), 1u);
}

TEST_F(ArticleServices, BrowseShowsEachPictureFormat) {
    // Qt reads GIF but does not write it, so this picture is given as bytes.
    const unsigned char gifBytes[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xFF, 0x00,
                                      0x00, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00,
                                      0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    const std::string gif(reinterpret_cast<const char*>(gifBytes), sizeof gifBytes);
    std::ofstream(dir / "p.gif", std::ios::binary) << gif;
    for (const char* fmt : {"BMP", "JPG", "PNG", "ICO"})
        picture_test::WritePicture(dir / (std::string("p.") + fmt), 32, 32, fmt);
    for (const char* file : {"p.BMP", "p.JPG", "p.PNG", "p.ICO", "p.gif"}) {
        SCOPED_TRACE(file);
        w->imglogo.SetPicture({});
        host.FileNext((dir / file).string());
        w->CmdBuscar1_Click();
        EXPECT_EQ(w->Campo("RutaImagen").Text(), (dir / file).string());
        EXPECT_FALSE(w->imglogo.Picture().IsEmpty());
        EXPECT_EQ(w->imglogo.ToolTipText(), (dir / file).string());
    }
    EXPECT_EQ(host.Dialogs().back().options.Filter, "Archivos de Imagenes|*.Bmp;*.Wmf;*.Jpg;*.Gif;*.ico");
    EXPECT_EQ(host.Dialogs().back().options.Title, "Buscar Archivos");
    EXPECT_TRUE(host.Messages().empty());

    // Cancelled: nothing changes.
    host.FileNext(std::nullopt);
    w->CmdBuscar1_Click();
    EXPECT_EQ(w->Campo("RutaImagen").Text(), (dir / "p.gif").string());

    // Remove empties the picture and its path.
    w->CmdQuitar1_Click();
    EXPECT_EQ(w->Campo("RutaImagen").Text(), "");
    EXPECT_TRUE(w->imglogo.Picture().IsEmpty());
    EXPECT_TRUE(w->PicLogo.Picture().IsEmpty());
}

TEST_F(ArticleServices, AsignarFotoOfMissingAndBrokenFiles) {
    picture_test::WritePicture(dir / "ok.png", 10, 10);
    // Puts a picture in PicLogo, so the steps below can tell kept from cleared.
    w->AsignarFoto((dir / "ok.png").string());
    ASSERT_FALSE(w->PicLogo.Picture().IsEmpty());

    std::ofstream(dir / "bad.jpg") << "not a picture";
    host.AnswerNext(forms::vbOK);
    w->AsignarFoto((dir / "bad.jpg").string());
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].title, "Aviso al operador!!!");
    // A broken file empties imglogo alone and tells the operator; a missing file, further down,
    // empties PicLogo too and says so in the tool tip without a dialog.
    EXPECT_TRUE(w->imglogo.Picture().IsEmpty());
    EXPECT_FALSE(w->PicLogo.Picture().IsEmpty());  // keeps what it showed

    w->AsignarFoto((dir / "none.png").string());
    EXPECT_EQ(w->imglogo.ToolTipText(), "No existe el archivo...");
    EXPECT_TRUE(w->PicLogo.Picture().IsEmpty());
    EXPECT_EQ(host.Messages().size(), 1u);

    // An empty picture is not drawn at all.
    w->AsignarFoto((dir / "ok.png").string());
    const forms::Picture shown = w->PicLogo.Picture();
    w->Escalar_Imagen({}, w->PicLogo);
    EXPECT_EQ(w->PicLogo.Picture(), shown);
}

TEST_F(ArticleServices, PictureServerDownloadShowsButDoesNotStore) {
    w->Direcciones().servidorImagenes = server.BaseUrl();
    // The address is the picture server, /UPC/, the trimmed barcode and .png.
    answers["/UPC/779001.png"] = {200, "image/png", PictureBytes(20, 10, "PNG")};
    w->Campo("Codigo").SetText(" 779001 ");
    w->TxtFields(0).SetText("55");
    w->DescargarImagen();
    EXPECT_EQ(w->lblMensaje.Caption(), "Imagen descargada con exito...");
    EXPECT_FALSE(w->PicLogo.Picture().IsEmpty());
    // The picture is shown for viewing alone: imglogo and the path box RutaImagen stay empty.
    EXPECT_TRUE(w->imglogo.Picture().IsEmpty());
    EXPECT_EQ(w->Campo("RutaImagen").Text(), "");
    EXPECT_EQ(w->Campo("Codigo").Text(), "779001");
    EXPECT_TRUE(fs::is_empty(dir / "Imagenes"));  // the download file is gone

    w->Campo("Codigo").SetText("000");
    w->DescargarImagen();
    EXPECT_EQ(w->lblMensaje.Caption(), "No se encontro la imagen para el Codigo 000");
    EXPECT_TRUE(fs::is_empty(dir / "Imagenes"));

    w->Campo("Codigo").SetText("");
    // With no code in the box the operator is asked for one; an empty reply ends the download.
    host.InputNext(std::string(""));
    w->DescargarImagen();
    EXPECT_EQ(w->lblMensaje.Caption(), "para descargar la imagen debe informar el codigo de barras...");
    EXPECT_EQ(host.Inputs().back().prompt, "Ingrese el codigo de barras");
    EXPECT_EQ(host.Inputs().back().title, "Codigo de Barra");

    w->Direcciones().servidorImagenes = "file:///tmp";
    w->Campo("Codigo").SetText("779001");
    w->DescargarImagen();
    // An address that is not http is reported in the same words as a picture that is not there.
    EXPECT_EQ(w->lblMensaje.Caption(), "No se encontro la imagen para el Codigo 779001");
}

}  // namespace
