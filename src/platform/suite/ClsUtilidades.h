#pragma once
// Text, number and path helpers the whole suite shares, with its error
// dialog and its password encoding. Conversions read the workstation's
// number format (vb::Locale::current()). Texts are UTF-8; lengths and widths
// count characters.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Currency.h"
#include "runtime/Errors.h"
#include "runtime/Variant.h"

namespace ado { class Field; }
namespace forms { class Control; class Form; }

namespace suite {

class ClsUtilidades {
public:
    // The width FormatoCodigo uses when the caller gives none: the suite's
    // short codes (lists, rubros, units, tills, points of sale) have four
    // characters. Longer codes -- article ids stored in 25 -- come through
    // unchanged, since a code longer than the width is never cut.
    static constexpr long kAnchoCodigo = 4;
    // Abort, retry and ignore with the critical icon.
    static constexpr int kBotonesError = 18;

    // The text padded on the left with blanks to `width`; a longer text is
    // returned whole.
    std::string AlineaDerecha(std::string_view text, long width) const;
    // At most `n` characters (none for n <= 0).
    std::string RecortaTexto(std::string_view text, long n) const;

    // The number a value holds. Text is read in the workstation's number
    // format (decimal and group separators, a sign, blanks around); empty
    // text, Null, Empty and text that is no number give 0. Numbers convert
    // directly (a Currency stays exact). A number beyond the target type's
    // range raises error 6.
    vb::Currency ConvierteAMoneda(const vb::Variant& value) const;
    // Rounded half to even to a whole number, as the language's CLng.
    int32_t ConvierteAEntero(const vb::Variant& value) const;
    double ConvierteADoble(const vb::Variant& value) const;

    // The value with Null (and Empty) read as "": other values keep their type.
    vb::Variant ValorCampo(const vb::Variant& value) const;
    vb::Variant ValorCampo(const ado::Field& field) const;

    // Number of blank-separated words.
    long CuentaPalabras(std::string_view text) const;
    // The text without any occurrence of the given texts (empty ones ignored).
    std::string QuitaCaracteres(std::string_view text, std::string_view c1, std::string_view c2 = {},
                                std::string_view c3 = {}) const;
    // Every occurrence of `searched` replaced, matching case; an empty
    // `searched` leaves the text as it is. The two names do the same.
    std::string ReemplazaTexto(std::string_view text, std::string_view searched, std::string_view replacement) const;
    std::string ReemplazaCadena(std::string_view text, std::string_view searched, std::string_view replacement) const;

    // The code right-aligned with leading blanks to `width` characters, also
    // written back into the caller's variable. A code already that wide or
    // wider is returned unchanged (never cut, never trimmed: a code stored
    // right-aligned keeps its form). A code that is empty or only blanks
    // gives the empty text: a missing code stays missing.
    std::string FormatoCodigo(std::string& code, long width = kAnchoCodigo) const;
    // For a code that is not a variable (nothing to write back).
    std::string FormatoCodigo(std::string_view code, long width = kAnchoCodigo) const;

    // The path ending in one separator ("/"); an empty path stays empty, so
    // that a missing folder never turns into the root folder.
    std::string AgregaBarra(std::string_view path) const;
    // The parts of a path: its folder with a trailing separator (empty when
    // the path names none), the file name without extension, the extension
    // without its dot (empty when none), and the whole file name.
    void SeparaRuta(std::string_view path, std::string& carpeta, std::string& nombre, std::string& extension,
                    std::string& archivo) const;

    // True for a member of a control array.
    bool EsArregloDeControles(const forms::Control& control) const;
    // True when the list holds the value, compared without regard to case.
    bool ExisteEnLista(std::string_view value, const std::vector<std::string>& list) const;
    // The text without surrounding blanks, tabs and line breaks.
    std::string LimpiaTexto(std::string_view text) const;

    // Asks the operator for a date through the host's date dialog, starting
    // at `fecha` when it reads as a date. Returns the chosen date as a short
    // date in the workstation's format, also written into `fecha`; "" when
    // the operator chose none (then `fecha` is left alone).
    std::string PideFecha(std::string& fecha) const;
    // Places the window in the middle of the screen. `sobrePadre` is kept
    // for the callers' signature; the screen is the reference either way.
    void CentraFormulario(forms::Form& window, bool sobrePadre = false) const;

    // The suite's error dialog for a trapped error: a message box through
    // the UI host showing the number, the description and the routine,
    // titled with the error's source (the program's title when it has none).
    // Returns the operator's answer: 4 retry the failing step, 5 go on with
    // the next, any other leave the routine. Error number 0 shows nothing
    // and returns 0.
    int MuestraError(const vb::RuntimeError& error, int botones = kBotonesError,
                     std::string_view rutina = {}) const;

    // Reversible encoding of stored passwords (settings file, connection
    // list, users table): equal texts give equal encodings, and the result
    // holds only the characters 0-9 and A-F, so it survives any of those
    // files. It is an OBFUSCATION, NOT PROTECTION: anyone with this code can
    // decode it, and nothing may rely on it to keep a secret.
    std::string CodificaTexto(std::string_view text) const;
    // The text CodificaTexto encoded; a text that is not such an encoding
    // is returned unchanged.
    std::string DecodificaTexto(std::string_view text) const;

    // Kept for callers that reset the library's state; it has no effect.
    void RestableceEstado(int estado = 0) const;
};

}  // namespace suite
