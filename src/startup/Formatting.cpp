/*
 * Turns amounts, yes/no words, durations and SQL statements into the forms the program works with,
 * and tests and copies files. The amount routines share one path: SinCambio lets -3 through
 * untouched, then CuentaDecimales settles how many places to keep, so text, number and currency
 * results round at the same place. Amounts given as text pass through the suite's ConvierteAMoneda
 * before rounding. The file routines turn exceptions into false, while the amount and SQL routines
 * let theirs reach the caller.
 */
#include "startup/Formatting.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "database/DB_Dll.h"
#include "database/OracleTranslation.h"
#include "runtime/Decimal.h"
#include "runtime/Errors.h"
#include "runtime/Files.h"
#include "runtime/Format.h"
#include "runtime/Locale.h"
#include "runtime/Strings.h"
#include "startup/Configuration.h"
#include "suite/Suite.h"
#include "startup/Settings.h"
#include "runtime/Variant.h"

namespace fs = std::filesystem;

namespace {

// A FIFO is no file: opening it would wait for a writer.
bool Opens(const std::string& ruta) { return vb::RegularFileOpens(ruta); }

// Only the first colon splits the text, and the minutes may exceed 59: "1:75" gives 60 + 75 = 135.
double MinutesOfText(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos) return vb::ValLocal(text) * 60.0;
    return vb::ValLocal(text.substr(0, colon)) * 60.0 + vb::ValLocal(text.substr(colon + 1));
}

}  // namespace

namespace {

// The comparison is made on a double, before any rounding to an integer, so -3.2 does not count as
// -3. An empty or non-numeric value goes on to CuentaDecimales.
bool SinCambio(const vb::Variant& Decimales) {
    return !Decimales.isEmpty() && Decimales.isNumeric() && Decimales.toDouble() == -3;
}

// The count of decimals FmtMoneda writes for `Decimales` (not -3).
int CuentaDecimales(const vb::Variant& Decimales) {
    int n = Decimales.toInteger();
    // The configured value takes the place of -1 and then runs through the same tests below, so a
    // setting of 0 ends as the locale's currency digits and a setting of -2 as no decimals.
    if (n == -1) n = vb::Variant(NumeroInicialConfiguracion(gCantidadDecimales)).toInteger();  // as an Integer assignment
    if (n == 0) n = vb::Locale::current().currencyDigits;
    // This must follow the test for 0: in the other order -2 would become 0 and then pick up the
    // currency digits.
    if (n == -2) n = 0;
    if (n < 0) vb::Raise(vb::err::InvalidProcedureCall);
    return n;
}

}  // namespace

int DecimalesConfigurados() { return CuentaDecimales(vb::Variant(int16_t{-1})); }

namespace {

// The amount to `n` decimals, half to even on its exact value (never on a
// double, and without leaving the currency's range at its ends), in the
// picture "############0." or "###,###,###,###0." with `n` places.
std::string FormateaImporte(vb::Currency Importe, int n, int16_t Miles, int16_t Ancho) {
    const vb::Locale& locale = vb::Locale::current();
    std::string texto = vb::FormatFixed(Importe, n, Miles != 0, locale);
    // The picture ends in its decimal point: without decimals a "." or ","
    // there is dropped.
    if (n == 0) {
        texto += locale.decimalSeparator;
        if (texto.back() == '.' || texto.back() == ',') texto.pop_back();
    }
    // A width of 40 is treated as 25, and zero or a negative width leaves the text unpadded.
    if (Ancho > 0) texto = suite::gUtil().AlineaDerecha(texto, std::min<int>(Ancho, 25));
    return texto;
}

}  // namespace

std::string FmtMoneda(vb::Currency Importe, const vb::Variant& Decimales, int16_t Miles, int16_t Ancho) {
    if (SinCambio(Decimales)) return vb::Variant(Importe).toString();
    return FormateaImporte(Importe, CuentaDecimales(Decimales), Miles, Ancho);
}

std::string FmtMoneda(std::string Importe, const vb::Variant& Decimales, int16_t Miles, int16_t Ancho) {
    if (SinCambio(Decimales)) return Importe;
    // Decimals are checked before the amount is read, as the picture is built first.
    const int n = CuentaDecimales(Decimales);
    return FormateaImporte(suite::gUtil().ConvierteAMoneda(vb::Variant(std::move(Importe))), n, Miles, Ancho);
}

double FmtMonedaComoNumero(std::string Importe, const vb::Variant& Decimales) {
    if (SinCambio(Decimales)) return suite::gUtil().ConvierteADoble(vb::Variant(std::move(Importe)));
    const int n = CuentaDecimales(Decimales);
    const vb::Currency importe = suite::gUtil().ConvierteAMoneda(vb::Variant(std::move(Importe)));
    // The text would hold exactly the rounded amount, whose reading is the
    // double nearest it (also one step beyond the currency's range).
    return vb::Decimal::fromScaled(importe.raw(), 4).rounded(n, vb::Rounding::HalfEven).toDouble();
}

vb::Currency RedondeaImporte(vb::Currency Importe, const vb::Variant& Decimales) {
    if (SinCambio(Decimales)) return Importe;
    const int n = CuentaDecimales(Decimales);
    // A currency amount holds four decimals at most, so from four places up there is nothing to
    // round.
    return n >= 4 ? Importe : Importe.rounded(n);
}

