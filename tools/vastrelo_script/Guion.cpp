/*
 * Reads a script into numbered commands and carries them out on a form and on the modal windows
 * those commands open. EjecutaGuion gathers the lines and hands them to an Ejecutor, which turns
 * each one into a call on a control or into an answer or block queued in AnfitrionGuion. The host
 * draws on those queues when the program shows a message box, input box or modal window, so they
 * must be filled before the command that triggers it. A block runs nested inside that command. The
 * host keeps the current line number, which both sides use in their errors.
 */
#include "Guion.h"

#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "forms/Form.h"
#include "runtime/Errors.h"
#include "runtime/Strings.h"
#include "startup/TimedMessageBox.h"

// The usage text of the program prints this as it stands, so a command added to Ejecutor::Orden
// needs its entry here too.
const char* const kAyudaGuion = R"(Script format: one command a line; blank lines and lines starting with # are skipped.
A control is named as in the window: Name, Name(index) for a member of a control
array, or Name[Column] for the member of an array bound to that column (DataField).

  set CONTROL VALUE        text box: its text ("" for empty); check box: 0, 1 or 2;
                           option button: 1 selects it; tab control: the page number
  click CONTROL            the operator's click (ignored on hidden or disabled controls)
  check LISTVIEW KEY 0|1   ticks or clears the check box of a list row, by the row's key
  key KEYNAME [CONTROL]    a keystroke on the window, after moving the focus to CONTROL;
                           KEYNAME: Enter, Escape, Tab, F1..F12 or a key code
  toolbar KEY              presses a toolbar button: GRABAR, CONSULTAR, CERRAR ...
  answer WORD [TEXT]       queues the answer to the next message box whose text holds
                           TEXT (any text when left out); WORD: OK, Cancel, Abort, Retry,
                           Ignore, Yes, No
  input TEXT | input-cancel  queues the answer to the next input box
  dialog FORMNAME          the lines up to "end" run when FORMNAME next shows modally
  ...                      (the filter dialog FrmFiltrosCarga, the lookup window
  end                      Lib_FrmCons3 ...); they must close it (click its buttons)
  print CONTROL            writes the control's text, caption or value

Every message box is written as "MENSAJE: title: text -> answer" and every timed
notice as "AVISO: text". A message box without a queued answer stops the script.
So does, naming its line, a modal window shown before its "dialog" block, an
answer that is none of its box's buttons, and a run-time error a command lets out.
)";

namespace {

// Keeps each message on one line of the output. The "\r\n" pair is replaced first; otherwise
// "a\r\nb" would give two separators instead of "a / b".
std::string UnaLinea(const std::string& texto) {
    std::string s = vb::Replace(texto, "\r\n", " / ");
    s = vb::Replace(s, "\r", " / ");
    return vb::Replace(s, "\n", " / ");
}

struct Respuesta {
    const char* palabra;
    int valor;
};
// Read in both directions: RespuestaDe goes from the script's word to the code, PalabraDe from the
// code to the word shown in the output.
constexpr Respuesta kRespuestas[] = {{"OK", forms::vbOK},       {"Cancel", forms::vbCancel}, {"Abort", forms::vbAbort},
                                     {"Retry", forms::vbRetry}, {"Ignore", forms::vbIgnore}, {"Yes", forms::vbYes},
                                     {"No", forms::vbNo}};

std::string PalabraDe(int valor) {
    for (const Respuesta& r : kRespuestas)
        if (r.valor == valor) return r.palabra;
    // A code outside the table is written as its number.
    return std::to_string(valor);
}

// A whole number of the script (a key code, an index, a check box state or a
// tab page): digits with an optional "-", nothing else; nullopt otherwise,
// so "1.5" or "2x" never passes as 1 or 2.
std::optional<int> EnteroDe(const std::string& texto) {
    const std::string t = vb::Trim(texto);
    const size_t desde = !t.empty() && t[0] == '-' ? 1 : 0;
    // The first test refuses an empty text and a lone "-". The limit of nine digits keeps
    // std::stoi within an int: 999999999 fits, while ten digits could overflow and throw.
    if (t.size() == desde || t.size() - desde > 9 || t.find_first_not_of("0123456789", desde) != std::string::npos)
        return std::nullopt;
    return std::stoi(t);
}

std::optional<int> RespuestaDe(const std::string& palabra) {
    for (const Respuesta& r : kRespuestas)
        if (vb::EqualsNoCase(palabra, r.palabra)) return r.valor;
    return std::nullopt;
}

// Names are tried before numbers, ignoring case. A negative code is refused, since EnteroDe lets a
// "-" through.
std::optional<int> TeclaDe(const std::string& nombre) {
    if (vb::EqualsNoCase(nombre, "Enter")) return forms::vbKeyReturn;
    if (vb::EqualsNoCase(nombre, "Escape")) return forms::vbKeyEscape;
    if (vb::EqualsNoCase(nombre, "Tab")) return forms::vbKeyTab;
    if (nombre.size() >= 2 && (nombre[0] == 'F' || nombre[0] == 'f')) {
        const std::optional<int> n = EnteroDe(nombre.substr(1));
        // F5 gives vbKeyF1 + 4. F0, F13 and a bare "F" yield nullopt here and are not tried again
        // as key codes.
        if (n && *n >= 1 && *n <= 12) return forms::vbKeyF1 + *n - 1;
        return std::nullopt;
    }
    if (const std::optional<int> codigo = EnteroDe(nombre); codigo && *codigo >= 0) return codigo;
    return std::nullopt;
}

// The first word of a text and the rest, trimmed.
std::pair<std::string, std::string> Parte(const std::string& texto) {
    // Called repeatedly to peel off words: "set Txt(0) a b" gives "set" and "Txt(0) a b", and a
    // second call gives "Txt(0)" and "a b". Spaces inside the last part survive, so values need no
    // quotes.
    const std::string t = vb::Trim(texto);
    const size_t blanco = t.find(' ');
    if (blanco == std::string::npos) return {t, ""};
    return {t.substr(0, blanco), vb::Trim(t.substr(blanco + 1))};
}

// Only a value that is exactly two quote characters becomes empty; quotes anywhere else are kept
// as typed.
std::string Valor(const std::string& texto) { return texto == "\"\"" ? std::string() : texto; }

class Ejecutor {
public:
    Ejecutor(AnfitrionGuion& anfitrion, std::ostream& salida) : anfitrion_(anfitrion), salida_(salida) {}

