/*
 * Reads and writes the parameter text by which programs of the suite pass on their connection,
 * user and till, and starts one program from another. LeeParametrosInicio takes the known keys out
 * of a received text through ValorParametro and collects the errors. In the other direction
 * MenuExes has ArmaParametrosInicio build the text from global values, ArmaPrograma work out the
 * executable, and Lanza start it with that text as last argument and the password in its
 * environment. This process's own command line sits in one static string, which is empty until it
 * is set.
 */
#include "startup/CommandLine.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <thread>

#include "database/DB_Dll.h"
#include "forms/Host.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "startup/ErrorDialog.h"
#include "startup/Globals.h"
#include "suite/App.h"
#include "suite/ClsArchivoIni.h"
#include "suite/Suite.h"
#include "trust/Trust.h"

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Characters "@ParametroAdicional" keeps when its pair has no closing ";".
constexpr long kLargoAdicionalSinCierre = 19;

bool ContinuaNombre(char c) {
    // The cast is needed because isalnum is undefined for negative values, which bytes of accented
    // letters can have where char is signed.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Byte offset of the first occurrence of the key that is not the beginning
// of a longer key ("@Usuario" in "@UsuarioLogeado"), npos when none.
size_t BuscaClave(const std::string& texto, const std::string& clave) {
    size_t desde = 0;
    for (;;) {
        const size_t pos = vb::FindNoCase(texto, clave, desde);
        if (pos == std::string::npos) return pos;
        const size_t siguiente = pos + clave.size();
        if (siguiente >= texto.size() || !ContinuaNombre(texto[siguiente])) return pos;
        // Goes on one byte after the rejected match. Looking for "@Usuario" in
        // "@UsuarioLogeado=A;@Usuario=B;", offset 0 is rejected because an "L" follows, and offset
        // 18 is returned.
        desde = pos + 1;
    }
}

std::string LimpiaValor(const std::string& valor) { return vb::Trim(vb::Replace(valor, "=", "")); }

// A value written into the string must not open or close a pair.
void VerificaValor(const std::string& valor) {
    if (valor.find(';') != std::string::npos || valor.find('@') != std::string::npos)
        vb::Raise(vb::err::InvalidProcedureCall,
                  "Un valor de los parámetros de inicio contiene \";\" o \"@\": " + valor);
}

// The program and its own words from the program text of MenuExes.
std::vector<std::string> ArmaPrograma(const std::string& Programa, const fs::path& carpeta) {
    std::string texto;
    const bool esRuta = Programa.find('\\') != std::string::npos || Programa.find('/') != std::string::npos;
    // Drops six characters, the length of "SHELL:", so a path needs that prefix as well.
    // "SHELL:Ventas.exe 5" gives the words "Ventas.exe" and "5".
    if (esRuta || vb::InStr(Programa, "SHELL", vb::Compare::Text) > 0)
        texto = vb::Mid(Programa, 7);
    else
        texto = Programa;
    std::vector<std::string> palabras;
    // Blanks separate the words and repeated ones are dropped, so the program's path itself cannot
    // contain a blank.
    for (const std::string& p : vb::Split(vb::Trim(texto), " "))
        if (!p.empty()) palabras.push_back(p);
    if (palabras.empty()) vb::Raise(vb::err::FileNotFound);
    if (esRuta) {
        fs::path ruta = vb::Replace(palabras[0], "\\", "/");
        if (ruta.is_relative()) ruta = carpeta / ruta;
        palabras[0] = ruta.string();
    } else {
        palabras[0] = suite::ClsArchivoIni::ResolvePath((carpeta / palabras[0]).string());
    }
    return palabras;
}

// Starts the program in the folder with the password in its environment;
// the process id, 0 when it could not be started. The child is reaped when
// it ends, without waiting for it here. A program another account could
// change (the file or a folder on its way) is not started.
int32_t Lanza(const std::vector<std::string>& argumentos, const fs::path& carpeta, const std::string& clave) {
    if (argumentos.empty() || !trust::TrustedFile(argumentos[0])) return 0;
    std::vector<char*> argv;
    // posix_spawn wants non-const pointers but does not change the strings. They point into
    // argumentos, which must stay alive and unmodified until the call returns.
    for (const std::string& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const std::string prefijo = std::string(kVariablePassword) + "=";
    std::vector<std::string> entorno;
    // An inherited password variable is left out, so the child gets the one given here or none.
    // The prefix includes the "=", which keeps variables whose names are merely longer.
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, prefijo.c_str(), prefijo.size()) != 0) entorno.emplace_back(*e);
    if (!clave.empty()) entorno.push_back(prefijo + clave);
    std::vector<char*> envp;
    for (std::string& e : entorno) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    // Changes the folder in the child only; this process stays where it is.
    posix_spawn_file_actions_addchdir_np(&acciones, carpeta.c_str());
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &acciones, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&acciones);
    if (rc != 0 || pid <= 0) return 0;
    // An ended child stays a zombie until someone waits for it. The thread outlives this call, so
    // it takes a copy of pid.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return static_cast<int32_t>(pid);
}

}  // namespace

