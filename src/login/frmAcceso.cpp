/*
 * Runs the login dialog, where the operator types a connection or picks a registered one, and
 * tests and registers new connections. PideConexion loads the single instance, fills it, shows it
 * modally and reads the boxes back before unloading; the button handlers end that wait by setting
 * Aceptar and hiding the window. Lookups by name go through DatosBase, which leaves what it finds
 * in servidorActual_ and baseActual_, both for filling the boxes and for telling whether a name is
 * already registered. User and password leave through gUsuarioLogeado and gClaveUsuario, not in
 * the returned data.
 */
#include "login/frmAcceso.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <filesystem>
#include <functional>
#include <memory>

#include "ado/ConnectionString.h"
#include "database/Bases.h"
#include "database/DB_Dll.h"
#include "database/Session.h"
#include "forms/Host.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "startup/ErrorDialog.h"
#include "startup/Formatting.h"
#include "startup/ServerServices.h"
#include "startup/Styling.h"
#include "suite/App.h"
#include "suite/ClsEquipo.h"
#include "suite/ClsUtilidades.h"
#include "trust/Trust.h"

using forms::RGB;

namespace {

constexpr int kPuertoPredeterminado = 1433;
constexpr int kMinimizadoSinFoco = 6;
constexpr const char* kCompanero = "ODBC.exe";

// Blank-separated arguments; double quotes group blanks into one argument
// and are dropped.
std::vector<std::string> ArgumentosDeLinea(const std::string& linea) {
    // The line a "b c" d gives three arguments: a, b c and d. A quote without a partner groups
    // everything up to the end of the line.
    std::vector<std::string> argumentos;
    std::string actual;
    bool entreComillas = false, enArgumento = false;
    for (char c : linea) {
        if (c == '"') {
            entreComillas = !entreComillas;
            // A quote alone opens an argument, so a pair with nothing between it still yields an
            // empty one.
            enArgumento = true;
        } else if ((c == ' ' || c == '\t') && !entreComillas) {
            if (enArgumento) argumentos.push_back(std::move(actual));
            // The string may just have been moved from, which leaves its content unspecified;
            // clearing it makes it usable for the next argument.
            actual.clear();
            enArgumento = false;
        } else {
            actual += c;
            enArgumento = true;
        }
    }
    if (enArgumento) argumentos.push_back(std::move(actual));
    return argumentos;
}

std::unique_ptr<frmAcceso>& InstanciaPrograma() {
    // Holds the program's one dialog. It starts null, and Instancia and LiberaInstancia fill and
    // empty it through the returned reference.
    static std::unique_ptr<frmAcceso> instancia;
    return instancia;
}

// "BASE / SERVIDOR": upper case, the server cut before its port.
std::string NombreDeConexion(const std::string& base, const std::string& servidor) {
    // Base "ventas" on server "srv01:1433" gives "VENTAS / SRV01". Registered entries are looked
    // up by this text, so a change of format would leave the existing ones unfound.
    std::string sinPuerto = vb::UCase(vb::Trim(servidor));
    if (size_t dosPuntos = sinPuerto.find(':'); dosPuntos != std::string::npos) sinPuerto.resize(dosPuntos);
    return vb::UCase(vb::Trim(base)) + " / " + sinPuerto;
}

void MuestraFallaRegistro(const vb::RuntimeError& e) {
    // A number that is not negative gets a leading blank in the place of the sign: 53 becomes "
    // 53", while -5 stays "-5".
    std::string numero = (e.Number() >= 0 ? " " : "") + std::to_string(e.Number());
    forms::MsgBox("SQL Server start failed.  \rSQL-DMO error:  " + numero + " " + e.Description(), forms::vbOKOnly,
                  suite::App::Title());
}

}  // namespace

