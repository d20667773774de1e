#pragma once
// The script of vastrelo_script: one command a line, run against the main
// window and the modal windows it opens. See kAyudaGuion for the format.

#include <deque>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "forms/ScriptedHost.h"

namespace forms { class Form; }

extern const char* const kAyudaGuion;

// A message box that nothing in the script answers stops the script. Not a
// std::exception, so no handler of the program swallows it.
struct MensajeInesperado {
    std::string texto;
};

// A line the script cannot carry out.
struct ErrorGuion {
    int linea;
    std::string motivo;
};

// The host of a scripted session: message and input boxes take the queued
// answers, modal windows run the script's blocks, and everything shown is
// written to the output.
class AnfitrionGuion : public forms::ScriptedHost {
public:
    explicit AnfitrionGuion(std::ostream& salida);

    // The next message box whose prompt holds `parte` gets `respuesta`.
    void Responde(std::string parte, int respuesta);
    void RespondeEntrada(std::optional<std::string> respuesta);
    bool QuedanRespuestas() const { return !respuestas_.empty(); }

    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override;
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultText) override;
    void FormShown(forms::Form& form, bool modal) override;

private:
    std::ostream& salida_;
    std::deque<std::pair<std::string, int>> respuestas_;
    std::deque<std::optional<std::string>> entradas_;
};

// Runs the script's lines on `ventana`. Raises ErrorGuion and lets
// MensajeInesperado through.
void EjecutaGuion(std::istream& guion, forms::Form& ventana, AnfitrionGuion& anfitrion, std::ostream& salida);
