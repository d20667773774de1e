/*
 * Converts, pads, searches and encodes text for the rest of the suite through const methods that
 * keep no state. The public methods are thin layers over a few local helpers: one replacement loop
 * serves both removal and replacement, and one test for blanks serves both word counting and
 * trimming. The number conversions screen out values that hold no number, then leave the work to
 * the Variant. Encoding and decoding share one key stream, so the two must change together, and a
 * change makes texts already stored unreadable.
 */
#include "suite/ClsUtilidades.h"

#include <filesystem>

#include "ado/Field.h"
#include "forms/Control.h"
#include "runtime/Strings.h"

namespace suite {
namespace {

bool isWordBreak(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string replaceAll(std::string_view text, std::string_view searched, std::string_view replacement) {
    // An empty search text is found at every position without moving pos forward, so the loop
    // below would never end.
    if (searched.empty()) return std::string(text);
    std::string out;
    size_t pos = 0;
    // The search goes on behind each hit in the original text, so inserted text is not searched
    // again: replacing "a" by "aa" in "aba" gives "aabaa".
    for (size_t hit; (hit = text.find(searched, pos)) != std::string_view::npos; pos = hit + searched.size()) {
        out.append(text.substr(pos, hit - pos));
        out.append(replacement);
    }
    out.append(text.substr(pos));
    return out;
}

// The first byte of each character tells how many continuation bytes (10xxxxxx) must follow. "é"
// is C3 A9: C3 asks for one, A9 qualifies, and i moves on by 2. A text cut off after C3 fails.
bool isValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t extra;
        if (c < 0x80) extra = 0;
        else if (c >= 0xC2 && c <= 0xDF) extra = 1;
        else if (c >= 0xE0 && c <= 0xEF) extra = 2;
        else if (c >= 0xF0 && c <= 0xF4) extra = 3;
        else return false;
        for (size_t k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += extra + 1;
    }
    return true;
}

// The key stream of the password encoding: fixed, so equal texts encode
// alike. It only hides the text from a casual look.
unsigned char keyByte(size_t i) {
    static constexpr std::string_view kKey = "Ostrana2-Kelvast";
    // Depends on the position alone, so applying XOR with the same byte a second time restores the
    // original.
    return static_cast<unsigned char>(kKey[i % kKey.size()] ^ ((i * 37 + 11) & 0xFF));
}

// Returns -1 for a character that is no hex digit, which DecodificaTexto takes as a sign of plain
// text. Lower case is read too, although the encoder writes upper case.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string ClsUtilidades::AlineaDerecha(std::string_view text, long width) const {
    // Counts characters, not bytes, so that accented letters line up: "ñ1" at width 4 gets two
    // blanks although it takes three bytes.
    long len = vb::Len(text);
    if (len >= width) return std::string(text);
    return std::string(static_cast<size_t>(width - len), ' ') + std::string(text);
}

std::string ClsUtilidades::RecortaTexto(std::string_view text, long n) const {
    // The guard keeps negative lengths away from Left, which in VB raises an error for them.
    return n <= 0 ? std::string() : vb::Left(text, n);
}

vb::Currency ClsUtilidades::ConvierteAMoneda(const vb::Variant& value) const {
    // Screened first so that unreadable text gives 0 rather than a type error; a range error from
    // the conversion itself is not caught and reaches the caller.
    if (value.isNull() || value.isEmpty() || !value.isNumeric()) return vb::Currency{};
    return value.toCurrency();
}

int32_t ClsUtilidades::ConvierteAEntero(const vb::Variant& value) const {
    if (value.isNull() || value.isEmpty() || !value.isNumeric()) return 0;
    return value.toLong();
}

double ClsUtilidades::ConvierteADoble(const vb::Variant& value) const {
    if (value.isNull() || value.isEmpty() || !value.isNumeric()) return 0.0;
    return value.toDouble();
}

vb::Variant ClsUtilidades::ValorCampo(const vb::Variant& value) const {
    if (value.isNull() || value.isEmpty()) return vb::Variant(std::string());
    return value;
}

vb::Variant ClsUtilidades::ValorCampo(const ado::Field& field) const {
    return ValorCampo(field.Value());
}

long ClsUtilidades::CuentaPalabras(std::string_view text) const {
    long words = 0;
    bool inWord = false;
    for (char c : text) {
        bool brk = isWordBreak(c);
        // A word is counted at its first character, so runs of blanks and blanks at the ends add
        // nothing: " a  bc" gives 2.
        if (!brk && !inWord) ++words;
        inWord = !brk;
    }
    return words;
}

std::string ClsUtilidades::QuitaCaracteres(std::string_view text, std::string_view c1, std::string_view c2,
                                           std::string_view c3) const {
    std::string out(text);
    // The removals run one after the other, so an earlier one can create a match for a later one:
    // taking "." and then "--" out of "a-.-b" gives "a--b", then "ab".
    for (std::string_view c : {c1, c2, c3}) out = replaceAll(out, c, {});
    return out;
}

std::string ClsUtilidades::ReemplazaTexto(std::string_view text, std::string_view searched,
                                          std::string_view replacement) const {
    return replaceAll(text, searched, replacement);
}

std::string ClsUtilidades::ReemplazaCadena(std::string_view text, std::string_view searched,
                                           std::string_view replacement) const {
    return replaceAll(text, searched, replacement);
}

std::string ClsUtilidades::FormatoCodigo(std::string& code, long width) const {
    // The explicit string_view selects the other overload; passing the string itself would make
    // this method call itself without end.
    code = FormatoCodigo(std::string_view(code), width);
    return code;
}

std::string ClsUtilidades::FormatoCodigo(std::string_view code, long width) const {
    // Only the space counts as blank here. At width 4, "12" becomes two blanks and "12", while "
    // " becomes "" instead of four blanks.
    if (code.find_first_not_of(' ') == std::string_view::npos) return {};
    return AlineaDerecha(code, width);
}

std::string ClsUtilidades::AgregaBarra(std::string_view path) const {
    std::string out(path);
    if (!out.empty() && out.back() != '/') out += '/';
    return out;
}

// Splits "/datos/lista.v2.txt" into "/datos/", "lista.v2", "txt" and "lista.v2.txt": only the last
// dot starts the extension. A name such as ".perfil" is all name, with no extension. The path must
// not view one of the output strings, since carpeta is written before the path is read again.
void ClsUtilidades::SeparaRuta(std::string_view path, std::string& carpeta, std::string& nombre,
                               std::string& extension, std::string& archivo) const {
    size_t slash = path.rfind('/');
    carpeta = slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
    archivo = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    std::filesystem::path file(archivo);
    nombre = file.stem().string();
    extension = file.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
}

bool ClsUtilidades::EsArregloDeControles(const forms::Control& control) const {
    return control.IsArrayElement();
}

bool ClsUtilidades::ExisteEnLista(std::string_view value, const std::vector<std::string>& list) const {
    for (const std::string& item : list) {
        if (vb::EqualsNoCase(item, value)) return true;
    }
    return false;
}

std::string ClsUtilidades::LimpiaTexto(std::string_view text) const {
    size_t b = 0, e = text.size();
    while (b < e && isWordBreak(text[b])) ++b;
    while (e > b && isWordBreak(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

std::string ClsUtilidades::CodificaTexto(std::string_view text) const {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(text[i]) ^ keyByte(i);
        // Each byte becomes two digits, high half first, so the result has an even length, which
        // the decoder checks.
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    }
    return out;
}

std::string ClsUtilidades::DecodificaTexto(std::string_view text) const {
    if (text.size() % 2 != 0) return std::string(text);
    std::string out;
    out.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = hexValue(text[i]), lo = hexValue(text[i + 1]);
        // One character outside the hex digits marks the whole text as plain: "casa" comes back as
        // it is because of its "s".
        if (hi < 0 || lo < 0) return std::string(text);
        // Two digits make one byte, so i / 2 is the position the encoder used for the key.
        out += static_cast<char>(static_cast<unsigned char>(hi * 16 + lo) ^ keyByte(i / 2));
    }
    // A plain text that happens to be hex decodes to noise: keep it as it is.
    bool control = false;
    for (char c : out) control = control || static_cast<unsigned char>(c) < 0x20;
    if (control || !isValidUtf8(out)) return std::string(text);
    return out;
}

void ClsUtilidades::RestableceEstado(int) const {}

}  // namespace suite
