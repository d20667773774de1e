/*
 * Holds the window's fixed wording as inline constexpr pointers to string literals, so each name
 * is one object shared by the files that include it, with nothing to build at start-up or to free.
 * The one function returns a std::string because its text depends on a class number. The window's
 * constructor takes its caption, page titles, backup warning and starting price-class names from
 * here. As these are plain pointers, == between two of them compares addresses, not words.
 */
#pragma once
// Operator texts of the price-variation window, in one place so the window
// and its tests read the same words.

#include <string>

namespace vastrelo {

inline constexpr const char* kTituloVentana = "Variaciones de Precios";
// Same words as kTituloVentana but a constant of its own, so the page title can change without the
// window caption.
inline constexpr const char* kTabVariaciones = "Variaciones de Precios";
inline constexpr const char* kTabRedondeo = "Redondeo";
inline constexpr const char* kAvisoBackup =
    "Estos son procesos de modificacion masiva, SE RECOMIENDA REALIZAR UN BACKUP ANTES DE USARLOS";
inline constexpr const char* kTituloLista = "Variaciones sobre la lista ";
inline constexpr const char* kRotuloPorcentaje = "Porcentaje a Aplicar";
inline constexpr const char* kRotuloPuntos = "Puntos a Aplicar";

// Name of price class i (1..8) when its setting is empty: "Precio Nº i".
inline std::string NombreClasePorDefecto(int i) { return "Precio Nº " + std::to_string(i); }

// Titles.
inline constexpr const char* kAvisoOperador = "Aviso al operador";
inline constexpr const char* kAvisoOperadorExcl = "Aviso al operador!!!";
inline constexpr const char* kAtencionExcl = "Atención!";
inline constexpr const char* kAtencion = "Atención";
inline constexpr const char* kConfirmacion = "Confirmación";
inline constexpr const char* kAviso = "Aviso";
inline constexpr const char* kATENCION = "ATENCION";

// Options, filter and policy field.
inline constexpr const char* kTodosLosArticulos = "Todos los articulos";
inline constexpr const char* kPulseGrabar = "Pulse grabar para aplicar los cambios";
inline constexpr const char* kPoliticaNoExiste = "La Política de precios informada no existe!!!";
inline constexpr const char* kRubroNoExiste = "No existe el rubro ingresado";

// The run.
inline constexpr const char* kPoliticaIncorrecta = "La Política de Precios informada es incorrecta!!!";
inline constexpr const char* kCanceladoUsuario = "Cancelado por el Usuario!!!";
inline constexpr const char* kPulseAceptar = "Pulse Aceptar para comenzar";
// The limits are part of the wording, not taken from a constant, so a change of range has to be
// made here by hand as well.
inline constexpr const char* kValorFueraDeRango = "Debe informar un valor entre 0.0001 y 100.00";
inline constexpr const char* kRedondeoNoNumerico = "El redondeo decimal debe ser un valor númerico!";
// The adjacent literals join into one string with nothing between them; the space that ends the
// first keeps the two sentences apart.
inline constexpr const char* kDestinoNoOfrecido =
    "La clase de precio de destino no se puede modificar en esta variación. "
    "Revise la clase de precio de venta configurada (ClasePrecioVenta).";
inline constexpr const char* kSinArticulos = "No se encontraron Artículos que cumplan con los criterios especificados";
inline constexpr const char* kVerConsulta = "¿Desea ver una consulta con los datos Actualizados?";
inline constexpr const char* kTituloConsulta = "Consulta de Datos Actualizados";
inline constexpr const char* kFinalizado = "FINALIZADO";
// The run's error-dialog routine name, as the error log has always shown it.
inline constexpr const char* kRutinaProceso = "ProcesoPirncipal";
// A literal of its own, not tied to the handler Kelvast1_BotonPulsado: renaming that method leaves
// this text as it is.
inline constexpr const char* kRutinaBotones = "Kelvast1_click";

// The rounding tab.
inline constexpr const char* kDecimalesNoNumerico = "La cantidad de decimales debe ser un valor númerico!";
inline constexpr const char* kEnteroNoNumerico = "El entero proximo debe ser un valor númerico!";
inline constexpr const char* kEnteroNoPositivo = "El entero proximo debe ser MAYOR A CERO!";
inline constexpr const char* kProcesoFinalizado = "Proceso Finalizado!";

}  // namespace vastrelo