frmAcceso::frmAcceso() : forms::Form("frmAcceso") {
    SetCaption("Control de Acceso");
    SetBorderStyle(forms::vbBSNone);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(forms::vbStartUpManual);
    SetWidth(9000);
    SetHeight(5880);

    // The boxes are wide enough for their hints; the port shares the
    // platform's row, so the server's box takes a whole row.
    //                         Left   Top  Width Height  Caption / Text                 TabIndex
    Place(Label1, 2,         {    0,    0, 9000,  360, "Control de Acceso"});
    Place(Label7,            {    0,  480, 9000,  600, "OSTRANA"});
    Place(Label8,            {    0, 1080, 9000,  285, kSitioWeb});
    Place(Label1, 0,         {  240, 1500, 4740,  300, "AUTENTICACION"});
    Place(Label2,            {  240, 1965, 1200,  255, "Usuario"});
    Place(Label3,            {  240, 2445, 1200,  255, "Contraseña"});
    Place(Label4,            {  240, 2925, 1200,  255, "Base de datos"});
    Place(Label5,            {  240, 3405, 1200,  255, "Servidor"});
    Place(Label6,            {  240, 3885, 1200,  255, "Plataforma"});
    Place(TxtUserId,         { 1500, 1920, 3480,  315, " ",                                0});
    Place(TxtUserPassword,   { 1500, 2400, 3480,  315, "",                                 1});
    Place(TxtDbName,         { 1500, 2880, 3480,  315, "",                                 2});
    Place(TxtServidor,       { 1500, 3360, 3480,  315, "",                                 3});
    Place(CboPlataformaDB,   { 1500, 3840, 2220,  315, "",                                 4});
    Place(TxtPuerto,         { 3780, 3840, 1200,  315, "1433",                             5});
    Place(Label1, 1,         { 5100, 1500, 3660,  300, "Conexiones registradas"});
    Place(lstBases,          { 5100, 1920, 3660, 2235, "",                                 6});
    Place(CmdRegistrar,      { 5100, 4320, 1770,  375, "Registrar",                        7});
    Place(CmdLineaComando,   { 6990, 4320, 1770,  375, "Crear Acceso Directo",             8});
    Place(bcAceptar,         { 5100, 5040, 1770,  495, "Conectar",                         9});
    Place(bcCancelar,        { 6990, 5040, 1770,  495, "Cancelar",                        10});

    // The title bar and the two panel heads.
    forms::Font negrita;
    negrita.Bold = true;
    // Label1 is a control array: index 2 is the title bar, in dark grey, and 0 and 1 are the panel
    // heads, in blue.
    for (int i : {0, 1, 2}) {
        Label1(i).SetForeColor(forms::vbWhite);
        Label1(i).SetBackColor(i == 2 ? RGB(50, 50, 50) : RGB(35, 95, 185));
        Label1(i).SetFont(negrita);
    }
    Label1(2).SetAlignment(forms::vbCenter);
    Label7.SetAlignment(forms::vbCenter);
    Label7.SetFont(forms::Font{"Tahoma", 24, true});
    Label8.SetAlignment(forms::vbCenter);
    Label8.SetForeColor(forms::vbBlue);
    forms::Font enlace;
    enlace.Underline = true;
    Label8.SetFont(enlace);

    TxtUserId.SetToolTipText("Ingrese el nombre de usuario");
    TxtUserId.SetCue("Ingrese el usuario");
    TxtUserPassword.SetPasswordChar("*");
    TxtUserPassword.SetToolTipText("Ingrese la contraseña");
    TxtDbName.SetToolTipText("ingrese el nombre de la base de datos");
    TxtDbName.SetCue("ingrese el nombre de la base de datos");
    TxtServidor.SetToolTipText("ingrese el nombre del servidor e instancia");
    TxtServidor.SetCue("ingrese el nombre del servidor e instancia");
    TxtPuerto.SetToolTipText("Ingrese el Puerto ");
    CboPlataformaDB.SetStyle(forms::vbComboDropdownList);
    // The order counts: PideConexion returns the list index as the platform, 0 for SQL Server and
    // 1 for ORACLE.
    CboPlataformaDB.AddItem("SQL Server");
    CboPlataformaDB.AddItem("ORACLE");
    lstBases.SetFont(forms::Font{"Segoe UI", 9});
    bcAceptar.SetFont(negrita);
    bcCancelar.SetFont(negrita);
    bcCancelar.SetCancel(true);

    Label8.OnClick = [this] { Label8_Click(); };
    bcAceptar.OnClick = [this] { bcAceptar_Click(); };
    bcCancelar.OnClick = [this] { bcCancelar_Click(); };
    lstBases.OnClick = [this] { lstBases_Click(); };
    lstBases.OnKeyDown = [this](int& keyCode, int shift) { lstBases_KeyDown(keyCode, shift); };
    lstBases.OnDblClick = [this] { lstBases_DblClick(); };
    CmdRegistrar.OnClick = [this] { CmdRegistrar_Click(); };
    CmdLineaComando.OnClick = [this] { CmdLineaComando_Click(); };
    TxtUserId.OnGotFocus = [this] { TxtUserId_GotFocus(); };
    TxtUserId.OnKeyPress = [this](int& k) { TxtUserId_KeyPress(k); };
    TxtUserPassword.OnChange = [this] { TxtUserPassword_Change(); };
    TxtUserPassword.OnKeyPress = [this](int& k) { TxtUserPassword_KeyPress(k); };
    TxtDbName.OnChange = [this] { TxtDbName_Change(); };
    TxtDbName.OnKeyPress = [this](int& k) { TxtDbName_KeyPress(k); };
    TxtServidor.OnChange = [this] { TxtServidor_Change(); };
    TxtServidor.OnKeyPress = [this](int& k) { TxtServidor_KeyPress(k); };
}

