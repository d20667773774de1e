/*
 * Asks a product web service about a bar code and fetches its images into files. GetProductInfo
 * builds the address, checks the transfer, the status and the charset in that order, converts the
 * body to UTF-8, parses it and lets ReadProductAnswer copy the tree into the client's fields and
 * mPrecios. The small converters raise run-time errors for values they cannot take, and
 * GetProductInfo turns these into ErrMessage and a false result. The image downloads share
 * Download, which reports through its err argument. After a false result the fields may hold old
 * or partly new values, so only the message counts.
 */
#include "product_info/ProductInfoClient.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string_view>

#include "http/Http.h"
#include "product_info/Json.h"
#include "runtime/Codepage.h"
#include "runtime/Errors.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"

namespace product_info {

namespace {

constexpr const char* kNotFound = "No se ha encontrado el CODIGO de BARRAS en nuestro web service";
constexpr const char* kBadBase = "La direccion del servicio debe comenzar con http:// o https://";
constexpr const char* kCharsetNoSoportado = "La respuesta del servicio usa un juego de caracteres no soportado: ";
constexpr const char* kCharsetErroneo = "La respuesta del servicio no está escrita en el juego de caracteres ";

[[noreturn]] void RaiseNumber(long number) { vb::Raise(number, vb::DescriptionOf(number)); }

http::Options OptionsOf(const RequestLimits& l) {
    http::Options o;
    o.connectTimeoutMs = l.connectTimeoutMs;
    o.totalTimeoutMs = l.totalTimeoutMs;
    o.maxBodyBytes = l.maxBodyBytes;
    return o;
}

// The member as text: absent reads "", null fails.
std::string TextOf(const JsonValue& v) {
    switch (v.kind()) {
        case JsonValue::Kind::Empty: return {};
        case JsonValue::Kind::Null: RaiseNumber(vb::err::InvalidUseOfNull);
        case JsonValue::Kind::Text: return v.text();
        case JsonValue::Kind::Number: return v.number().toText();
        case JsonValue::Kind::Boolean: return vb::Variant(v.boolean()).toString();  // the run-time's words
        default: RaiseNumber(vb::err::TypeMismatch);
    }
}

// An absent member counts as false, and a number as true unless it is zero. Text must be "true" or
// "false" in any case, so "1" as text raises while the number 1 is true.
bool BoolOf(const JsonValue& v) {
    if (v.isEmpty()) return false;
    if (v.isNull()) RaiseNumber(vb::err::InvalidUseOfNull);
    if (v.kind() == JsonValue::Kind::Boolean) return v.boolean();
    if (v.kind() == JsonValue::Kind::Number) return !v.number().isZero();
    if (v.isText()) {
        if (vb::EqualsNoCase(v.text(), "true")) return true;
        if (vb::EqualsNoCase(v.text(), "false")) return false;
    }
    RaiseNumber(vb::err::TypeMismatch);
}

// An absent member ends in the type mismatch, as does text that is no number, so callers that
// allow absence test isEmpty first.
vb::Decimal DecimalOf(const JsonValue& v) {
    if (v.kind() == JsonValue::Kind::Number) return v.number();
    if (v.isText()) {
        if (auto d = vb::Decimal::parse(vb::Trim(v.text()))) return *d;
    }
    if (v.isNull()) RaiseNumber(vb::err::InvalidUseOfNull);
    RaiseNumber(vb::err::TypeMismatch);
}

int32_t QuantityOf(const JsonValue& v) {
    if (v.isEmpty()) return 0;
    // Ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    const vb::Decimal d = DecimalOf(v).rounded(0, vb::Rounding::HalfEven);
    const auto n = d.toScaled(0);
    if (!n || *n > INT32_MAX || *n < INT32_MIN) RaiseNumber(vb::err::Overflow);
    return static_cast<int32_t>(*n);
}

vb::Currency PriceOf(const JsonValue& v) {
    if (v.isEmpty()) return {};
    // 157.3 becomes the raw value 1573000, four decimals held as an integer. Further digits are
    // rounded first, so 1.00015 gives 10002.
    const auto raw = DecimalOf(v).rounded(4, vb::Rounding::HalfEven).toScaled(4);
    if (!raw) RaiseNumber(vb::err::Overflow);
    return vb::Currency::fromRaw(*raw);
}

// "YYYY-MM-DD", anything after the tenth character ignored.
vb::DateTime DateOf(const JsonValue& v) {
    const std::string t = TextOf(v);
    // Reads one run of digits, with start counted from 1. An empty or non-digit part raises, so an
    // absent date and "2024-3-5", whose month part is "3-", both fail. With four digits at most,
    // stoi cannot overflow.
    auto part = [&](long start, long length) {
        const std::string s = vb::Mid(t, start, length);
        if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) RaiseNumber(vb::err::TypeMismatch);
        return std::stoi(s);
    };
    return vb::DateTime::fromParts(part(1, 4), part(6, 2), part(9, 2));
}

// Looks for {"member": anywhere in the body, ignoring case and allowing no blanks inside it. It
// only selects the branch in GetProductInfo; the parsed tree then has to bear it out.
bool HasMarker(const std::string& text, const std::string& member) {
    return vb::FindNoCase(text, "{\"" + member + "\":") != std::string::npos;
}

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

std::string Hex(unsigned char c) {
    static const char* digits = "0123456789ABCDEF";
    return {'%', digits[c >> 4], digits[c & 15]};
}

// "%" is on the list, so an address already encoded is encoded again: "%20" becomes "%2520". "/"
// is not, which keeps the path's segments apart.
bool IsUnsafeInPath(unsigned char c) {
    if (c <= 0x20 || c >= 0x7F) return true;
    return std::string_view("\"<>\\^`{|}%[]~").find(static_cast<char>(c)) != std::string_view::npos;
}

// A token character of HTTP (RFC 9110, 5.6.2).
bool IsTokenChar(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// The charset parameter of a Content-Type value, in small letters, read as
// HTTP defines media-type parameters: name "=" (token or quoted string),
// separated by ";" with optional blanks; so "charset=" inside another
// parameter's quoted value, or "xcharset=", is not it. "" when there is
// none; the reading stops at the first malformed parameter.
std::string CharsetOf(const std::string& contentType) {
    const std::string& t = contentType;
    auto blanks = [&](size_t i) {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
        return i;
    };
    size_t i = t.find(';');
    // At the top of each turn i stands on a ";". For text/html; charset="UTF-8" it moves on to the
    // name, past the "=" and through the quoted value, and the result is utf-8.
    while (i != std::string::npos && i < t.size()) {
        i = blanks(i + 1);
        if (i < t.size() && t[i] == ';') continue;
        if (i >= t.size()) break;
        const size_t start = i;
        while (i < t.size() && IsTokenChar(static_cast<unsigned char>(t[i]))) ++i;
        if (i == start || i >= t.size() || t[i] != '=') break;
        const std::string name = t.substr(start, i - start);
        ++i;
        std::string value;
        if (i < t.size() && t[i] == '"') {
            bool closed = false;
            for (++i; i < t.size(); ++i) {
                if (t[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                // A backslash makes the next character literal, so an escaped quote does not close
                // the value.
                if (t[i] == '\\' && i + 1 < t.size()) ++i;
                value += t[i];
            }
            if (!closed) break;
        } else {
            const size_t from = i;
            while (i < t.size() && IsTokenChar(static_cast<unsigned char>(t[i]))) ++i;
            if (i == from) break;
            value = t.substr(from, i - from);
        }
        if (vb::EqualsNoCase(name, "charset")) return vb::LCase(value);
        i = blanks(i);
        if (i < t.size() && t[i] != ';') break;
    }
    return {};
}

// UTF-8 as the standard defines it: no overlong forms, no surrogates,
// nothing above U+10FFFF.
bool IsUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        // These bound only the first byte after the lead byte; later ones may be 80 to BF.
        unsigned char low = 0x80, high = 0xBF;
        // After E0 a byte below A0, and after F0 one below 90, would spell a character that fits
        // in fewer bytes. ED stops at 9F, before the surrogates, and F4 at 8F, before U+110000. ED
        // has to be tested before the range E1 to EF, which contains it.
        if (c < 0x80) extra = 0;
        else if (c >= 0xC2 && c <= 0xDF) extra = 1;
        else if (c == 0xE0) extra = 2, low = 0xA0;
        else if (c == 0xED) extra = 2, high = 0x9F;
        else if (c >= 0xE1 && c <= 0xEF) extra = 2;
        else if (c == 0xF0) extra = 3, low = 0x90;
        else if (c >= 0xF1 && c <= 0xF3) extra = 3;
        else if (c == 0xF4) extra = 3, high = 0x8F;
        else return false;
        if (s.size() - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return false;
        }
        i += extra + 1;
    }
    return true;
}

// What a server says, made fit for a message: at most `limit` characters,
// control characters and bytes that are not UTF-8 shown as "?", and "..."
// when cut.
std::string Legible(std::string_view text, size_t limit = 40) {
    std::string out;
    size_t i = 0;
    for (size_t characters = 0; i < text.size(); ++characters) {
        // Tested only while text remains, so a text of exactly `limit` characters comes back
        // without the dots.
        if (characters == limit) return out + "...";
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        const std::string_view one = text.substr(i, length);
        if (one.size() == length && IsUtf8(one)) {
            const bool control = c < 0x20 || c == 0x7F || (c == 0xC2 && static_cast<unsigned char>(one[1]) < 0xA0);
            out += control ? std::string_view("?") : one;
            i += length;
        } else {
            // Moving on by a single byte picks the text up again at the next character: the bytes
            // C3 28 give "?(".
            out += '?';
            ++i;
        }
    }
    return out;
}

bool IsLatin1(const std::string& charset) {
    return charset == "iso-8859-1" || charset == "iso8859-1" || charset == "iso_8859-1" || charset == "latin1" ||
           charset == "latin-1" || charset == "l1";
}

// The charsets this client reads; none declared is UTF-8, JSON's own encoding.
bool CharsetLeido(const std::string& charset) {
    return charset.empty() || charset == "utf-8" || charset == "utf8" || charset == "us-ascii" || charset == "ascii" ||
           IsLatin1(charset) || charset == "windows-1252" || charset == "cp1252";
}

// The answer's body as our text (UTF-8) by its charset, one CharsetLeido
// accepts; nullopt when the body holds bytes that charset does not have. A
// UTF-8 body's byte-order mark is dropped: it is no part of the answer.
std::optional<std::string> TextoDeRespuesta(const std::string& body, const std::string& charset) {
    if (IsLatin1(charset)) {
        std::string out;
        // Each Latin-1 byte is the code point of the same number, E9 for "é", so this branch has
        // no failing case.
        for (unsigned char c : body) out += vb::Utf8Of(c);
        return out;
    }
    if (charset == "windows-1252" || charset == "cp1252") return vb::Cp1252ToUtf8(body);
    if (charset == "us-ascii" || charset == "ascii") {
        for (unsigned char c : body)
            if (c >= 0x80) return std::nullopt;
        return body;
    }
    // Left for an undeclared charset and the two spellings of UTF-8. A name added to CharsetLeido
    // without a branch above would be checked as UTF-8 here.
    if (!IsUtf8(body)) return std::nullopt;
    if (body.starts_with(kByteOrderMark)) return body.substr(kByteOrderMark.size());
    return body;
}

// Using the target's own directory keeps the later rename within one file system; the random
// number keeps two downloads to one target from sharing a part file.
std::string UniqueSibling(const std::filesystem::path& target) {
    static std::mt19937_64 rng{std::random_device{}()};
    return (target.parent_path() / ("." + target.filename().string() + "." + std::to_string(rng()) + ".part"))
        .string();
}

}  // namespace

std::string EncodePathSegment(const std::string& text) {
    std::string out;
    // Works on the UTF-8 bytes, so "é" gives %C3%A9. "/" gives %2F and cannot start a new path
    // segment.
    for (unsigned char c : text) out += IsUnreserved(c) ? std::string(1, static_cast<char>(c)) : Hex(c);
    return out;
}

// The path's rule also suffices for a query value: "&", "=" and "+" are encoded, and a blank
// becomes %20.
std::string EncodeQueryValue(const std::string& text) { return EncodePathSegment(text); }

std::string URLEncode(const std::string& text, bool plus) {
    if (vb::Len(text) > 2048) vb::Raise(kErrUrlTooLong, "URL parameter too long", "URLUtility.URLEncode");
    const std::string bytes = vb::Utf8ToCp1252(text);
    size_t pathStart = 0;
    if (const size_t scheme = bytes.find("://"); scheme != std::string::npos) {
        const size_t slash = bytes.find('/', scheme + 3);
        pathStart = slash == std::string::npos ? bytes.size() : slash;
    }
    size_t pathEnd = bytes.find_first_of("?#", pathStart);
    if (pathEnd == std::string::npos) pathEnd = bytes.size();
    std::string out = bytes.substr(0, pathStart);
    for (size_t i = pathStart; i < pathEnd; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        out += IsUnsafeInPath(c) ? Hex(c) : std::string(1, static_cast<char>(c));
    }
    out += bytes.substr(pathEnd);
    std::string result = vb::Cp1252ToUtf8(out);
    if (plus) {
        // Real plus signs go first; in the other order, those made from blanks would become %2B as
        // well.
        result = vb::Replace(result, "+", "%2B");
        result = vb::Replace(result, " ", "+");
    }
    return result;
}

std::string URLDecode(const std::string& text, bool plus) {
    // Plus signs are replaced before the escapes are decoded, so "a+b%2Bc" gives "a b+c".
    std::string bytes = vb::Utf8ToCp1252(plus ? vb::Replace(text, "+", " ") : text);
    std::string out;
    auto hexValue = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < bytes.size(); ++i) {
        // An incomplete or non-hex escape is kept as it stands: "100%" comes back unchanged.
        if (bytes[i] == '%' && i + 2 < bytes.size() + 0 && hexValue(bytes[i + 1]) >= 0 && hexValue(bytes[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(bytes[i + 1]) * 16 + hexValue(bytes[i + 2]));
            i += 2;
        } else {
            out += bytes[i];
        }
    }
    return vb::Cp1252ToUtf8(out);
}

bool ProductInfoClient::GetProductInfo(std::string ean) {
    ErrMessage.clear();
    try {
        if (!http::IsHttpAddress(URL_SERVICE)) {
            ErrMessage = kBadBase;
            return false;
        }
        const std::string url =
            URL_SERVICE + "/ProductInfo/" + EncodePathSegment(ean) + "?ApiKey=" + EncodeQueryValue(API_KEY);
        const http::Response r = http::Get(url, OptionsOf(limits_));
        if (!r.transferred) {
            ErrMessage = r.error;
            return false;
        }
        if (r.status != 200) {
            ErrMessage = "HTTP Status = " + std::to_string(r.status);
            return false;
        }
        const std::string charset = CharsetOf(r.contentType);
        if (!CharsetLeido(charset)) {
            ErrMessage = kCharsetNoSoportado + Legible(charset);
            return false;
        }
        const std::optional<std::string> texto = TextoDeRespuesta(r.body, charset);
        if (!texto) {
            ErrMessage = kCharsetErroneo + (charset.empty() ? std::string("utf-8") : charset);
            return false;
        }
        const std::string& body = *texto;
        // "data" is tried first, so an answer with both marks is read as a product.
        if (HasMarker(body, "data")) {
            // tree has to live until ReadProductAnswer returns, since the pointers used there lead
            // into it.
            const JsonValue tree = ParseJson(body);
            // A document read only in part is no answer: a cut price list
            // must not pass for the whole one.
            if (!tree.dictionary() || !ObtenerErroresJson().empty()) {
                ErrMessage = "Error parsing JSON";
                return false;
            }
            ReadProductAnswer(tree);
            return true;
        }
        if (HasMarker(body, "error")) {
            // The error text is not consulted here: once the error object could be read, its
            // message is used even if the rest of the document was not.
            const JsonValue tree = ParseJson(body);
            const JsonDictionary* root = tree.dictionary();
            const JsonDictionary* error = root ? root->Get("error").dictionary() : nullptr;
            if (!error) {
                ErrMessage = vb::DescriptionOf(vb::err::ObjectVariableNotSet);
                return false;
            }
            const std::string message = TextOf(error->Get("message"));
            // The one message recognised here gets a fixed text of its own; a blank message falls
            // back to the whole body, and any other is passed on as sent.
            if (vb::EqualsNoCase(message, "BARCODE NOT FOUND")) ErrMessage = kNotFound;
            else if (vb::Trim(message).empty()) ErrMessage = body;
            else ErrMessage = message;
            return false;
        }
        ErrMessage = body;
        return false;
    } catch (const vb::RuntimeError& e) {
        // Reached when a converter raises, for instance on a null price; fields assigned before
        // that keep their new values.
        ErrMessage = e.Description();
        return false;
    }
}

// Needs a tree whose top is an object, which the caller has checked. HasMarker ignores case but
// Get does not, so {"DATA":...} gets this far and raises for want of "data".
void ProductInfoClient::ReadProductAnswer(const JsonValue& tree) {
    const JsonDictionary* data = tree.dictionary()->Get("data").dictionary();
    if (!data) RaiseNumber(424);
    // A null description raises, while null in the four fields below reads as empty text.
    Description = TextOf(data->Get("description"));
    auto textOrEmpty = [&](const char* name) {
        const JsonValue& v = data->Get(name);
        return v.isNull() ? std::string() : TextOf(v);
    };
    ImageLinkToDownload = textOrEmpty("imageLinkToDownload");
    ImageName = textOrEmpty("imageName");
    DescriptionBrand = textOrEmpty("descriptionBrand");
    DescriptionUnitOfMeasurement = textOrEmpty("descriptionUnitOfMeasurement");
    mPrecios.clear();
    const JsonCollection* prices = data->Get("prices").collection();
    // The list is required but may be empty; an absent or null one raises.
    if (!prices) RaiseNumber(424);
    for (const JsonValue& element : prices->Items()) {
        const JsonDictionary* p = element.dictionary();
        if (!p) RaiseNumber(424);
        // Filled completely before it is appended, so mPrecios holds no half-read item. One bad
        // element still ends the whole reading, with the earlier items left in the list.
        PriceListItem item;
        item.commerce = TextOf(p->Get("commerce"));
        item.priceDate = DateOf(p->Get("priceDate"));
        item.isAvailable = BoolOf(p->Get("isAvailable"));
        item.availableQuantity = QuantityOf(p->Get("availableQuantity"));
        item.currentPrice = PriceOf(p->Get("currentPrice"));
        item.url = TextOf(p->Get("url"));
        mPrecios.push_back(std::move(item));
    }
}

// err is written only on failure, which is why both callers clear it first.
bool ProductInfoClient::Download(const std::string& url, const std::string& Filename, std::string& err) {
    const http::Response r = http::Get(url, OptionsOf(limits_));
    if (!r.transferred) {
        err = r.error;
        return false;
    }
    if (r.status != 200) {
        err = "HTTP Status: " + std::to_string(r.status);
        return false;
    }
    // Written beside the target and moved over it, so a failed write leaves
    // no half file under the target's name.
    const std::filesystem::path target(Filename);
    const std::string part = UniqueSibling(target);
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(r.body.data(), static_cast<std::streamsize>(r.body.size()));
        // close writes out what is still buffered, so the test after it covers opening, writing
        // and flushing together. Windows also needs the file closed before it can be renamed.
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(part, ec);
            err = vb::DescriptionOf(vb::err::PathFileAccessError);
            return false;
        }
    }
    std::error_code ec;
    // A file already at the target is replaced; the error_code form reports a failure without
    // throwing, so the part file can be removed below.
    std::filesystem::rename(part, target, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
        err = vb::DescriptionOf(vb::err::PathFileAccessError);
        return false;
    }
    return true;
}

