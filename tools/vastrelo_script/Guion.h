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
// written to the output. What the script did not prepare for (a modal window
// without its block, an answer the box does not offer) raises ErrorGuion
// naming the line, never an exception the program's handlers could take.
class AnfitrionGuion : public forms::ScriptedHost {
public:
    explicit AnfitrionGuion(std::ostream& salida);

    // The script line being carried out (0 before the first).
    void EnLinea(int linea) { linea_ = linea; }
    int Linea() const { return linea_; }

    // The next message box whose prompt holds `parte` gets `respuesta`.
    void Responde(std::string parte, int respuesta);
    void RespondeEntrada(std::optional<std::string> respuesta);
    bool QuedanRespuestas() const { return !respuestas_.empty(); }
    // The next modal showing of the window `ventana` runs `lineas`.
    void Bloque(const std::string& ventana, ModalHandler lineas);

    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override;
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultText) override;
    void FormShown(forms::Form& form, bool modal) override;
    void RunModal(forms::Form& form) override;

private:
    struct RespuestaEnCola {
        std::string parte;
        int valor;
        int linea;   // of the "answer" line
    };
    std::ostream& salida_;
    int linea_ = 0;
    std::deque<RespuestaEnCola> respuestas_;
    std::deque<std::optional<std::string>> entradas_;
    std::map<std::string, std::deque<ModalHandler>> bloques_;   // by window name in small letters
};

// Runs the script's lines on `ventana`. Raises ErrorGuion, also for a
// run-time error or exception a command lets out, and lets MensajeInesperado
// through.
void EjecutaGuion(std::istream& guion, forms::Form& ventana, AnfitrionGuion& anfitrion, std::ostream& salida);