// Creates the dialog on first use. The reference holds only until LiberaInstancia destroys the
// object; a later call then builds a new one.
frmAcceso& frmAcceso::Instancia() {
    auto& instancia = InstanciaPrograma();
    if (!instancia) instancia = std::make_unique<frmAcceso>();
    return *instancia;
}

// Null when no dialog exists. Unlike Instancia it creates nothing, so a request to hide the dialog
// does not build one first.
frmAcceso* frmAcceso::InstanciaCreada() { return InstanciaPrograma().get(); }

void frmAcceso::LiberaInstancia() { InstanciaPrograma().reset(); }

DatosConexion frmAcceso::PideConexion(const std::string& Base, const std::string& Servidor) {
    frmAcceso& dialogo = Instancia();
    // Loading comes before the boxes are filled, because Form_Load resets the form and puts the
    // cue texts in, which would replace the caller's values.
    dialogo.Load();
    dialogo.TxtDbName.SetText(Base);
    dialogo.TxtServidor.SetText(Servidor);
    dialogo.TxtUserId.SetText(gUsuarioLogeado);
    dialogo.TxtUserPassword.SetText(gClaveUsuario);
    dialogo.CboPlataformaDB.SetListIndex(0);
    // The modal call returns once a button handler hides the window. The form is still loaded
    // then, so its boxes can be read, which has to happen before Unload.
    dialogo.Show(forms::vbModal);
    DatosConexion datos;
    // The other fields are filled after a cancel too, so the caller has to look at Aceptar before
    // using them.
    datos.Aceptar = dialogo.Aceptar;
    datos.Base = dialogo.TxtDbName.Text();
    datos.Servidor = dialogo.TxtServidor.Text();
    datos.Plataforma = dialogo.CboPlataformaDB.ListIndex();
    dialogo.Unload();
    return datos;
}

void frmAcceso::InstalaComoDialogoConexion() {
    // Three functions are handed over: ask for a connection, hide the dialog and release it. The
    // hiding one does nothing when no dialog has been created.
    InstalaDialogoConexion({&frmAcceso::PideConexion,
                            [] {
                                if (frmAcceso* acceso = InstanciaCreada()) acceso->Hide();
                            },
                            &frmAcceso::LiberaInstancia});
}

void frmAcceso::Form_Load() {
    // The program's dialog is loaded again after each unload: it starts as
    // a new window would.
    Aceptar = false;
    TxtPuerto.SetText("1433");
    CenterOnScreen();
    llenarlist();
    MensajeInicial(TxtUserId);
    MensajeInicial(TxtUserPassword);
    MensajeInicial(TxtDbName);
    MensajeInicial(TxtServidor);
    AplicaEstiloFormulario(*this, true);
}

