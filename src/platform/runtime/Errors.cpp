/*
 * Maps error numbers to Spanish texts and file system codes to error numbers, and throws the
 * exception that carries them. `Raise` builds a `RuntimeError`, whose constructor looks up a text
 * when the caller gives none.
 */
#include "Errors.h"

#include <utility>

namespace vb {

// Returns an empty string for a number without a text, which `describe` takes as the sign to use
// its general message. Keep that result empty when adding cases.
std::string DescriptionOf(long number) {
    switch (number) {
    case 3: return "Return sin GoSub";
    case 5: return "Llamada a procedimiento o argumento no válidos";
    case 6: return "Desbordamiento";
    case 7: return "Memoria insuficiente";
    case 9: return "El subíndice está fuera del intervalo";
    case 11: return "División por cero";
    case 13: return "No coinciden los tipos";
    case 28: return "Espacio de pila insuficiente";
    case 52: return "Nombre o número de archivo incorrecto";
    case 53: return "No se ha encontrado el archivo";
    case 55: return "El archivo ya está abierto";
    case 57: return "Error de E/S de dispositivo";
    case 58: return "El archivo ya existe";
    case 61: return "Disco lleno";
    case 62: return "La entrada sobrepasa el final del archivo";
    case 70: return "Permiso denegado";
    case 75: return "Error de acceso a la ruta o el archivo";
    case 76: return "No se ha encontrado la ruta de acceso";
    case 91: return "Variable de objeto o bloque With no establecido";
    case 93: return "Cadena de modelo no válida";
    case 94: return "Uso no válido de Null";
    case 340: return "El elemento de la matriz de controles no existe";
    case 343: return "El objeto no es una matriz";
    case 360: return "El objeto ya está cargado";
    case 362: return "No se pueden descargar controles creados en tiempo de diseño";
    case 380: return "Valor de propiedad no válido";
    case 381: return "Índice de matriz de propiedades no válido";
    case 383: return "La propiedad es de sólo lectura";
    case 400: return "El formulario ya se muestra; no se puede mostrar modalmente";
    case 424: return "Se requiere un objeto";
    case 438: return "El objeto no acepta esta propiedad o método";
    case 440: return "Error de automatización";
    case 457: return "Esta clave ya está asociada a un elemento de esta colección";
    case 481: return "La imagen no es válida";
    case 3001:
        return "Los argumentos son incorrectos, están fuera del intervalo aceptable o están en conflicto con otros.";
    case 3021:
        return "BOF o EOF es True, o el actual registro se eliminó; la operación solicitada requiere un registro "
               "actual.";
    case 3219: return "La operación no está permitida en este contexto.";
    case 3251:
        return "El conjunto de registros actual no admite actualizaciones. Puede deberse a una limitación del "
               "proveedor o del tipo de bloqueo seleccionado.";
    case 3265:
        return "No se encontró el elemento en la colección que corresponde al nombre o al ordinal solicitado.";
    case 3704: return "La operación no está permitida si el objeto está cerrado.";
    case 3705: return "La operación no está permitida si el objeto está abierto.";
    case 3709:
        return "La conexión no se puede usar para realizar esta operación. Está cerrada o no es válida en este "
               "contexto.";
    case 30009: return "Valor de Row no válido";
    case 30010: return "Valor de Col no válido";
    case 30015: return "No se puede quitar la última fila no fija";
    case 35600: return "El índice está fuera de los límites";
    case 35601: return "No se encontró el elemento";
    case 35602: return "La clave no es única en la colección";
    case 35603: return "Clave no válida";
    case 35613: return "ImageList debe inicializarse antes de poder usarlo";
    // Negative numbers match only in signed form. Where `long` has 64 bits, the same 32 bits read
    // as unsigned, 2147749409, would reach the default.
    case -2147217887: return "La operación de varios pasos generó errores. Compruebe los valores de estado.";
    case -2147168242: return "No hay ninguna transacción activa.";
    case -2147467259: return "Error no especificado";
    default: return {};
    }
}

// Comparing with `std::errc` tests the portable condition, so system codes that map to it match as
// well. Pass a code that reports a failure: a code without an error matches nothing here and still
// comes back as an access error.
long FileErrorNumber(const std::error_code& code) {
    if (code == std::errc::no_such_file_or_directory) return 53;
    if (code == std::errc::not_a_directory) return 76;
    // Refused access, a forbidden operation and a read-only file system share one number, so
    // callers can't tell them apart from it.
    if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted ||
        code == std::errc::read_only_file_system)
        return 70;
    if (code == std::errc::file_exists) return 58;
    if (code == std::errc::no_space_on_device) return 61;
    // Everything else ends here, for example a directory that is not empty.
    return err::PathFileAccessError;
}

namespace {
// The caller's text wins, then the table, then the general message, so the result is never empty:
// 11 without a text gives "División por cero", and an unlisted number gives the general one.
std::string describe(long number, std::string description) {
    if (!description.empty()) return description;
    description = DescriptionOf(number);
    if (description.empty()) description = "Error definido por la aplicación o el objeto";
    return description;
}
}  // namespace

// The base class is initialized first and takes a copy of `description`, because the text is
// needed again for `description_`; moving it there would lose the caller's message in the second
// call. Both calls follow the same rule, so `what()` and the stored description agree.
RuntimeError::RuntimeError(long number, std::string description, std::string source)
    : std::runtime_error(describe(number, description)),
      number_(number),
      description_(describe(number, std::move(description))),
      source_(std::move(source)) {}

// Always throws, so checks such as those in `split` of DateTime.cpp need no return after it. The
// strings are taken by value and moved on into the exception.
void Raise(long number, std::string description, std::string source) {
    throw RuntimeError(number, std::move(description), std::move(source));
}

}  // namespace vb
