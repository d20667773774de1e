/*
 * Checks which addresses the HTTP client accepts and what it reports back, using a local test
 * server whose handler picks an answer from the requested target. A refused address or redirect
 * shows as an untransferred response with an empty body, while an error status from a server still
 * counts as transferred.
 */
#include "http/Http.h"

#include <gtest/gtest.h>

#include "TestHttpServer.h"

namespace {

TEST(Http, OnlyAbsoluteHttpAddresses) {
    for (const char* ok : {"http://h", "HTTPS://h.example/x?y=1", "http://127.0.0.1:8080/"})
        EXPECT_TRUE(http::IsHttpAddress(ok)) << ok;
    // A scheme alone is not enough: a host must follow it, and a blank or line break anywhere
    // rejects the address.
    for (const char* bad : {"", "h.example", "ftp://h", "file:///etc/passwd", "http://", "http:///x",
                            "javascript:alert(1)", "http://h/a b", "http://h/\n"})
        EXPECT_FALSE(http::IsHttpAddress(bad)) << bad;
    const http::Response r = http::Get("file:///etc/passwd");
    EXPECT_FALSE(r.transferred);
    EXPECT_TRUE(r.body.empty());
}

TEST(Http, RedirectsStayOnHttp) {
    test_http::Server server([](const std::string& target) {
        // The first request is a valid HTTP one, so this refusal can only come from checking the
        // redirect target as well.
        if (target == "/to-file") return test_http::Answer{302, "text/plain", "", 0, "Location: file:///etc/passwd\r\n"};
        if (target == "/to-ok") return test_http::Answer{302, "text/plain", "", 0, "Location: /ok\r\n"};
        return test_http::Answer{200, "text/plain", "fine"};
    });
    const http::Response followed = http::Get(server.BaseUrl() + "/to-ok");
    EXPECT_TRUE(followed.transferred);
    EXPECT_EQ(followed.status, 200);
    EXPECT_EQ(followed.body, "fine");
    const http::Response refused = http::Get(server.BaseUrl() + "/to-file");
    EXPECT_FALSE(refused.transferred);
    EXPECT_TRUE(refused.body.empty());
}

TEST(Http, StatusAndBodyOfNon200Answers) {
    test_http::Server server([](const std::string&) { return test_http::Answer{404, "text/html", "<html>no</html>"}; });
    const http::Response r = http::Get(server.BaseUrl() + "/x");
    // A caller must look at the status too, since a transfer that worked says nothing about
    // success.
    EXPECT_TRUE(r.transferred);
    EXPECT_EQ(r.status, 404);
}

}  // namespace