std::string frmAcceso::NombreConexion() const { return NombreDeConexion(TxtDbName.Text(), TxtServidor.Text()); }

void frmAcceso::bcAceptar_Click() {
    // The globals are written only on acceptance; a cancelled dialog leaves the previous user and
    // password in place.
    gUsuarioLogeado = TxtUserId.Text();
    gClaveUsuario = TxtUserPassword.Text();
    // Aceptar has to be set before Hide, which lets PideConexion go on and read it. The
    // registration also comes first, while the window is still up.
    Aceptar = true;
    RegistrarBases();
    Hide();
}

void frmAcceso::bcCancelar_Click() {
    Aceptar = false;
    Hide();
}

// With no entry selected (an empty list) a click, a key or a double click
// on the list has nothing to copy: the boxes keep what the caller or the
// operator put there, and a double click connects nothing.
void frmAcceso::lstBases_Click() {
    if (lstBases.ListIndex() < 0) return;
    AsignarDatosBase();
}

void frmAcceso::lstBases_KeyDown(int& /*keyCode*/, int /*shift*/) {
    if (lstBases.ListIndex() < 0) return;
    AsignarDatosBase();
}

void frmAcceso::lstBases_DblClick() {
    if (lstBases.ListIndex() < 0) return;
    AsignarDatosBase();
    bcAceptar_Click();
}

void frmAcceso::Label8_Click() { AbrirArchivo(kSitioWeb, true); }

void frmAcceso::TxtUserId_GotFocus() { MensajeInicial(TxtUserId); }
void frmAcceso::TxtUserPassword_Change() { MensajeInicial(TxtUserPassword); }
void frmAcceso::TxtDbName_Change() { MensajeInicial(TxtDbName); }
void frmAcceso::TxtServidor_Change() { MensajeInicial(TxtServidor); }

// Enter in an entry box is swallowed and moves on to the next control.
void frmAcceso::EnterPasaA(int& keyAscii, forms::Control& siguiente) {
    // Other keys pass through unchanged. The code arrives by reference, so setting it to zero is
    // what keeps the Enter from the box.
    if (keyAscii != forms::vbKeyReturn) return;
    keyAscii = 0;
    siguiente.SetFocus();
}

// These four handlers form the Enter chain: user, password, database, server, and then the
// Conectar button. The platform and port boxes are not part of it.
void frmAcceso::TxtUserId_KeyPress(int& keyAscii) { EnterPasaA(keyAscii, TxtUserPassword); }

void frmAcceso::TxtUserPassword_KeyPress(int& keyAscii) { EnterPasaA(keyAscii, TxtDbName); }

void frmAcceso::TxtDbName_KeyPress(int& keyAscii) { EnterPasaA(keyAscii, TxtServidor); }

void frmAcceso::TxtServidor_KeyPress(int& keyAscii) { EnterPasaA(keyAscii, bcAceptar); }

void frmAcceso::MensajeInicial(CueTextBox& ObjTxt) {
    const std::string cue = ObjTxt.Cue();
    const std::string& shown = ObjTxt.ShownText();
    // Text that is neither blank nor the cue itself was entered by someone and stays untouched. A
    // box holding only blanks counts as empty and gets its cue back.
    if (shown != cue && !vb::Trim(shown).empty()) return;
    ObjTxt.SetText(cue);
    ObjTxt.SetForeColor(kColorCue);
    ObjTxt.SetSelStart(0);
    // The whole cue is selected, so the first key typed replaces it; "Ingrese el usuario" gives a
    // selection of 18 characters.
    ObjTxt.SetSelLength(static_cast<int>(vb::Len(vb::Trim(cue))));
    ObjTxt.Refresh();
}

void frmAcceso::RegistrarBases() {
    // Accepting registers the connection by itself only while there is no bases file yet. Once the
    // file exists, further connections are added with the Registrar button.
    if (!ExisteArchivo(RutaArchivoBases())) CmdRegistrar_Click();
}

