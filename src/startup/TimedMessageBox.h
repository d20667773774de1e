#pragma once
// A short operator notice that needs no answer: a small modal box with a
// picture chosen by a message-box style, closing by itself after a number of
// seconds unless the operator closes it first.

#include <cstdint>
#include <string>

#include "forms/Form.h"

class FrmMsgBox : public forms::Form {
public:
    FrmMsgBox();

    std::string Titulo;
    std::string Mensaje;
    int16_t Espera = 0;  // seconds; 0 or less waits for the button
    // Caption from Titulo and label from Mensaje, repainted at once.
    void ActualizarLeyenda();

    forms::Label& lblMensaje = New<forms::Label>("lblMensaje");
    // 0 stop, 1 information, 2 question, 3 exclamation, 4 generic notice.
    forms::ControlArray<forms::Image>& Image1 = NewArray<forms::Image>("Image1");
    // A horizontal rule under the message.
    forms::Line& Line1 = New<forms::Line>("Line1");
    forms::CommandButton& CmdAceptar = New<forms::CommandButton>("CmdAceptar");

    void Form_Load() override;
    void Form_Activate() override;

private:
    void CmdAceptar_Click();
    bool esperando_ = false;
};

// Index of Image1 a message-box style shows: 16 stop, 64 information,
// 32 question, 48 exclamation; any other style the generic notice.
int ImagenDeEstilo(int16_t Estilo);

// Shows the box modal and returns when it has closed: after Espera seconds
// of elapsed time (1 to 32767), or when the operator presses "&Aceptar" (at
// once). Each call starts from a freshly loaded box. Failures are passed over.
void MsgBoxTemporal(const std::string& Mensaje, int16_t Estilo, const std::string& Titulo, int16_t Espera);
