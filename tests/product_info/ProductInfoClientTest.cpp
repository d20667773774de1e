/*
 * Runs the product information client against an HTTP server inside the test process and checks
 * what it reads, what it reports on failure and which addresses it requests. The fixture maps
 * request targets to canned answers; a test fills the map, calls the client, then compares the
 * client's fields, its error text or the server's list of targets. A target that is not in the map
 * gets a 404 page, so a wrongly built address shows as a failed call. The last test covers the URL
 * encoding routines, which need no server.
 */
#include "product_info/ProductInfoClient.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "TestHttpServer.h"
#include "runtime/Errors.h"
#include "runtime/Locale.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

using product_info::ProductInfoClient;

namespace {

// The quantities are ties, which tell half-to-even rounding from rounding up: 2.5 and 3.5 must
// give 2 and 4. The second offer lacks isAvailable and url to show their defaults.
const char* kProduct = R"({"data": {"description": "Leche Entera [1 L]", "imageLinkToDownload": "http://x/img",
  "imageName": null, "descriptionBrand": "La Vaca", "descriptionUnitOfMeasurement": "Litro",
  "prices": [
    {"commerce": "Super Uno", "priceDate": "2025-03-07T10:15:00", "isAvailable": true,
     "availableQuantity": 2.5, "currentPrice": 157.30005, "url": "https://uno.example/leche"},
    {"commerce": "Dos", "priceDate": "2025-03-08", "availableQuantity": 3.5, "currentPrice": 157.30015}
  ]}})";

class ClientTest : public ::testing::Test {
protected:
    // Declared before the server, so it is destroyed after it: the server's handler reads this map
    // for as long as it runs.
    std::map<std::string, test_http::Answer> answers;
    test_http::Server server{[this](const std::string& target) {
        // The target is compared exactly as sent, path, escapes and query together, so a key must
        // spell the parameters in the client's order.
        auto it = answers.find(target);
        if (it != answers.end()) return it->second;
        return test_http::Answer{404, "text/html", "<html><body>Not here</body></html>"};
    }};
    ProductInfoClient client;
    testing_support::TempDir dir{"prodinfo-client"};

    void SetUp() override {
        client.URL_SERVICE = server.BaseUrl();
        client.API_KEY = "k";
    }
    // Registers an answer under the address the client builds: 7790001 becomes
    // /ProductInfo/7790001?ApiKey=k. The code is not escaped here, so it must be one that
    // percent-encoding leaves as it is.
    void Product(const std::string& ean, std::string body, int status = 200) {
        answers["/ProductInfo/" + ean + "?ApiKey=k"] = {status, "application/json", std::move(body)};
    }
};

TEST_F(ClientTest, ReadsProductAnswerWhole) {
    vb::ScopedLocale es(vb::Locale::esAR());
    Product("7790001", kProduct);
    ASSERT_TRUE(client.GetProductInfo("7790001")) << client.ErrMessage;
    EXPECT_EQ(client.ErrMessage, "");
    EXPECT_EQ(client.Description, "Leche Entera [1 L]");
    EXPECT_EQ(client.ImageLinkToDownload, "http://x/img");
    // A null image name reads as empty text, while a null description or url makes the look-up
    // fail, as FailuresAndTheirMessages shows.
    EXPECT_EQ(client.ImageName, "");
    EXPECT_EQ(client.DescriptionBrand, "La Vaca");
    EXPECT_EQ(client.DescriptionUnitOfMeasurement, "Litro");
    const auto& p = client.Precios();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].commerce, "Super Uno");
    EXPECT_EQ(p[0].priceDate, vb::DateTime::fromParts(2025, 3, 7));
    EXPECT_TRUE(p[0].isAvailable);
    EXPECT_EQ(p[0].availableQuantity, 2);  // half to even
    // Prices are held to four decimals and a tie goes to the even digit: 157.30005 gives 157.3000,
    // and 157.30015 gives 157.3002.
    EXPECT_EQ(p[0].currentPrice, vb::Currency::fromText("157.3"));
    EXPECT_EQ(p[0].url, "https://uno.example/leche");
    EXPECT_FALSE(p[1].isAvailable);
    EXPECT_EQ(p[1].availableQuantity, 4);
    EXPECT_EQ(p[1].currentPrice, vb::Currency::fromText("157.3002"));
    EXPECT_EQ(p[1].url, "");
}

// A Boolean where a text is read is written in the run-time's words, as
// every Boolean shown as text.
TEST_F(ClientTest, ABooleanReadAsTextTakesTheRunTimesWords) {
    Product("7790002", R"({"data": {"description": true, "descriptionBrand": false, "prices": []}})");
    ASSERT_TRUE(client.GetProductInfo("7790002")) << client.ErrMessage;
    EXPECT_EQ(client.Description, "Verdadero");
    EXPECT_EQ(client.DescriptionBrand, "Falso");
}