void frmAcceso::llenarlist() {
    // The path is kept for DatosBase. The list is cleared before the existence check, so a missing
    // file shows an empty list and not the previous entries.
    rutaArchivo_ = RutaArchivoBases();
    lstBases.Clear();
    if (!ExisteArchivo(rutaArchivo_)) return;

    vb::ErrorSteps pasos("FormLoad", ManejoErroresAsk());
    std::vector<RegistroBase> registros;
    // A failed read leaves the vector empty, so the loop below adds nothing and the routine ends
    // without selecting an entry.
    pasos.run([&] { registros = LeeArchivoBases(rutaArchivo_); });
    for (const auto& r : registros) {
        // Entries with a blank name are left out, so list positions and record positions can
        // differ: of "A", "" and "B", the last is list entry 1 but record 2. That is why a
        // selection is looked up by its text and not by its index.
        if (!vb::Trim(r.Nombre).empty()) lstBases.AddItem(r.Nombre);
    }
    if (pasos.left()) return;
    if (lstBases.ListCount() > 0) lstBases.SetListIndex(0);
}

void frmAcceso::DatosBase(const std::string& nombre) {
    // The path may not be set yet when no list has been filled before this lookup.
    if (rutaArchivo_.empty()) rutaArchivo_ = RutaArchivoBases();
    if (!ExisteArchivo(rutaArchivo_)) return;
    std::vector<RegistroBase> registros;
    try {
        registros = LeeArchivoBases(rutaArchivo_);
    } catch (const vb::RuntimeError& e) {
        // The error is reported here and does not reach the caller, for whom a failed read looks
        // the same as a name that was not found.
        ManejoErrores(e, "DatosBase");
        return;
    }
    // Blanks around the names are ignored but case counts. With duplicate names the first record
    // wins. Without a match both members keep their earlier values, so a caller that must know
    // whether the name exists clears servidorActual_ first, as CmdRegistrar_Click does.
    const std::string buscado = vb::Trim(nombre);
    for (const auto& r : registros) {
        if (vb::Trim(r.Nombre) == buscado) {
            servidorActual_ = r.Servidor;
            baseActual_ = r.Base;
            return;
        }
    }
}

void frmAcceso::AsignarDatosBase() {
    DatosBase(vb::Trim(lstBases.Text()));
    std::string servidor = servidorActual_;
    // A registered "srv01:1433" is split into port "1433" and server "SRV01", each shown in its
    // own box.
    if (size_t dosPuntos = servidor.find(':'); dosPuntos != std::string::npos) {
        puertoActual_ = servidor.substr(dosPuntos + 1);
        servidor = vb::UCase(vb::Trim(servidor.substr(0, dosPuntos)));
    }
    TxtServidor.SetText(servidor);
    // User and password are emptied, so those typed for another connection are not carried over to
    // the selected one.
    TxtUserId.SetText("");
    TxtUserPassword.SetText("");
    TxtDbName.SetText(baseActual_);
    TxtPuerto.SetText(puertoActual_);
}

bool frmAcceso::ExisteBaseDeDatos(const std::string& Servidor, const std::string& Dbname, const std::string& Usuario,
                                  const std::string& PassWord, const std::string& Proveedor) {
    using ado::ConnectionString;
    // Each value passes through QuoteValue before it is joined, because the semicolon is what
    // separates the entries of the string.
    const std::string cadena = "PROVIDER=" + ConnectionString::QuoteValue(Proveedor) + ";" +
                               "Server=" + ConnectionString::QuoteValue(Servidor) + ";" +
                               "Database =" + ConnectionString::QuoteValue(Dbname) + ";" +
                               "UId=" + ConnectionString::QuoteValue(Usuario) + ";" +
                               "Pwd=" + ConnectionString::QuoteValue(PassWord) + ";";
    // The test uses a connection object of its own, so the program's main connection is not
    // touched.
    DB_Dll prueba;
    try {
        prueba.gCnn.Open(cadena, "", "", -1);
        prueba.gCnn.Close();
        return true;
    } catch (const vb::RuntimeError&) {
        // Any provider error counts as "no": an unreachable server, a refused login and an unknown
        // database are not told apart, and nothing is shown.
        return false;
    }
}

