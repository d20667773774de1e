/*
 * Turns the program's arguments into two flags and one parameter string, closes that string's last
 * pair, holds the usage text and decides from the environment whether windows can be shown. The
 * functions share no state. main parses first, ends early for the help text or a missing desktop,
 * and passes the string through CierraUltimoParametro just before SetProcessCommandLine.
 */
#include "Arguments.h"

#include <cstdlib>
#include <string_view>

ArgumentosPrograma LeeArgumentos(const std::vector<std::string>& argumentos) {
    ArgumentosPrograma a;
    for (const std::string& argumento : argumentos) {
        // Options match whole and in any position. An unknown one such as "--foo" is not refused
        // but joins the parameter string.
        if (argumento == "--help" || argumento == "-h") {
            a.ayuda = true;
        } else if (argumento == "--demo") {
            a.demo = true;
        } else {
            // The blank goes only between pieces, so a value the shell split is whole again:
            // "@Usuario=ANA" and "PEREZ;" give "@Usuario=ANA PEREZ;".
            a.linea += (a.linea.empty() ? "" : " ") + argumento;
        }
    }
    return a;
}

std::string TextoAyuda() {
    return "Uso: variaciones \"@Server=SERVIDOR;@DbName=BASE;@Usuario=USUARIO;@ParametroAdicional=7|V;@Caja=1;\"\n"
           "     variaciones --demo [\"PARAMETROS\"]\n"
           "     variaciones --help\n"
           "\n"
           "Variaciones de Precios. Los argumentos forman la cadena de parámetros de la suite\n"
           "(@Server, @DbName, @Usuario, @Password, @UsuarioLogeado, @ParametroAdicional, @Menu, @Caja,\n"
           "cada uno cerrado por \";\"). Sin @Usuario o sin @Server se abre el diálogo de acceso.\n"
           "\n"
           "  --demo   usa la instalación de demostración ($VAR_DATA_DIR/demo si la variable está\n"
           "           definida, si no $XDG_DATA_HOME/variaciones/demo; se crea la primera vez) y\n"
           "           abre el diálogo de acceso (ADMIN / admin); una cadena de parámetros dada junto\n"
           "           con --demo reemplaza la de la demostración.\n"
           "  --help   muestra este texto.\n"
           "\n"
           "Variables de entorno:\n"
           "  VAR_DATA_DIR     carpeta del programa (mq731hx.ini, consultas.tlv, BASES.TXT, instalacion.ini);\n"
           "           con --demo, la demostración va en su subcarpeta demo (la carpeta debe existir)\n"
           "  VAR_DATASOURCES  mapa de orígenes de datos (servidores y bases); por omisión\n"
           "           datasources.ini en la carpeta del programa\n"
           "  VAR_PASSWORD     clave que recibe un programa de la suite iniciado desde éste\n"
           "  VAR_FONTS_DIR    carpeta de las fuentes Tahoma (por omisión /usr/share/wine/fonts)\n"
           "  XDG_DATA_HOME    base de la carpeta por usuario (~/.local/share)\n"
           "  tmp, temp, TMPDIR  carpeta temporal\n"
           "  DISPLAY, WAYLAND_DISPLAY  la sesión de escritorio donde se muestran las ventanas\n"
           "  LC_ALL, LC_NUMERIC, LANG  el formato de números y fechas del puesto (la primera que esté\n"
           "           definida): un idioma español (es_AR.UTF-8, es_ES ...) escribe \"1.234,5\" y día/mes/año;\n"
           "           cualquier otro, o ninguna, \"1,234.5\" y mes/día/año. Los importes hacia la base\n"
           "           de datos no dependen de él.\n"
           "  LC_ALL, LC_MESSAGES, LANG  el idioma de los menús y diálogos propios de Qt\n";
}

std::string CierraUltimoParametro(const std::string& linea) {
    const size_t fin = linea.find_last_not_of(" \t\r\n");
    // An empty or all-blank string has no last character to judge and comes back unchanged, as
    // does one already closed.
    if (fin == std::string::npos || linea[fin] == ';') return linea;
    // Only a string that holds a pair ("@Clave=...") has a last pair to close.
    if (linea.find('@') == std::string::npos) return linea;
    // The ";" goes right after the last non-blank character, so trailing blanks stay outside the
    // value: "@Caja=1 " becomes "@Caja=1; ".
    return linea.substr(0, fin + 1) + ";" + linea.substr(fin + 1);
}

bool HaySesionEscritorio() {
    // A variable that is set but empty counts as not set.
    auto definida = [](const char* nombre) {
        const char* v = std::getenv(nombre);
        return v && *v;
    };
    if (definida("DISPLAY") || definida("WAYLAND_DISPLAY")) return true;
    // A platform that draws without a display (offscreen, vnc ...).
    const char* plataforma = std::getenv("QT_QPA_PLATFORM");
    if (!plataforma || !*plataforma) return false;
    const std::string_view p(plataforma);
    // rfind with position 0 is a prefix test, so "wayland-egl" is turned down like "wayland",
    // while "offscreen" passes.
    return p.rfind("xcb", 0) != 0 && p.rfind("wayland", 0) != 0;
}