// The name serves as trace label and as barcode, so each case has an address of its own on the
// server.
struct FailCase {
    const char* name;
    int status;
    std::string body;
    std::string message;  // "" means the whole body
};

// The description must come out in UTF-8 whichever accepted charset it was sent in. The literals
// are split after a hex escape because the escape would otherwise swallow the following a as
// another hex digit.
TEST_F(ClientTest, AnswersAreReadByTheirDeclaredCharset) {
    // "Ñandú" in each encoding.
    const std::string latin1 = "\xD1" "and\xFA", utf8 = "\xC3\x91" "and\xC3\xBA";
    const std::string noSoportado = "La respuesta del servicio usa un juego de caracteres no soportado: ";
    const std::string erroneo = "La respuesta del servicio no está escrita en el juego de caracteres ";
    const struct {
        std::string contentType;
        std::string description;
        // The table's long name shows the cut: six characters, three of them controls, plus 34 x
        // make 40, then three points. In the last case C2 85 is one control character and FF is no
        // UTF-8 at all, so two question marks stand before the ñ.
        std::string message;   // "" when the answer is read
    } casos[] = {
        {"application/json; charset=iso-8859-1", latin1, ""},
        {"application/json;charset=\"ISO-8859-1\"", latin1, ""},
        {"application/json; Charset=\"iso-8859\\-1\"", latin1, ""},
        {"application/json; charset=windows-1252", latin1, ""},
        {"application/json; charset=utf-8", utf8, ""},
        {"application/json", utf8, ""},
        {"application/json; charset=koi8-r", latin1, noSoportado + "koi8-r"},
        // Only the parameter named charset counts, not the text inside another one's value.
        {"application/json; xcharset=koi8-r", utf8, ""},
        {"application/json; foo=\"charset=koi8-r\"", utf8, ""},
        {"application/json; foo=\"a;charset=koi8-r\"; charset=iso-8859-1", latin1, ""},
        {"application/json; foo=\"b\\\"; charset=koi8-r\"", utf8, ""},
        // Bytes that are not in the charset the answer declares (or UTF-8, JSON's own).
        {"application/json; charset=utf-8", latin1, erroneo + "utf-8"},
        {"application/json", latin1, erroneo + "utf-8"},
        {"application/json; charset=utf-8", "\xED\xA0\x80", erroneo + "utf-8"},   // a surrogate
        {"application/json; charset=utf-8", "\xC0\xAF", erroneo + "utf-8"},       // an overlong "/"
        {"application/json; charset=us-ascii", utf8, erroneo + "us-ascii"},
        // What the server names is cut to a readable length, controls shown as "?".
        {"application/json; charset=\"k\x01o\ti\x7f" + std::string(60000, 'x') + "\"", latin1,
         noSoportado + "k?o?i?" + std::string(34, 'x') + "..."},
        {"application/json; charset=\"\xC2\x85\xFF" "\xC3\xB1\"", latin1, noSoportado + "??\xC3\xB1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.contentType.substr(0, 80));
        answers["/ProductInfo/1?ApiKey=k"] = {200, c.contentType,
                                              R"({"data": {"description": ")" + c.description + R"(", "prices": []}})"};
        EXPECT_EQ(client.GetProductInfo("1"), c.message.empty());
        if (c.message.empty()) {
            EXPECT_EQ(client.Description, utf8);
        } else {
            EXPECT_EQ(client.ErrMessage, c.message);
        }
    }
}

TEST_F(ClientTest, FailuresAndTheirMessages) {
    const std::string blankMsg = R"({"error": {"message": "  "}})";
    // The blank after the opening brace is enough for this otherwise good answer to go
    // unrecognised, and an unrecognised answer becomes the message whole.
    const std::string spaced = R"({ "data": {"description": "x", "prices": []}})";
    // The status counts before the body, so a good product under status 500 still fails. The last
    // five cases fail while fields are read, and a null, a missing array, a missing date and month
    // 13 give the run-time's own error texts.
    const FailCase cases[] = {
        {"notfound", 200, R"({"error": {"message": "barcode not found"}})",
         "No se ha encontrado el CODIGO de BARRAS en nuestro web service"},
        {"other", 200, R"({"error": {"message": "Quota exceeded"}})", "Quota exceeded"},
        {"blank", 200, blankMsg, ""},
        {"spaced", 200, spaced, ""},
        {"html", 200, "<html><body>Service Unavailable</body></html>", ""},
        {"status", 500, kProduct, "HTTP Status = 500"},
        {"cut", 200, std::string(kProduct).substr(0, 300), "Error parsing JSON"},
        {"nulldesc", 200, R"({"data": {"description": null, "prices": []}})", "Uso no válido de Null"},
        {"noprices", 200, R"({"data": {"description": "x"}})", "Se requiere un objeto"},
        {"nullurl", 200, R"({"data": {"description": "x", "prices": [{"priceDate": "2025-01-01", "url": null}]}})",
         "Uso no válido de Null"},
        {"nodate", 200, R"({"data": {"description": "x", "prices": [{"commerce": "a"}]}})", "No coinciden los tipos"},
        {"baddate", 200, R"({"data": {"description": "x", "prices": [{"priceDate": "2025-13-01"}]}})",
         "Llamada a procedimiento o argumento no válidos"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Product(c.name, c.body, c.status);
        EXPECT_FALSE(client.GetProductInfo(c.name));
        EXPECT_EQ(client.ErrMessage, c.message.empty() ? c.body : c.message);
    }
}

// A UTF-8 byte-order mark before the answer is skipped, and an answer that
// becomes the message is given without it.
TEST_F(ClientTest, AByteOrderMarkBeforeTheAnswerIsSkipped) {
    const std::string bom = "\xEF\xBB\xBF";
    answers["/ProductInfo/1?ApiKey=k"] = {200, "application/json; charset=utf-8", bom + kProduct};
    ASSERT_TRUE(client.GetProductInfo("1")) << client.ErrMessage;
    EXPECT_EQ(client.Description, "Leche Entera [1 L]");
    EXPECT_EQ(client.Precios().size(), 2u);

    // Upper case here and lower case in FailuresAndTheirMessages: the not-found text is recognised
    // in either.
    const FailCase cases[] = {
        {"notfound", 200, R"({"error": {"message": "BARCODE NOT FOUND"}})",
         "No se ha encontrado el CODIGO de BARRAS en nuestro web service"},
        {"blank", 200, R"({"error": {"message": ""}})", ""},
        {"html", 200, "<html><body>Service Unavailable</body></html>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Product(c.name, bom + c.body, c.status);
        EXPECT_FALSE(client.GetProductInfo(c.name));
        EXPECT_EQ(client.ErrMessage, c.message.empty() ? c.body : c.message);
    }
}

TEST_F(ClientTest, EmptyPricesAndMissingUrlSucceed) {
    Product("a", R"({"data": {"description": "x", "prices": []}})");
    ASSERT_TRUE(client.GetProductInfo("a"));
    EXPECT_TRUE(client.Precios().empty());
    // A date is all an offer needs; the price defaults to zero and the url to empty text.
    Product("b", R"({"data": {"description": "x", "prices": [{"priceDate": "2025-01-02"}]}})");
    ASSERT_TRUE(client.GetProductInfo("b")) << client.ErrMessage;
    ASSERT_EQ(client.Precios().size(), 1u);
    EXPECT_EQ(client.Precios()[0].url, "");
    EXPECT_EQ(client.Precios()[0].currentPrice, vb::Currency());
}

TEST_F(ClientTest, DataComponentsArePercentEncoded) {
    client.API_KEY = "a+b&c";
    // The slashes become %2F, so the code stays one path segment. The three calls end in 404; the
    // targets are what is checked.
    client.GetProductInfo("77/../x y");
    std::string err;
    client.DownloadCommerceFavIcon("Mi Tienda & Cía", (dir / "i.ico").string(), err, std::string("ICO"));
    client.DownloadProductImage("123", (dir / "p.jpg").string(), err);
    const auto t = server.Targets();
    ASSERT_EQ(t.size(), 3u);
    // In a parameter value + and & must be escaped, or the server would read a blank and the start
    // of a new parameter.
    EXPECT_EQ(t[0], "/ProductInfo/77%2F..%2Fx%20y?ApiKey=a%2Bb%26c");
    EXPECT_EQ(t[1], "/CommerceFavIcon/Mi%20Tienda%20%26%20C%C3%ADa?ApiKey=a%2Bb%26c&format=ICO");
    EXPECT_EQ(t[2], "/ProductImage/123?ApiKey=a%2Bb%26c");
}

TEST_F(ClientTest, OnlyHttpBaseAddressesAreUsed) {
    for (const char* base : {"file:///etc", "ftp://127.0.0.1", "", "127.0.0.1:80"}) {
        client.URL_SERVICE = base;
        EXPECT_FALSE(client.GetProductInfo("1"));
        EXPECT_NE(client.ErrMessage.find("http"), std::string::npos);
    }
    EXPECT_TRUE(server.Targets().empty());
}

TEST_F(ClientTest, DownloadsWriteTheBodyOrLeaveTheFile) {
    // The length is given because the bytes hold a zero, at which a plain C string would end.
    const std::string bytes("\x89PNG\0\x01\x02", 7);
    answers["/ProductImage/779?ApiKey=k&format=JPG"] = {200, "image/jpeg", bytes};
    const auto target = dir / "779.jpg";
    std::string err = "old";
    // The text x does not reach the address: the request asks for format=JPG. The old error text
    // must be cleared on success.
    ASSERT_TRUE(client.DownloadProductImage("779", target.string(), err, std::string("x")));
    EXPECT_EQ(err, "");
    EXPECT_EQ(testing_support::ReadFile(target), bytes);

    EXPECT_FALSE(client.DownloadProductImage("000", target.string(), err, std::string("x")));
    EXPECT_EQ(err, "HTTP Status: 404");
    EXPECT_EQ(testing_support::ReadFile(target), bytes);  // untouched

    EXPECT_FALSE(client.DownloadProductImage("779", (dir / "no" / "such" / "x.jpg").string(), err, std::string("x")));
    EXPECT_EQ(err, "Error de acceso a la ruta o el archivo");
    // One entry means that 779.jpg alone is left and that the folder no was not created for the
    // failed download.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);  // no part file left
}

TEST_F(ClientTest, TimeOutsAndSizeLimitsBoundRequests) {
    // Later than any time-out here: the server drops it once the client hangs up.
    answers["/ProductInfo/slow?ApiKey=k"] = {200, "application/json", kProduct, 120000};
    client.Limites().totalTimeoutMs = 300;
    EXPECT_FALSE(client.GetProductInfo("slow"));
    EXPECT_EQ(client.ErrMessage, "Se agoto el tiempo de espera de la respuesta");

    // The time-out is raised again so that the next failure can come from the size limit: 5000
    // bytes against 1000.
    client.Limites().totalTimeoutMs = 10000;
    client.Limites().maxBodyBytes = 1000;
    answers["/ProductImage/big?ApiKey=k"] = {200, "image/jpeg", std::string(5000, 'x')};
    std::string err;
    EXPECT_FALSE(client.DownloadProductImage("big", (dir / "big.jpg").string(), err));
    EXPECT_EQ(err, "La respuesta supera el tamaño máximo de 1000 bytes");
    EXPECT_FALSE(std::filesystem::exists(dir / "big.jpg"));
}

TEST_F(ClientTest, RefusedConnectionGivesThePlatformTextWithoutTheKey) {
    client.URL_SERVICE = "http://127.0.0.1:1";
    client.API_KEY = "SECRETKEY";
    EXPECT_FALSE(client.GetProductInfo("1"));
    // The operator's text first, libcurl's detail after it.
    EXPECT_EQ(client.ErrMessage.rfind("No se puede establecer una conexión con el servidor (", 0), 0u)
        << client.ErrMessage;
    // The address carries the key in its query, so neither the key nor the path may show up in
    // libcurl's detail.
    EXPECT_EQ(client.ErrMessage.find("SECRETKEY"), std::string::npos);
    EXPECT_EQ(client.ErrMessage.find("ProductInfo"), std::string::npos);
}

TEST(UrlRoutines, EncodeAndDecode) {
    // With false the query is left as it is. The ñ becomes the single byte %F1 here, while the
    // client's own requests send UTF-8, as in C%C3%ADa.
    EXPECT_EQ(product_info::URLEncode("http://h.com/a b/%/ñ?q=a b+c", false), "http://h.com/a%20b/%25/%F1?q=a b+c");
    // With true the query is encoded as a form value: a blank becomes + and a real + becomes %2B.
    EXPECT_EQ(product_info::URLEncode("http://h.com/a b?q=a b+c", true), "http://h.com/a%20b?q=a+b%2Bc");
    EXPECT_EQ(product_info::URLDecode("a+b%20c%F1%2B", true), "a b cñ+");
    EXPECT_EQ(product_info::URLDecode("a+b%2", false), "a+b%2");
    const std::string limit(2048, 'a');
    // 2048 characters are the longest accepted; one more raises the error.
    EXPECT_EQ(product_info::URLEncode(limit, false), limit);
    try {
        product_info::URLEncode(limit + "a", false);
        ADD_FAILURE();
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.Number(), product_info::kErrUrlTooLong);
        EXPECT_EQ(e.Description(), "URL parameter too long");
        EXPECT_EQ(e.Source(), "URLUtility.URLEncode");
    }
}

}  // namespace
