#pragma once
// The user-interface host: everything the windows and the program's routines
// need from the desktop. One host serves the whole program (SetHost); the Qt
// host draws real windows, the scripted host (ScriptedHost.h) answers from a
// script in tests.
//
// Forms tell the host about their life (loaded, shown, hidden, unloaded,
// destroyed) and about every change of a control, so a drawing host can keep
// its widgets in step; the host turns the operator's actions into calls on
// the forms (Control::Click, Form::PressKey, TextBox::SetText, Form::Close).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "forms/Constants.h"
#include "forms/Control.h"
#include "runtime/DateTime.h"

namespace forms {

class Form;
class Timer;

// Thrown by a scripted host's EndProgram so a test can see the program end.
// Deliberately not a std::exception: error handlers that catch those must
// not swallow the end of the program.
struct ProgramEnded {
    int code = 0;
};

struct FileDialogOptions {
    std::string Title;
    // "Description|pattern[;pattern]|Description|pattern ...", e.g.
    // "Imagenes|*.jpg;*.png|Todos|*.*".
    std::string Filter;
    std::string InitialDir;
    std::string FileName;
};

class UiHost {
public:
    virtual ~UiHost();

    // A message box: `buttons` is the sum of the button set, icon and default
    // button codes (vbYesNo + vbQuestion + vbDefaultButton2 ...); the answer
    // is vbOK .. vbNo.
    virtual int MsgBox(const std::string& prompt, int buttons, const std::string& title) = 0;
    // nullopt when the operator cancelled.
    virtual std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                                const std::string& defaultText) = 0;
    // The chosen path, nullopt when cancelled.
    virtual std::optional<std::string> OpenFileDialog(const FileDialogOptions& options) = 0;

    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    // Encoded image bytes (PNG); empty when the clipboard holds no picture.
    virtual std::vector<std::uint8_t> ClipboardPicture() = 0;
    virtual void SetClipboardPicture(const std::vector<std::uint8_t>& bytes) = 0;

    // Lets waiting events run once (repaint, input, due timers).
    virtual void DoEvents() = 0;
    // Blocks the program; no event runs meanwhile.
    virtual void Sleep(int milliseconds) = 0;
    // Local date and time, and milliseconds of a monotonic clock for waits.
    virtual vb::DateTime Now() = 0;
    virtual std::int64_t TickCount() = 0;

    // Size of a text in a font, in twips (several lines: the widest / all).
    virtual double TextWidth(const std::string& text, const Font& font) = 0;
    virtual double TextHeight(const std::string& text, const Font& font) = 0;
    virtual int ScreenWidth() = 0;   // twips
    virtual int ScreenHeight() = 0;  // twips
    virtual int TwipsPerPixelX() { return 15; }
    virtual int TwipsPerPixelY() { return 15; }

    // Opens a web address (http or https only) or an existing file with the
    // desktop's handler, never through a command shell. Anything else is
    // refused. Returns whether it was opened.
    bool OpenDocument(const std::string& target, bool minimized = false);

    // Ends the program at once: no window unloads, nothing more runs.
    [[noreturn]] virtual void EndProgram(int exitCode) = 0;

    // Input to the program's windows is blocked while a blocking dialog (the
    // reconnection) runs; counted, so blocks nest.
    void BlockInput();
    void UnblockInput();
    bool InputBlocked() const { return inputBlocks_ > 0; }
    // A long task runs: windows refuse new commands while it does; counted.
    void BeginBusy() { ++busy_; }
    void EndBusy() { if (busy_ > 0) --busy_; }
    bool IsBusy() const { return busy_ > 0; }

    // What the forms tell the host.
    virtual void FormLoaded(Form&) {}
    virtual void FormShown(Form&, bool /*modal*/) {}
    // Runs events until the form is hidden or unloaded.
    virtual void RunModal(Form& form) = 0;
    virtual void FormHidden(Form&) {}
    virtual void FormUnloaded(Form&) {}
    // The form object is going away; forget it (its controls are still alive).
    virtual void FormDestroyed(Form&) {}
    virtual void FormChanged(Form&) {}
    virtual void ControlAdded(Control&) {}
    virtual void ControlRemoved(Control&) {}
    virtual void ControlChanged(Control&) {}
    virtual void FocusMoved(Form&, Control*) {}
    // A timer's interval or state changed: start (running) or stop it.
    virtual void TimerChanged(Timer&, bool /*running*/) {}

protected:
    // Opens a target OpenDocument has accepted.
    virtual bool Launch(const std::string& target, bool isWebAddress, bool minimized) = 0;
    virtual void InputBlockChanged(bool /*blocked*/) {}

private:
    int inputBlocks_ = 0;
    int busy_ = 0;
};

// The program's host; nullptr until one is set. SetHost returns the previous.
UiHost* CurrentHost();
UiHost* SetHost(UiHost* host);
// The current host; std::logic_error when none is set.
UiHost& Host();
// The program's clock: the host's present time, the system clock when no
// host is set (tools, benchmarks). Every routine reads the time through it.
inline vb::DateTime Now() { return CurrentHost() ? CurrentHost()->Now() : vb::DateTime::now(); }

// Installs a host for the life of the scope.
class HostScope {
public:
    explicit HostScope(UiHost& host) : previous_(SetHost(&host)) {}
    ~HostScope() { SetHost(previous_); }
    HostScope(const HostScope&) = delete;
    HostScope& operator=(const HostScope&) = delete;

private:
    UiHost* previous_;
};

class InputBlock {
public:
    explicit InputBlock(UiHost& host = Host()) : host_(host) { host_.BlockInput(); }
    ~InputBlock() { host_.UnblockInput(); }
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

private:
    UiHost& host_;
};

class BusyGuard {
public:
    explicit BusyGuard(UiHost& host = Host()) : host_(host) { host_.BeginBusy(); }
    ~BusyGuard() { host_.EndBusy(); }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    UiHost& host_;
};

// Whether a web address may be opened: "http://" or "https://" (any case)
// followed by a host, with no blanks or control characters.
bool IsWebAddress(const std::string& text);

// Short-hands on the current host.
int MsgBox(const std::string& prompt, int buttons = vbOKOnly, const std::string& title = {});
std::optional<std::string> InputBox(const std::string& prompt, const std::string& title = {},
                                    const std::string& defaultText = {});
void DoEvents();

}  // namespace forms