bool ValorParametro(const std::string& Texto, const std::string& Clave, std::string& Valor) {
    const size_t pos = BuscaClave(Texto, Clave);
    if (pos == std::string::npos) return false;
    const size_t inicio = pos + Clave.size();
    const size_t cierre = Texto.find(';', pos);
    if (cierre == std::string::npos) {
        if (vb::EqualsNoCase(Clave, "@ParametroAdicional")) {
            // "@ParametroAdicional=7|V" without a ";" gives "=7|V" here, which is shorter than the
            // limit, and then "7|V".
            Valor = LimpiaValor(vb::Left(Texto.substr(inicio), kLargoAdicionalSinCierre));
            return true;
        }
        // Cleared before raising, so the caller is not left with a value from an earlier key.
        Valor.clear();
        vb::Raise(vb::err::InvalidProcedureCall);
    }
    Valor = LimpiaValor(Texto.substr(inicio, cierre - inicio));
    return true;
}

ParametrosInicio LeeParametrosInicio(const std::string& Texto) {
    ParametrosInicio p;
    auto lee = [&](const char* clave, std::string& destino) {
        try {
            return ValorParametro(Texto, clave, destino);
        } catch (const vb::RuntimeError& e) {
            destino.clear();
            p.Errores.push_back(e);
            // An error means that the key was there, so an unclosed "@Password" still sets
            // HayPassword, with an empty password.
            return true;
        }
    };
    lee("@ParametroAdicional", p.ParametroAdicional);
    lee("@Menu", p.Menu);
    lee("@Server", p.Server);
    lee("@DbName", p.DbName);
    lee("@Usuario", p.Usuario);
    lee("@UsuarioLogeado", p.UsuarioLogeado);
    if (vb::Trim(p.UsuarioLogeado).empty()) p.UsuarioLogeado = vb::Trim(p.Usuario);
    p.HayPassword = lee("@Password", p.Password);
    std::string caja;
    // Only an absent key gives "1"; a key that is present with no value leaves Caja empty.
    p.Caja = lee("@Caja", caja) ? caja : std::string(1, '1');
    return p;
}

std::string ArmaParametrosInicio(const std::string& Servidor, const std::string& DbName,
                                 const std::string& Usuario, const std::string& ParametroAdicional,
                                 const std::string& Caja) {
    for (const std::string* v : {&Servidor, &DbName, &Usuario, &ParametroAdicional, &Caja}) VerificaValor(*v);
    return " ; @server=" + Servidor + "; @dbname=" + DbName + "; @usuario=" + Usuario +
           "; @Password=; @ParametroAdicional=" + ParametroAdicional + "; ostr@ ; @UsuarioLogeado = " + Usuario +
           "; @Caja=" + Caja + ";";
}

void MenuExes(const std::string& Programa, std::string& ParametroAdicional, int32_t& IdTarea) {
    vb::ErrorSteps pasos("MenuExes", ManejoErroresAsk());
    pasos.run([&] {
        const long blanco = vb::InStr(ParametroAdicional, " ");
        if (blanco > 0) ParametroAdicional = vb::Mid(ParametroAdicional, blanco + 1);
    });
    pasos.run([&] {
        // Zeroed before anything can raise. If building the text or finding the program fails and
        // the error is ignored, the next step still sees 0 and shows the message.
        IdTarea = 0;
        const std::string parametros =
            ArmaParametrosInicio(gDB().gServidor, gDB().gDBName, gUsuarioLogeado, ParametroAdicional, gCaja);
        const fs::path carpeta = suite::App::Path();
        std::vector<std::string> argumentos = ArmaPrograma(Programa, carpeta);
        argumentos.push_back(parametros);
        IdTarea = Lanza(argumentos, carpeta, gClaveUsuario);
    });
    pasos.run([&] {
        if (IdTarea == 0)
            forms::Host().MsgBox(std::string(kMsgOpcionNoImplementada) + "\r" + kMsgComuniqueseProveedor,
                                 forms::vbCritical + forms::vbOKOnly, "Atención");
    });
}

namespace {
std::string& LineaComandoProceso() {
    // Built on first use, so it can be set or read whatever the order in which other static
    // objects are initialised.
    static std::string linea;
    return linea;
}
}  // namespace

std::string ProcessCommandLine() { return LineaComandoProceso(); }
void SetProcessCommandLine(std::string linea) { LineaComandoProceso() = std::move(linea); }

std::string ObtieneNombreServidor(const std::string& Servidor) {
    std::string texto = Servidor;
    // The slash is handled first so that a colon before it does no harm: "C:1/B:2" becomes "B:2"
    // and then "B".
    const long barra = vb::InStr(texto, "/");
    if (barra > 0) texto = vb::Mid(texto, barra + 1);
    const long dosPuntos = vb::InStr(texto, ":");
    if (dosPuntos > 0) return vb::Left(texto, dosPuntos - 1);
    return texto;
}