    // Runs the lines on the form, each with its line number in the script.
    void Ejecuta(forms::Form& forma, const std::vector<std::pair<int, std::string>>& lineas) {
        // A block runs inside the command that showed its window: that
        // command's line is the current one again once the block is done.
        const int fuera = anfitrion_.Linea();
        for (size_t i = 0; i < lineas.size(); ++i) {
            const auto& [numero, texto] = lineas[i];
            // Set before anything can fail, because Falla and the host take the line number from
            // here.
            anfitrion_.EnLinea(numero);
            const auto [orden, resto] = Parte(texto);
            if (vb::EqualsNoCase(orden, "dialog")) {
                std::vector<std::pair<int, std::string>> bloque;
                size_t j = i + 1;
                // The first "end" closes the block, so blocks do not nest. A window opened from
                // inside another one needs its own block, declared separately beforehand.
                for (; j < lineas.size() && !vb::EqualsNoCase(vb::Trim(lineas[j].second), "end"); ++j)
                    bloque.push_back(lineas[j]);
                if (j == lineas.size()) Falla("\"dialog\" sin \"end\"");
                if (resto.empty()) Falla("falta el nombre de la ventana");
                const std::string nombre = resto;
                // The lines and the name are captured by copy because the block runs later, when
                // these locals are gone. Ejecuta has by then restored the outer line, so a window
                // left open is reported at the block's last line, or at the command that opened it
                // when the block is empty.
                anfitrion_.Bloque(nombre, [this, bloque, nombre](forms::Form& modal) {
                    Ejecuta(modal, bloque);
                    if (modal.IsLoaded() && modal.Visible())
                        throw ErrorGuion{bloque.empty() ? anfitrion_.Linea() : bloque.back().first,
                                         "el bloque no cerró la ventana " + nombre};
                });
                // Leaves i on the "end" line; the loop's increment then steps past it.
                i = j;
                continue;
            }
            // What a command lets out stops the script at its line, as the
            // script's own errors do.
            try {
                // ErrorGuion and MensajeInesperado do not derive from std::exception, so they pass
                // both handlers untouched and an error from a nested block keeps its own line
                // number.
                Orden(forma, orden, resto);
            } catch (const vb::RuntimeError& e) {
                Falla("error " + std::to_string(e.Number()) + ": " + e.Description());
            } catch (const std::exception& e) {
                Falla(e.what());
            }
        }
        anfitrion_.EnLinea(fuera);
    }

private:
    [[noreturn]] void Falla(const std::string& motivo) const { throw ErrorGuion{anfitrion_.Linea(), motivo}; }

