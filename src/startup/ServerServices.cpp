/*
 * Provides a date taken from the database server, a percentage bar and a way to open files.
 * FechaServidor asks gDB() first and falls back to a setting or the local clock, catching database
 * failures on the way. The drawing and opening helpers keep no state of their own and let failures
 * through.
 */
#include "startup/ServerServices.h"

#include <cmath>
#include <stdexcept>

#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "forms/Host.h"
#include "forms/PictureBox.h"
#include "runtime/Format.h"
#include "startup/Clock.h"
#include "startup/Configuration.h"
#include "startup/Settings.h"
#include "suite/Suite.h"

namespace {

// The value without the fraction of its last second.
vb::DateTime SinFraccion(vb::DateTime valor) {
    const double serial = valor.serial();
    const double dia = std::trunc(serial);
    // Rounds to milliseconds before cutting to seconds, since the binary fraction may fall just
    // short: 14:05:09 held as 14:05:08.99999 gives 50709000 ms and so 50709 s, not 50708.
    const int64_t milis = std::llround(std::fabs(serial - dia) * 86400000.0);
    const int64_t segundos = milis / 1000;
    const vb::DateTime base = vb::DateTime::fromSerial(dia);
    // In a negative serial the fraction is still the time of day but points away from zero: -1.25
    // is day -1 at 06:00, so the time is subtracted.
    return serial < 0 ? vb::DateTime::fromSerial(dia - segundos / 86400.0) : base.addSeconds(segundos);
}

vb::DateTime FechaDeValor(const vb::Variant& valor) {
    if (valor.type() == vb::VarType::Date) return valor.toDate();
    const std::string texto = valor.toString();
    // The server's own text form ("2026-01-16 14:05:09.123") first, then the
    // locale's.
    try {
        return vb::DateTime::fromIso(texto);
    } catch (const vb::RuntimeError&) {
        return valor.toDate();
    }
}

}  // namespace

vb::DateTime FechaServidor() {
    vb::DateTime resultado = Ahora();
    ado::Recordset rs;
    bool leida = false;
    try {
        std::string sql = "select  getDate() as fecha";
        gDB().AbrirRecordset(sql, rs);
        if (rs.State() != 0 && !rs.Eof()) {
            resultado = SinFraccion(FechaDeValor(rs("Fecha").Value()));
            leida = true;
        }
    } catch (const std::exception&) {
        leida = false;
    }
    // Reached after an error and also after an empty result. The clock is read anew because the
    // failed query may have taken a while.
    if (!leida) {
        try {
            resultado = Ahora();
            if (gUtilizarFechaDia) {
                std::string aux;
                const vb::Variant hasta(Cfg("FECHAOPERHASTA", aux, "DATOS"));
                if (vb::IsDate(hasta)) resultado = hasta.toDate();
            }
        } catch (const std::exception&) {
        }
    }
    // Closing has its own try, so a failure here cannot lose the date already obtained.
    try {
        gDB().CierraRecordset(rs);
    } catch (const std::exception&) {
    }
    return resultado;
}

void DibujaProgreso(forms::PictureBox& Cuadro, const vb::Variant& Porcentaje, int32_t Color,
                    const std::string& Texto) {
    if (!Cuadro.AutoRedraw()) Cuadro.SetAutoRedraw(true);
    Cuadro.Cls();
    Cuadro.SetScaleWidth(100);
    Cuadro.SetDrawMode(forms::vbNotXorPen);
    const std::string leyenda = Texto + " " + vb::Format(Porcentaje, "###") + "%";
    // With x running from 0 to 100, a caption 20 units wide starts at 40. It must be measured
    // after SetScaleWidth, as TextWidth answers in the current scale.
    Cuadro.SetCurrentX(50 - Cuadro.TextWidth(leyenda) / 2);
    Cuadro.SetCurrentY((Cuadro.ScaleHeight() - Cuadro.TextHeight(leyenda)) / 2);
    Cuadro.Print(leyenda);
    Cuadro.Line(0, 0, Porcentaje.toDouble(), Cuadro.ScaleHeight(), Color, forms::LineShape::FilledBox);
    Cuadro.Refresh();
}

void AbrirArchivo(const std::string& Archivo, bool Minimizado) {
    std::string archivo = Archivo;
    if (archivo.find('"') == std::string::npos && archivo.find(' ') != std::string::npos)
        archivo = "\"" + archivo + "\"";
    const int estilo = Minimizado ? 6 : 1;
    suite::gEquipo().EjecutaArchivo(nullptr, "", archivo, "", "", estilo);
}