bool ValorLogico(std::string& Texto, const vb::Variant& Defecto) {
    // The "0" written here stands among the false words and not among the true ones, which is what
    // makes an empty text false under either default.
    if (Texto.empty()) Texto = "0";
    const std::string palabra = vb::UCase(Texto);
    auto any = [&](std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(), [&](const char* w) { return vb::EqualsNoCase(palabra, w); });
    };
    // Defecto decides what an unlisted word means: "QUIZAS" is true here and false on the line
    // below.
    if (Defecto.toBool()) return !any({"FALSE", "FALSO", "0", "NO", "N"});
    return any({"TRUE", "VERDADERO", "-1", "1", "SI", "S"});
}

bool ValorLogico(const std::string& Texto, const vb::Variant& Defecto) {
    // The other overload may write to its argument, so it gets a copy and the caller's text stays
    // as it was.
    std::string copia = Texto;
    return ValorLogico(copia, Defecto);
}

std::string FormatoFechaHora() { return "dd/mm/yy hh:mm"; }
std::string FormatoFecha() { return "dd/mm/yy"; }
std::string FormatoHora() { return "hh:mm"; }

bool ArchivoExiste(const std::string& Ruta) {
    try {
        return Opens(Ruta);
    } catch (...) {
        return false;
    }
}

bool ExisteArchivo(const std::string& Ruta) {
    std::string ruta = Ruta;
    // Every quote goes, not just an enclosing pair, so a path written between quotes is still
    // found.
    ruta.erase(std::remove(ruta.begin(), ruta.end(), '"'), ruta.end());
    return ArchivoExiste(ruta);
}

bool CopiaArchivo(const std::string& Origen, const std::string& Destino) {
    try {
        if (!ExisteArchivo(Origen)) return false;
        std::error_code ec;
        // Copying a file onto itself would empty it before reading it.
        if (fs::exists(Destino, ec) && fs::equivalent(Origen, Destino, ec)) return false;
        // An error from either the existence test or the comparison ends the copy before anything
        // is written.
        if (ec) return false;

        const fs::path destino(Destino);
        fs::path temporal = destino;
        // Keeping the temporary file in the target's own directory keeps the final rename within
        // one directory, where it replaces the target in a single step.
        temporal += ".tmpcopia";
        {
            // Neither end waits on a FIFO put under its name.
            const std::optional<std::string> bytes = vb::ReadRegularFile(Origen);
            if (!bytes) return false;
            // O_NONBLOCK makes opening a FIFO for writing fail at once when it has no reader, and
            // O_TRUNC clears what an earlier interrupted copy left behind.
            const int fd = vb::RegularOnly(
                ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666));
            if (fd < 0) return false;
            const bool escrito = vb::WriteAll(fd, *bytes);
            // close comes first in the condition so that the descriptor is released even after a
            // failed write. Its own result counts too, since a write error may only show up there.
            if (::close(fd) != 0 || !escrito) {
                fs::remove(temporal, ec);
                return false;
            }
        }
        fs::rename(temporal, destino, ec);
        if (ec) {
            fs::remove(temporal, ec);
            return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}

double ConvierteAMinutos(const std::string& Duracion, const std::string& Horas, const std::string& Minutos,
                              int16_t Texto) {
    if (Texto != 0) return MinutesOfText(Duracion);
    const vb::Variant duracion(Duracion);
    if (vb::IsDate(duracion)) {
        const vb::DateTime t = duracion.toDate();
        // Only the time of day is used: a date part and the seconds are dropped, so "1:30:45"
        // gives 90.
        return t.hour() * 60 + t.minute();
    }
    if (!vb::Trim(Duracion).empty()) return MinutesOfText(Duracion);
    const double horas = vb::ValLocal(Horas);
    const double minutos = vb::ValLocal(Minutos);
    // One positive value is enough for both to be added: 1 hour and 15 minutes give 75, and 2
    // hours with blank minutes give 120.
    if (horas > 0 || minutos > 0) return horas * 60.0 + minutos;
    return 0.0;
}

std::string AdaptaSQLOracle(const std::string& Texto) {
    std::string resultado = Texto;
    if (!oracle::EsConexionOracle(gDB().gConnString)) return resultado;
    // A text of fewer than two words is taken as a function name to translate, not as a statement.
    if (suite::gUtil().CuentaPalabras(Texto) < 2) {
        if (vb::EqualsNoCase(Texto, "LEN")) resultado = "LENGTH";
        return resultado;
    }
    if (vb::InStr(Texto, "top ", vb::Compare::Text) == 0) return resultado;
    const long p = vb::InStr(Texto, "top", vb::Compare::Text);
    const long estrella = vb::InStr(p, Texto, "*");
    if (estrella == 0) vb::Raise(vb::err::InvalidProcedureCall);
    const std::string cuenta = vb::Mid(Texto, p + 3, estrella - (p + 3));
    // For "SELECT TOP 5 * FROM T", p is 8 and estrella 14, so cuenta is " 5 ". The text before
    // TOP, a new asterisk and the text after the old one are joined, and the row limit goes at the
    // very end.
    return vb::Left(Texto, p - 1) + " * " + vb::Mid(Texto, estrella + 1) + " WHERE ROWNUM <= " + cuenta;
}