    // Finds the control a script name refers to, or stops the script; it never returns without
    // one. A plain name is looked up with index -1.
    forms::Control& Control(forms::Form& forma, const std::string& ref) {
        std::string nombre = ref;
        int indice = -1;
        std::string columna;
        if (const size_t p = ref.find('('); p != std::string::npos && ref.back() == ')') {
            nombre = ref.substr(0, p);
            // Takes what lies between the parentheses: in "Txt(12)" p is 3 and the size 7, so two
            // characters are read from position 4.
            const std::optional<int> n = EnteroDe(ref.substr(p + 1, ref.size() - p - 2));
            if (!n) Falla("índice no válido en " + ref);
            indice = *n;
        } else if (const size_t q = ref.find('['); q != std::string::npos && ref.back() == ']') {
            nombre = ref.substr(0, q);
            columna = ref.substr(q + 1, ref.size() - q - 2);
        }
        if (!columna.empty()) {
            // The first control that matches both name and column wins. Case is ignored, as are
            // spaces around DataField.
            for (forms::Control* c : forma.Controls())
                if (vb::EqualsNoCase(c->Name(), nombre) && vb::EqualsNoCase(vb::Trim(c->DataField()), columna))
                    return *c;
            Falla("no hay control " + ref);
        }
        forms::Control* c = forma.FindControl(nombre, indice);
        if (!c) Falla("no hay control " + ref + " en " + forma.Name());
        return *c;
    }

    void Orden(forms::Form& forma, const std::string& orden, const std::string& resto) {
        if (vb::EqualsNoCase(orden, "set")) {
            const auto [ref, valor] = Parte(resto);
            forms::Control& c = Control(forma, ref);
            const std::string v = Valor(valor);
            // The control's real type decides how the value is read. Numbers go through EnteroDe,
            // so a malformed one stops the script before the control is touched.
            if (auto* t = dynamic_cast<forms::TextBox*>(&c)) {
                t->SetText(v);
            } else if (auto* k = dynamic_cast<forms::CheckBox*>(&c)) {
                const std::optional<int> n = EnteroDe(v);
                if (!n) Falla("valor no válido para " + ref + ": " + v);
                k->SetValue(*n);
            } else if (auto* o = dynamic_cast<forms::OptionButton*>(&c)) {
                // Anything other than "1" or "true" clears the option.
                o->SetValue(v == "1" || vb::EqualsNoCase(v, "true"));
            } else if (auto* s = dynamic_cast<forms::SSTab*>(&c)) {
                const std::optional<int> n = EnteroDe(v);
                if (!n) Falla("página no válida para " + ref + ": " + v);
                s->SetTab(*n);
            } else {
                c.SetProperty("Text", vb::Variant(v));
            }
        } else if (vb::EqualsNoCase(orden, "click")) {
            Control(forma, resto).Click();
        } else if (vb::EqualsNoCase(orden, "check")) {
            const auto [ref, resto2] = Parte(resto);
            const auto [clave, marca] = Parte(resto2);
            auto* lista = dynamic_cast<forms::ListView*>(&Control(forma, ref));
            if (!lista) Falla(ref + " no es una lista con casillas");
            // Tested before Item so that a missing key is reported with the row and list named.
            if (!lista->ListItems().Exists(clave)) Falla("no hay fila " + clave + " en " + ref);
            lista->ListItems().Item(clave).SetChecked(marca == "1");
        } else if (vb::EqualsNoCase(orden, "key")) {
            const auto [nombre, ref] = Parte(resto);
            const std::optional<int> tecla = TeclaDe(nombre);
            if (!tecla) Falla("tecla desconocida " + nombre);
            // The key is sent to the form, not to a control, so the focus has to move first.
            // Without a control name it stays where it is.
            if (!ref.empty()) Control(forma, ref).SetFocus();
            forma.PressKey(*tecla);
        } else if (vb::EqualsNoCase(orden, "toolbar")) {
            forms::Toolbar* barra = nullptr;
            // Takes the form's first toolbar. A failed cast sets barra back to null, so it is
            // still null after the loop if there is none.
            for (forms::Control* c : forma.Controls())
                if ((barra = dynamic_cast<forms::Toolbar*>(c))) break;
            if (!barra) Falla(forma.Name() + " no tiene barra de herramientas");
            if (!barra->IsAvailable(resto)) Falla("el botón " + resto + " no está disponible");
            barra->PulsarBoton(resto);
        } else if (vb::EqualsNoCase(orden, "answer")) {
            const auto [palabra, texto] = Parte(resto);
            const std::optional<int> r = RespuestaDe(palabra);
            if (!r) Falla("respuesta desconocida " + palabra);
            anfitrion_.Responde(texto, *r);
        } else if (vb::EqualsNoCase(orden, "input")) {
            anfitrion_.RespondeEntrada(Valor(resto));
        } else if (vb::EqualsNoCase(orden, "input-cancel")) {
            // nullopt stands for cancelling, which differs from accepting an empty text.
            anfitrion_.RespondeEntrada(std::nullopt);
        } else if (vb::EqualsNoCase(orden, "print")) {
            forms::Control& c = Control(forma, resto);
            vb::Variant v;
            // The first property that can be read is printed; Value is reached only when both Text
            // and Caption raise an error.
            for (const char* propiedad : {"Text", "Caption", "Value"}) {
                try {
                    v = c.Property(propiedad);
                    break;
                } catch (const vb::RuntimeError&) {
                }
            }
            salida_ << resto << " = " << vb::TextOf(v) << "\n";
        } else {
            Falla("orden desconocida " + orden);
        }
    }

