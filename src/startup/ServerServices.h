#pragma once
// The server's date, the percentage bar of long runs and opening documents.

#include <cstdint>
#include <string>

#include "runtime/DateTime.h"
#include "runtime/Variant.h"

namespace forms { class PictureBox; }

// The database server's current date and time in whole seconds (the
// fraction is cut). When the server gives none: with gUtilizarFechaDia the
// setting FECHAOPERHASTA when it reads as a date, else -- and without that
// flag -- the workstation's clock. Never fails.
vb::DateTime FechaServidor();

// Clears the box and draws, on a horizontal scale of 100, the caption
// Texto + " " + Porcentaje as a whole number (nothing for 0) + "%" centred,
// and a bar from 0 to Porcentaje filled in Color with the not-XOR pen, so the
// caption shows inverted where the bar covers it. Failures reach the caller.
void DibujaProgreso(forms::PictureBox& Cuadro, const vb::Variant& Porcentaje, int32_t Color,
                    const std::string& Texto);

// Opens a document, program or web address through the suite library,
// minimized when asked. A path with a blank and no double quote is quoted.
void AbrirArchivo(const std::string& Archivo, bool Minimizado);