void frmAcceso::CmdRegistrar_Click() {
    // Every step until the registration runs under one trap: an error that
    // is not passed over is shown and the routine goes on with the
    // companion program.
    const auto muestra = [](const vb::RuntimeError& e, const std::string&) {
        MuestraFallaRegistro(e);
        // This answer gives up the remaining steps: run returns false, seguir carries that on, and
        // control reaches the companion program.
        return vb::kAnswerAbort;
    };
    vb::ErrorSteps pasos("CmdRegistrar_Click", muestra);
    pasos.passOver({vb::err::ObjectClosed, 440, 1056, 20480, -2147023840});

    const std::string nombre = NombreConexion();
    // DatosBase leaves the member alone when it finds nothing, so only a cleared value makes
    // "still blank" mean "not registered".
    servidorActual_.clear();
    DatosBase(nombre);
    if (!vb::Trim(servidorActual_).empty()) {
        forms::MsgBox("La conexion que intenta registrar ya existe ", forms::vbInformation, "Atencion");
        return;
    }

    std::string servidor;
    // The connection registered, which the companion program receives.
    std::string servidorRegistrado, baseRegistrada;
    // A return inside a step leaves only its lambda. This flag carries the failed login out, so
    // that the whole routine can end.
    bool sinConexion = false;
    bool seguir = pasos.run([&] {
        // A port that converts to zero is replaced by 1433; any other number is kept as text, 2433
        // as "2433".
        vb::Currency puerto = suite::ClsUtilidades().ConvierteAMoneda(vb::Variant(TxtPuerto.Text()));
        puertoActual_ = puerto == vb::Currency() ? std::to_string(kPuertoPredeterminado)
                                                 : vb::Variant(puerto).toString();
    });
    if (seguir) {
        seguir = pasos.run([&] {
            // The name was built before this trimming but still fits, since NombreDeConexion trims
            // its parts itself.
            TxtServidor.SetText(vb::Trim(TxtServidor.Text()));
            TxtUserId.SetText(vb::Trim(TxtUserId.Text()));
            TxtUserPassword.SetText(vb::Trim(TxtUserPassword.Text()));
            TxtDbName.SetText(vb::Trim(TxtDbName.Text()));
            servidor = TxtServidor.Text();
            // These start as the typed values, which the companion program receives unless the
            // second login attempt below replaces them.
            servidorRegistrado = servidor;
            baseRegistrada = TxtDbName.Text();
        });
    }
    if (seguir) {
        seguir = pasos.run([&] {
            // The first attempt uses the installation's own login, so the operator's user need not
            // be a database login. When it succeeds the connection is registered and the second
            // attempt is skipped.
            if (ExisteBaseDeDatos(servidor, vb::UCase(TxtDbName.Text()), UsuarioBaseDeDatos(), ClaveBaseDeDatos(),
                                  "SQLOLEDB")) {
                RegistrarBaseEnArchivo(nombre, TxtDbName.Text(), servidor, false);
                return;
            }
            // The typed application user may be a database login as well;
            // it is tried on a connection of this dialog's own, never on
            // the program's main connection.
            DB_Dll prueba;
            // The fields must be filled before OpenServerADODB, which takes no server, user or
            // database as arguments.
            prueba.gServidor = servidor;
            prueba.gUsuario = TxtUserId.Text();
            prueba.gUserPassWord = TxtUserPassword.Text();
            prueba.gDBName = TxtDbName.Text();
            // No administrator test: this connection only proves the login.
            prueba.OpenServerADODB(false, 3, "", false, true);
            // The outcome is read from gOpenFlag after the call, not from the absence of an error.
            if (!prueba.gOpenFlag) {
                forms::MsgBox("NO SE PUDO CONECTAR AL SERVIDOR " + servidor +
                                  " VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO",
                              forms::vbInformation, "AVISO AL OPERADOR");
                sinConexion = true;
                return;
            }
            // The operator may have corrected the parameters when the
            // connection failed: what is registered is what connected.
            servidorRegistrado = prueba.gServidor;
            baseRegistrada = prueba.gDBName;
            const std::string conectada = NombreDeConexion(baseRegistrada, servidorRegistrado);
            // If SRV01 was typed and SRV02 connected, the name becomes "VENTAS / SRV02". The
            // duplicate check at the top did not cover that name, so it is repeated before
            // anything is written.
            if (conectada != nombre) {
                servidorActual_.clear();
                DatosBase(conectada);
                if (!vb::Trim(servidorActual_).empty()) return;   // registered meanwhile
            }
            RegistrarBaseEnArchivo(conectada, baseRegistrada, servidorRegistrado, false);
        });
        // A refused login ends the routine here: no companion program is started and the list is
        // not refilled.
        if (sinConexion) return;
    }

    // A second trap, because the first may already have been left by an error. It has no list of
    // passed-over numbers, so every runtime error in starting the companion is shown.
    vb::ErrorSteps companero("CmdRegistrar_Click", muestra);
    companero.run([&] { IniciaCompanero(servidorRegistrado, baseRegistrada); });
    // The list is read again from the file, which brings in a new entry; this also happens when
    // the companion could not be started.
    llenarlist();
}