bool ProductInfoClient::DownloadProductImage(const std::string& ean, const std::string& Filename,
                                             std::string& err, std::optional<std::string> Format) {
    err.clear();
    if (!http::IsHttpAddress(URL_SERVICE)) {
        err = kBadBase;
        return false;
    }
    std::string url = URL_SERVICE + "/ProductImage/" + EncodePathSegment(ean) + "?ApiKey=" + EncodeQueryValue(API_KEY);
    // Only the presence of Format counts; its text is not read.
    if (Format) url += "&format=JPG";
    return Download(url, Filename, err);
}

bool ProductInfoClient::DownloadCommerceFavIcon(const std::string& commerce, const std::string& Filename,
                                                std::string& err, std::optional<std::string> Format) {
    err.clear();
    if (!http::IsHttpAddress(URL_SERVICE)) {
        err = kBadBase;
        return false;
    }
    std::string url =
        URL_SERVICE + "/CommerceFavIcon/" + EncodePathSegment(commerce) + "?ApiKey=" + EncodeQueryValue(API_KEY);
    if (Format) url += "&format=ICO";
    // Measured on the finished address, key included. Encoding lengthens a commerce name, since
    // each encoded byte takes three characters.
    if (vb::Len(url) > 2048) {
        err = "URL parameter too long";
        return false;
    }
    return Download(url, Filename, err);
}

}  // namespace product_info
