#pragma once
// Synchronous HTTP GET over libcurl for the web-service clients. Only
// absolute http and https addresses are fetched (also on redirects); TLS
// peers are always verified; every request has a connect and a total
// time-out and a limit on the size of the answer's body. Failure texts never
// carry the requested address, which may hold a service key.

#include <cstddef>
#include <string>

namespace http {

struct Options {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    std::size_t maxBodyBytes = 8u * 1024u * 1024u;
};

struct Response {
    // The whole answer arrived (any status); false when the request could
    // not be sent or answered, or was cut by a limit.
    bool transferred = false;
    long status = 0;
    std::string body;
    // The answer's Content-Type header as sent ("" when it had none), with
    // any charset parameter.
    std::string contentType;
    // Not transferred because no connection to the server could be made
    // (refused or unreachable address); not set for a host name that does
    // not resolve, a time-out or a cut transfer.
    bool connectFailed = false;
    // The failure's description when not transferred: a Spanish text for the
    // operator, libcurl's detail after it in parentheses.
    std::string error;
};

// Whether `url` is an absolute http or https address with a host.
bool IsHttpAddress(const std::string& url);

// Sends a GET without a body or added headers and waits for the whole answer.
Response Get(const std::string& url, const Options& options = {});

}  // namespace http
