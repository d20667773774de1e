// The dialogs of ClsUtilidades: they all go through the UI host.

#include <string>

#include "forms/Constants.h"
#include "forms/Form.h"
#include "forms/Host.h"
#include "runtime/Locale.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"
#include "suite/App.h"
#include "suite/ClsUtilidades.h"

namespace suite {

int ClsUtilidades::MuestraError(const vb::RuntimeError& error, int botones, std::string_view rutina) const {
    if (error.Number() == 0) return 0;
    std::string prompt = "Ha ocurrido el Siguiente Error (" + std::to_string(error.Number()) + ") " +
                         vb::Trim(error.Description());
    std::string routine = vb::Trim(rutina);
    // The routine goes in a paragraph of its own, and only when the caller named one.
    if (!routine.empty()) prompt += "\r\n\r\nRutina: " + routine;
    std::string source = vb::Trim(error.Source());
    std::string title = (source.empty() ? App::Title() : source) + " - Aviso al operador";
    return forms::Host().MsgBox(prompt, botones, title);
}

// Asks again until the operator enters a date or gives up; fecha is written only once a date has
// been accepted.
std::string ClsUtilidades::PideFecha(std::string& fecha) const {
    const vb::Locale& locale = vb::Locale::current();
    forms::UiHost& host = forms::Host();
    auto start = vb::ReadDateText(vb::Trim(fecha), locale);
    // A date part of 0 counts as no date: in VB that is what a time without a day holds. Such a
    // text, like one that cannot be read, makes the dialog start at the host's current day.
    vb::DateTime shown = start && start->datePart().serial() != 0 ? start->datePart() : host.Now().datePart();
    std::string text = vb::DateText(shown, locale);
    const std::string prompt = "Ingrese la fecha (" + locale.shortDatePicture() + "):";
    for (;;) {
        auto answer = host.InputBox(prompt, "Fecha", text);
        // Cancelling and confirming an empty box are treated alike.
        if (!answer || vb::Trim(*answer).empty()) return {};
        auto date = vb::ReadDateText(vb::Trim(*answer), locale);
        if (date && date->datePart().serial() != 0) {
            fecha = vb::DateText(date->datePart(), locale);
            return fecha;
        }
        host.MsgBox("La fecha ingresada no es válida", forms::vbExclamation, "Aviso al operador");
        // The refused text is offered again, so the operator can correct it instead of retyping
        // it.
        text = *answer;
    }
}

void ClsUtilidades::CentraFormulario(forms::Form& window, bool) const {
    window.CenterOnScreen();
}

}  // namespace suite
