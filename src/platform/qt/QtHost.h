#pragma once
// The desktop host: draws every window of the program with Qt Widgets and
// turns the operator's actions into calls on the forms. Free of Qt headers,
// so the program's start-up can use it.
//
//     int main(int argc, char** argv) {
//         return qthost::RunQtApplication(argc, argv, [] { gMainForm.Show(); });
//     }
//
// The forms stay the truth: a widget shows what its control holds, and what
// the operator types or clicks goes through the control's own entry points
// (keystrokes as Form::PressKey makes them, with key preview; Control::Click,
// ListControl::Choose, ListView::ClickItem ...), whose changes come back to
// the widget through ControlChanged. Positions and sizes are twips at 15 per
// pixel; a form's Width and Height are its window's inner size.
//
// While input is blocked (UiHost::BlockInput) the windows that were showing
// take no keys, clicks or close requests but keep painting; a window shown
// during the block (the reconnection dialog) takes input.

#include <functional>
#include <memory>
#include <string>

#include "forms/Host.h"

namespace qthost {

class QtHost : public forms::UiHost {
public:
    // A QApplication must exist for the life of the host.
    QtHost();
    ~QtHost() override;

    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override;
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultText) override;
    std::optional<std::string> OpenFileDialog(const forms::FileDialogOptions& options) override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& text) override;
    std::vector<std::uint8_t> ClipboardPicture() override;
    void SetClipboardPicture(const std::vector<std::uint8_t>& bytes) override;
    void DoEvents() override;
    void Sleep(int milliseconds) override;
    vb::DateTime Now() override;
    std::int64_t TickCount() override;
    double TextWidth(const std::string& text, const forms::Font& font) override;
    double TextHeight(const std::string& text, const forms::Font& font) override;
    int ScreenWidth() override;
    int ScreenHeight() override;
    // Flushes the standard streams and ends the process with the code: no
    // window unloads, no destructor and no exit handler runs.
    [[noreturn]] void EndProgram(int exitCode) override;

    void FormLoaded(forms::Form&) override;
    void FormShown(forms::Form&, bool modal) override;
    void RunModal(forms::Form& form) override;
    void FormHidden(forms::Form&) override;
    void FormUnloaded(forms::Form&) override;
    void FormDestroyed(forms::Form&) override;
    void FormChanged(forms::Form&) override;
    void ControlAdded(forms::Control&) override;
    void ControlRemoved(forms::Control&) override;
    void ControlChanged(forms::Control&) override;
    void FocusMoved(forms::Form&, forms::Control*) override;
    void TimerChanged(forms::Timer&, bool running) override;

    // Brings every widget up to date with its control now (lists and grids
    // are otherwise redrawn once the program lets events run).
    void Flush();
    // Whether a form has its window now (it is loaded).
    bool HasWindow(const forms::Form& form) const;
    // Calls `quit` once no form is loaded any more (checked after each
    // unload, and now); RunQtApplication ends the event loop with it.
    void SetOnLastFormGone(std::function<void()> quit);

    struct Impl;
    Impl& impl() { return *impl_; }

protected:
    bool Launch(const std::string& target, bool isWebAddress, bool minimized) override;
    void InputBlockChanged(bool blocked) override;

private:
    std::unique_ptr<Impl> impl_;
};

// Runs the program: creates the application and the host, runs `start` once
// the event loop runs, and returns when no form is loaded any more (or the
// program ends through EndProgram). Unhandled run-time errors of event
// handlers are shown to the operator and the program goes on. `title` is
// the program's name, the title of message boxes that give none.
int RunQtApplication(int argc, char** argv, std::function<void()> start, const std::string& title = {});

// Draws a form's window (loading the form first when it is not loaded) and
// writes it as a PNG file; false when the file cannot be written.
bool SaveFormScreenshot(forms::Form& form, const std::string& pngPath);

}  // namespace qthost