bool frmAcceso::EjecutarCmdRegDB(const std::string& Archivo, std::string& ErrDevuelto) {
    std::vector<std::string> argumentos = ArgumentosDeLinea(Archivo);
    pid_t pid = 0;
    // An empty command line never reaches the spawn call, so this starting value makes it end as a
    // failure.
    int rc = ENOENT;
    if (!argumentos.empty()) {
        std::vector<char*> argv;
        // The pointers lead into the strings of argumentos, which must stay unchanged until the
        // spawn call has returned.
        for (auto& a : argumentos) argv.push_back(a.data());
        argv.push_back(nullptr);
        // The program is searched in PATH when its name has no slash, and it inherits this
        // process's environment. The call returns its error number directly instead of setting
        // errno.
        rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    }
    if (rc != 0) {
        ErrDevuelto = "Error al ejecutar el comando";
        return false;
    }
    // The window stays responsive while the command runs.
    for (;;) {
        int estado = 0;
        const pid_t terminado = ::waitpid(pid, &estado, WNOHANG);
        // waitpid gives 0 while the command runs and its pid once it has ended. An interrupted
        // call is tried again; any other error ends the wait, since repeating it could loop for
        // ever.
        if (terminado == pid || (terminado < 0 && errno != EINTR)) break;
        // Events handled here can run other handlers of the program before this method returns.
        if (forms::UiHost* host = forms::CurrentHost()) host->DoEvents();
        // The short pause keeps the loop from using a whole processor while it waits.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // True means that the command was started and the wait is over. Its exit status is not
    // examined, and ErrDevuelto is left as the caller passed it.
    return true;
}

void frmAcceso::IniciaCompanero(const std::string& servidor, const std::string& base) {
    namespace fs = std::filesystem;
    const std::string carpeta = suite::App::Path();
    const fs::path programa = fs::path(carpeta) / kCompanero;
    std::error_code ec;
    // The companion is optional: without it the registration ends quietly. A program that is there
    // but cannot be started raises an error, which the caller's trap shows.
    if (!fs::exists(programa, ec)) return;
    // One another account could change, or no regular file, is taken as missing.
    if (!trust::TrustedFile(programa.string())) return;
    // One argument, started directly (never through a shell) and not waited for.
    const std::string argumento = "\"Server=" + servidor + ";DB=" + base + ";\"";
    const fs::perms permisos = fs::status(programa, ec).permissions();
    // One execute bit is enough, whether for owner, group or others.
    const bool ejecutable = (permisos & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) !=
                            fs::perms::none;
    // The order matters: the start is attempted only after both checks on the file have passed,
    // and all three failures end in the same error.
    if (!fs::is_regular_file(programa, ec) || !ejecutable ||
        suite::ClsEquipo().EjecutaArchivo(this, "open", programa.string(), argumento, carpeta, kMinimizadoSinFoco) !=
            suite::ClsEquipo::kAbierto) {
        vb::Raise(vb::err::FileNotFound, "No se pudo iniciar " + programa.string());
    }
}
