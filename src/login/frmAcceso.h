#pragma once
// "Control de Acceso": the login and connection-registry dialog.
//
// Callers (the parameter dialog of OpenServerADODB, the login retries of
// start-up) load it, set TxtDbName, TxtServidor, TxtUserId, TxtUserPassword
// and CboPlataformaDB.ListIndex = 0, show it modally, read `Aceptar`, read
// TxtDbName / TxtServidor (and CboPlataformaDB.ListIndex) back and unload it.
// "Conectar" itself copies the typed application user and password into
// gUsuarioLogeado and gClaveUsuario.
//
// The four entry boxes show a cue text while they are empty; a box showing
// its cue reads back as "" through its Text(), so a caller never mistakes
// the cue for a value.
//
// "Registrar" tests the typed connection on a scratch database object of its
// own: the program's main connection gDB is never closed, re-targeted or
// given other credentials by this dialog.

#include <string>

#include "database/DialogoConexion.h"
#include "forms/Form.h"
#include "forms/SkinFramework.h"

// A text box with a cue text. The cue is the box's real text while shown
// (so every host draws it as the box's content), but Text() reads "" then.
class CueTextBox : public forms::TextBox {
public:
    CueTextBox(forms::Form& form, std::string name, int index = -1)
        : forms::TextBox(form, std::move(name), index) {}

    const std::string& Cue() const { return cue_; }
    void SetCue(std::string cue) { cue_ = std::move(cue); }
    // The box shows its cue (a non-empty cue that is the whole text).
    bool ShowingCue() const { return !cue_.empty() && forms::TextBox::Text() == cue_; }
    // The value typed: "" while the cue is shown.
    std::string Text() const { return ShowingCue() ? std::string() : forms::TextBox::Text(); }
    // What the box displays, the cue included.
    const std::string& ShownText() const { return forms::TextBox::Text(); }

private:
    std::string cue_;
};

class frmAcceso : public forms::Form {
public:
    frmAcceso();

    // The program's own login dialog, created on first use and kept for the
    // rest of the run, as the program's windows are. The parameter dialog of
    // OpenServerADODB shows it, and hides it when a failed connection asks
    // for the parameters again while it is on screen.
    static frmAcceso& Instancia();
    // The program's dialog when it has been created, else nullptr.
    static frmAcceso* InstanciaCreada();
    // Destroys the program's dialog, so the next use creates a new one (tests).
    static void LiberaInstancia();

    // The callers' protocol, written once: loads the program's dialog, fills
    // TxtDbName, TxtServidor, TxtUserId and TxtUserPassword (from Base,
    // Servidor, gUsuarioLogeado and gClaveUsuario), selects the first
    // platform, shows it modally, reads Aceptar, the database, the server and
    // the platform back, and unloads it.
    static DatosConexion PideConexion(const std::string& Base, const std::string& Servidor);
    // Makes the program's dialog the one the database class asks through
    // (DialogoConexion.h). Start-up does it before its first connection.
    static void InstalaComoDialogoConexion();

    // True after "Conectar", false after "Cancelar"; each load starts it False.
    bool Aceptar = false;

    forms::ControlArray<forms::Label>& Label1 = NewArray<forms::Label>("Label1");
    forms::Label& Label7 = New<forms::Label>("Label7");
    forms::Label& Label8 = New<forms::Label>("Label8");
    forms::Label& Label2 = New<forms::Label>("Label2");
    forms::Label& Label3 = New<forms::Label>("Label3");
    forms::Label& Label4 = New<forms::Label>("Label4");
    forms::Label& Label5 = New<forms::Label>("Label5");
    forms::Label& Label6 = New<forms::Label>("Label6");
    CueTextBox& TxtUserId = New<CueTextBox>("TxtUserId");
    CueTextBox& TxtUserPassword = New<CueTextBox>("TxtUserPassword");
    CueTextBox& TxtDbName = New<CueTextBox>("TxtDbName");
    CueTextBox& TxtServidor = New<CueTextBox>("TxtServidor");
    forms::ComboBox& CboPlataformaDB = New<forms::ComboBox>("CboPlataformaDB");
    forms::TextBox& TxtPuerto = New<forms::TextBox>("TxtPuerto");
    forms::ListBox& lstBases = New<forms::ListBox>("lstBases");
    forms::CommandButton& CmdRegistrar = New<forms::CommandButton>("CmdRegistrar");
    forms::CommandButton& CmdLineaComando = New<forms::CommandButton>("CmdLineaComando");
    forms::CommandButton& bcAceptar = New<forms::CommandButton>("bcAceptar");
    forms::CommandButton& bcCancelar = New<forms::CommandButton>("bcCancelar");
    forms::SkinFramework& SkinFramework1 = New<forms::SkinFramework>("SkinFramework1");

    void Form_Load() override;

    // Event handlers, public so hosts and tests can raise them as the
    // operator would.
    void bcAceptar_Click();
    void bcCancelar_Click();
    void lstBases_Click();
    void lstBases_KeyDown(int& keyCode, int shift);
    void lstBases_DblClick();
    void CmdRegistrar_Click();
    void CmdLineaComando_Click();
    void Label8_Click();
    void TxtUserId_GotFocus();
    void TxtUserId_KeyPress(int& keyAscii);
    void TxtUserPassword_Change();
    void TxtUserPassword_KeyPress(int& keyAscii);
    void TxtDbName_Change();
    void TxtDbName_KeyPress(int& keyAscii);
    void TxtServidor_Change();
    void TxtServidor_KeyPress(int& keyAscii);

    // Starts the command line Archivo (its program and arguments split as a
    // command line is, double quotes grouping blanks; no shell) and waits
    // for it to end, letting the host's message loop run meanwhile. False,
    // with ErrDevuelto = "Error al ejecutar el comando", when it could not
    // be started. Nothing in the dialog calls it.
    bool EjecutarCmdRegDB(const std::string& Archivo, std::string& ErrDevuelto);

    // The registered name of the typed connection: upper-case database,
    // " / ", upper-case server cut before its first ":".
    std::string NombreConexion() const;
    // The maker's web address Label8 shows and opens.
    static constexpr const char* kSitioWeb = "https://www.ostrana.com.ar";
    // Text colour of a box showing its cue.
    static constexpr forms::Color kColorCue = forms::RGB(2, 0, 0);

private:
    void RegistrarBases();
    void llenarlist();
    void DatosBase(const std::string& nombre);
    void AsignarDatosBase();
    bool ExisteBaseDeDatos(const std::string& Servidor, const std::string& Dbname, const std::string& Usuario,
                           const std::string& PassWord, const std::string& Proveedor);
    void MensajeInicial(CueTextBox& ObjTxt);
    static void EnterPasaA(int& keyAscii, forms::Control& siguiente);
    void IniciaCompanero(const std::string& servidor, const std::string& base);

    std::string rutaArchivo_;
    // The registered connection the last lookup found.
    std::string servidorActual_;
    std::string baseActual_;
    // Shown in TxtPuerto when a registered connection is chosen.
    std::string puertoActual_;
};
