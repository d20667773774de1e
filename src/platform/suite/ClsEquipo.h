#pragma once
// The workstation: its name, the user logged on to it, a folder the program
// may write in, and opening documents, web addresses and programs.

#include <string>
#include <string_view>

namespace forms { class Form; }

namespace suite {

class ClsEquipo {
public:
    // Results of EjecutaArchivo, in the convention callers of the desktop's
    // open call know: above 32 is success.
    static constexpr long kAbierto = 42;
    static constexpr long kArchivoNoEncontrado = 2;
    static constexpr long kSinAsociacion = 31;

    // The host name of the workstation, as the system reports it.
    std::string NombreEquipo() const;
    // The login name of the user running the program.
    std::string UsuarioEquipo() const;
    // A folder the program may write in, without a trailing separator: the
    // program folder when it is writable, else the temporary folder.
    std::string CarpetaPredeterminada() const;

    // Opens `archivo` (one pair of enclosing double quotes is dropped; a
    // relative path is taken within `carpeta` when one is given):
    // - an http/https address, or an existing file that is not a program,
    //   opens with the desktop's handler through the UI host;
    // - an existing file the user may execute is started as a program with
    //   `parametros` as its arguments (split at blanks; double quotes keep
    //   blanks inside one argument), in `carpeta` when given, without a
    //   command shell and without waiting for it.
    // `ventana` and `operacion` ("open" or "") are accepted as the callers
    // pass them; `estilo` 2, 6 or 7 asks for a minimized window. Returns
    // kAbierto on success, kArchivoNoEncontrado when there is no such file
    // and it is no web address, kSinAsociacion when nothing could open it.
    long EjecutaArchivo(const forms::Form* ventana, std::string_view operacion, std::string_view archivo,
                        std::string_view parametros = {}, std::string_view carpeta = {}, int estilo = 1) const;
};

}  // namespace suite