    AnfitrionGuion& anfitrion_;
    std::ostream& salida_;
};

}  // namespace

AnfitrionGuion::AnfitrionGuion(std::ostream& salida) : salida_(salida) {}

void AnfitrionGuion::Responde(std::string parte, int respuesta) {
    // The line is stored because a wrong answer shows up only when the box opens, and the error
    // must name the "answer" line.
    respuestas_.push_back({std::move(parte), respuesta, linea_});
}

void AnfitrionGuion::RespondeEntrada(std::optional<std::string> respuesta) { entradas_.push_back(std::move(respuesta)); }

int AnfitrionGuion::MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    // Takes the oldest answer whose text occurs in the prompt, with case respected; an empty text
    // matches any prompt. Answers passed over stay queued for later boxes.
    for (auto it = respuestas_.begin(); it != respuestas_.end(); ++it) {
        if (prompt.find(it->parte) == std::string::npos) continue;
        // Copied because erase invalidates the iterator, and the value and line are still needed
        // below.
        const RespuestaEnCola respuesta = *it;
        respuestas_.erase(it);
        AnswerNext(respuesta.valor);
        int dada = 0;
        try {
            dada = forms::ScriptedHost::MsgBox(prompt, buttons, title);
        } catch (const std::logic_error&) {
            // The queued answer is none of the box's buttons.
            salida_ << "MENSAJE: " << title << ": " << UnaLinea(prompt) << " -> (sin respuesta)\n";
            throw ErrorGuion{respuesta.linea,
                             "el mensaje no tiene el botón " + PalabraDe(respuesta.valor) + ": " + UnaLinea(prompt)};
        }
        salida_ << "MENSAJE: " << title << ": " << UnaLinea(prompt) << " -> " << PalabraDe(dada) << "\n";
        return dada;
    }
    // Written before the throw, so the output ends with the box that stopped the script.
    salida_ << "MENSAJE: " << title << ": " << UnaLinea(prompt) << " -> (sin respuesta)\n";
    throw MensajeInesperado{prompt};
}

std::optional<std::string> AnfitrionGuion::InputBox(const std::string& prompt, const std::string& title,
                                                    const std::string& defaultText) {
    // Input answers are taken strictly in order, with no matching against the prompt.
    if (entradas_.empty()) throw MensajeInesperado{prompt};
    std::optional<std::string> r = entradas_.front();
    entradas_.pop_front();
    salida_ << "ENTRADA: " << title << ": " << UnaLinea(prompt) << " -> " << (r ? *r : "(cancelada)") << "\n";
    InputNext(r);
    return forms::ScriptedHost::InputBox(prompt, title, defaultText);
}

void AnfitrionGuion::FormShown(forms::Form& form, bool modal) {
    if (auto* caja = dynamic_cast<FrmMsgBox*>(&form)) salida_ << "AVISO: " << UnaLinea(caja->Mensaje) << "\n";
    forms::ScriptedHost::FormShown(form, modal);
}

void AnfitrionGuion::Bloque(const std::string& ventana, ModalHandler lineas) {
    // Blocks for the same window queue up under its lower-case name, and each modal showing uses
    // one.
    bloques_[vb::LCase(ventana)].push_back(std::move(lineas));
}

void AnfitrionGuion::RunModal(forms::Form& form) {
    auto it = bloques_.find(vb::LCase(form.Name()));
    if (it == bloques_.end() || it->second.empty())
        throw ErrorGuion{linea_, "la ventana " + form.Name() + " se abrió sin un bloque \"dialog " + form.Name() +
                                     "\" declarado antes"};
    // Taken off the queue before it runs, so the same window shown again meanwhile gets the next
    // block, not this one.
    const ModalHandler lineas = std::move(it->second.front());
    it->second.pop_front();
    lineas(form);
}

void EjecutaGuion(std::istream& guion, forms::Form& ventana, AnfitrionGuion& anfitrion, std::ostream& salida) {
    std::vector<std::pair<int, std::string>> lineas;
    std::string texto;
    int numero = 0;
    while (std::getline(guion, texto)) {
        // Skipped lines count too, so errors give the line's position in the file.
        ++numero;
        // getline cuts at "\n" only, which leaves a "\r" at the end of lines from a CRLF file.
        if (!texto.empty() && texto.back() == '\r') texto.pop_back();
        const std::string t = vb::Trim(texto);
        if (t.empty() || t[0] == '#') continue;
        lineas.emplace_back(numero, t);
    }
    // Starts only once the whole script is read, since "dialog" looks ahead for its "end".
    Ejecutor(anfitrion, salida).Ejecuta(ventana, lineas);
}
