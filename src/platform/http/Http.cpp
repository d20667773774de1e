/*
 * Performs one blocking GET per call with its own libcurl handle. Get checks the address, sets the
 * limits and runs the transfer, during which Write gathers the body straight into the Response
 * through a Sink. The outcome is reported in the Response's fields, with an operator text for a
 * failure, and an HTTP error status still counts as a transferred answer.
 */
#include "http/Http.h"

#include <curl/curl.h>

#include <cctype>
#include <mutex>

namespace http {

namespace {

// Global set-up must run once before handles are used; call_once makes simultaneous first requests
// wait for it.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
    std::string* body;
    std::size_t limit;
    // Tells a stop caused by the size limit from other write failures, since libcurl reports both
    // with the same code.
    bool tooLarge = false;
};

size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    // Tested before appending, so the body never passes the limit: with a limit of 100 and 90
    // bytes held, a block of 10 fits and one of 11 stops the transfer.
    if (sink->body->size() + n > sink->limit) {
        sink->tooLarge = true;
        return 0;  // makes curl stop the transfer
    }
    sink->body->append(data, n);
    return n;
}

// What went wrong, for the operator; libcurl's own words follow as detail.
const char* FailureOf(CURLcode rc) {
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST: return "No se pudo resolver el nombre del servidor";
    case CURLE_COULDNT_RESOLVE_PROXY: return "No se pudo resolver el nombre del servidor proxy";
    case CURLE_COULDNT_CONNECT: return "No se puede establecer una conexión con el servidor";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return "No se pudo establecer una conexión segura con el servidor";
    case CURLE_TOO_MANY_REDIRECTS: return "La solicitud se redirigió demasiadas veces";
    case CURLE_UNSUPPORTED_PROTOCOL: return "La dirección usa un protocolo no admitido";
    case CURLE_URL_MALFORMAT: return "La dirección no es válida";
    case CURLE_GOT_NOTHING: return "El servidor no devolvió ninguna respuesta";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        return "Se interrumpió la conexión con el servidor";
    case CURLE_WEIRD_SERVER_REPLY: return "La respuesta del servidor no es válida";
    case CURLE_OUT_OF_MEMORY: return "Memoria insuficiente";
    // Covers the remaining codes, so the result is never null and can go directly into a
    // std::string.
    default: return "Error en la comunicación con el servidor";
    }
}

}  // namespace

bool IsHttpAddress(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t hostStart = 0;
    if (lower.rfind("http://", 0) == 0) hostStart = 7;
    else if (lower.rfind("https://", 0) == 0) hostStart = 8;
    else return false;
    if (url.size() <= hostStart || url[hostStart] == '/') return false;
    for (char c : url) {
        // Rejects spaces, control characters and DEL. Without the unsigned cast, UTF-8 bytes from
        // 0x80 up could be negative and be refused as well.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

Response Get(const std::string& url, const Options& options) {
    Response r;
    if (!IsHttpAddress(url)) {
        r.error = "La direccion no es http ni https";
        return r;
    }
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "No se pudo iniciar la conexion HTTP";
        return r;
    }
    // Starts empty so that the later test can tell whether libcurl wrote a message. Like sink, it
    // must live until the handle is cleaned up.
    char errbuf[CURL_ERROR_SIZE] = {};
    Sink sink{&r.body, options.maxBodyBytes};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirect targets have their own setting, so a redirect to another scheme fails instead of
    // being followed.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 requires the certificate to match the host name, in addition to the chain check above.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    // Stops early when the server announces too large a size; Write enforces the limit when the
    // size is not known beforehand.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    // Keeps libcurl from using signals for time-outs, which is unsuitable in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");

    const CURLcode rc = curl_easy_perform(curl);
    // A 404 or 500 also arrives here, so callers must look at status as well as transferred.
    if (rc == CURLE_OK) {
        r.transferred = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    } else {
        // A cut transfer may have left part of the body, which must not pass for an answer.
        r.body.clear();
        if (sink.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
            r.error = "La respuesta supera el tamaño máximo de " + std::to_string(options.maxBodyBytes) + " bytes";
        } else if (rc == CURLE_OPERATION_TIMEDOUT) {
            r.error = "Se agoto el tiempo de espera de la respuesta";
        } else {
            // libcurl does not fill errbuf for every failure; its general text for the code then
            // takes its place.
            r.error = std::string(FailureOf(rc)) + " (" + (errbuf[0] ? std::string(errbuf) : curl_easy_strerror(rc)) + ")";
        }
    }
    if (r.transferred) {
        char* tipo = nullptr;
        // The string belongs to the handle, so it is copied before the cleanup; it is null when
        // the answer had no such header.
        if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &tipo) == CURLE_OK && tipo) r.contentType = tipo;
    }
    r.connectFailed = rc == CURLE_COULDNT_CONNECT;

    curl_easy_cleanup(curl);
    return r;
}

}  // namespace http
