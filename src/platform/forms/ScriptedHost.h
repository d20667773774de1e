#pragma once
// A host without a screen for tests: message boxes, input boxes and file
// dialogs take their answers from a script and are logged; modal windows are
// driven by handlers registered per window name; time is a fake clock that
// moves only when the test, Sleep or DoEvents moves it, and timers fire as it
// passes their due times. Texts measure 120 twips a character and 240 a line.
//
//     forms::ScriptedHost host;
//     forms::HostScope use(host);
//     host.AnswerNext(forms::vbYes);
//     host.OnModal("frmAcceso", [](forms::Form& f) {
//         auto& d = dynamic_cast<FrmAcceso&>(f);
//         d.TxtUserId.SetText("ana");
//         d.bcAceptar.Click();
//     });

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "forms/Host.h"

namespace forms {

class ScriptedHost : public UiHost {
public:
    struct MessageRecord {
        std::string prompt;
        std::string title;
        int buttons = 0;
        int answer = 0;
    };
    struct InputRecord {
        std::string prompt;
        std::string title;
        std::string defaultText;
        std::optional<std::string> answer;
    };
    struct DialogRecord {
        FileDialogOptions options;
        std::optional<std::string> answer;
    };
    struct OpenRecord {
        std::string target;
        bool isWebAddress = false;
        bool minimized = false;
    };
    using ModalHandler = std::function<void(Form&)>;

    ScriptedHost();
    ~ScriptedHost() override;

    // Message-box answers. A rule whose texts occur in the prompt and in the
    // title (empty matches anything) answers first, the newest rule winning;
    // then the queue, oldest first; then the default answer, which unless set
    // is the box's default button. An answer the box does not offer throws
    // std::logic_error, as does a message when FailOnUnexpectedMessage is on
    // and nothing scripted answers it.
    void AnswerNext(int answer);
    void AnswerWhen(std::string promptPart, int answer, std::string titlePart = {});
    void SetDefaultAnswer(int answer);
    void FailOnUnexpectedMessage(bool on) { failOnUnexpected_ = on; }
    const std::vector<MessageRecord>& Messages() const { return messages_; }
    // The prompts alone, in order.
    std::vector<std::string> Prompts() const;

    // Input boxes: queued answers (nullopt = cancelled), else the default text.
    void InputNext(std::optional<std::string> answer);
    const std::vector<InputRecord>& Inputs() const { return inputs_; }

    // File dialogs: queued answers, else cancelled.
    void FileNext(std::optional<std::string> path);
    const std::vector<DialogRecord>& Dialogs() const { return dialogs_; }

    // Modal windows, by window name without regard to case: a one-shot
    // handler queued for the name runs first, else the standing one. The
    // handler must hide or unload the window; a window still shown after its
    // handler, or without any handler, throws std::logic_error.
    void OnModal(std::string formName, ModalHandler handler);
    void OnModalOnce(std::string formName, ModalHandler handler);
    // Names of the windows shown modally, in order.
    const std::vector<std::string>& ModalShows() const { return modalShows_; }

    // Documents and addresses opened (refused ones are not), and EndProgram calls.
    const std::vector<OpenRecord>& Opened() const { return opened_; }
    const std::vector<int>& EndCalls() const { return endCalls_; }

    // The fake clock. Advance lets time pass with the event loop running:
    // each timer fires at each of its due times on the way. Sleep moves the
    // clock without firing anything; DoEvents fires each due timer once and
    // then moves the clock by the DoEvents step (10 ms unless set).
    void SetNow(vb::DateTime now);
    void Advance(int milliseconds);
    void SetDoEventsStep(int milliseconds) { doEventsStep_ = milliseconds; }
    int DoEventsCount() const { return doEventsCount_; }

    // Text measuring and screen size.
    void SetCharSize(double width, double height) { charWidth_ = width; charHeight_ = height; }
    void SetScreenSize(int widthTwips, int heightTwips) { screenW_ = widthTwips; screenH_ = heightTwips; }

    // Controls the forms reported as changed, counted (for drawing tests).
    int ControlChanges() const { return controlChanges_; }

    // UiHost
    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override;
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultText) override;
    std::optional<std::string> OpenFileDialog(const FileDialogOptions& options) override;
    std::string ClipboardText() override { return clipText_; }
    void SetClipboardText(const std::string& text) override { clipText_ = text; }
    std::vector<std::uint8_t> ClipboardPicture() override { return clipPicture_; }
    void SetClipboardPicture(const std::vector<std::uint8_t>& bytes) override { clipPicture_ = bytes; }
    void DoEvents() override;
    void Sleep(int milliseconds) override;
    vb::DateTime Now() override;
    std::int64_t TickCount() override { return ticks_; }
    double TextWidth(const std::string& text, const Font& font) override;
    double TextHeight(const std::string& text, const Font& font) override;
    int ScreenWidth() override { return screenW_; }
    int ScreenHeight() override { return screenH_; }
    [[noreturn]] void EndProgram(int exitCode) override;
    void FormShown(Form& form, bool modal) override;
    void RunModal(Form& form) override;
    void ControlChanged(Control&) override { ++controlChanges_; }
    void TimerChanged(Timer& timer, bool running) override;

protected:
    bool Launch(const std::string& target, bool isWebAddress, bool minimized) override;

private:
    struct Rule {
        std::string promptPart, titlePart;
        int answer;
    };
    struct TimerState {
        std::int64_t due;
    };
    void FireDue();
    int ChooseAnswer(const std::string& prompt, int buttons, const std::string& title);

    std::vector<Rule> rules_;
    std::deque<int> answers_;
    std::optional<int> defaultAnswer_;
    bool failOnUnexpected_ = false;
    std::vector<MessageRecord> messages_;
    std::deque<std::optional<std::string>> inputAnswers_;
    std::vector<InputRecord> inputs_;
    std::deque<std::optional<std::string>> fileAnswers_;
    std::vector<DialogRecord> dialogs_;
    std::map<std::string, ModalHandler> standing_;
    std::map<std::string, std::deque<ModalHandler>> once_;
    std::vector<std::string> modalShows_;
    std::vector<OpenRecord> opened_;
    std::vector<int> endCalls_;
    std::map<Timer*, TimerState> timers_;
    std::int64_t ticks_ = 0;
    vb::DateTime base_;            // Now() at tick baseTicks_
    std::int64_t baseTicks_ = 0;
    int doEventsStep_ = 10;
    int doEventsCount_ = 0;
    double charWidth_ = 120, charHeight_ = 240;
    int screenW_ = 28800, screenH_ = 16200;
    std::string clipText_;
    std::vector<std::uint8_t> clipPicture_;
    int controlChanges_ = 0;
};

}  // namespace forms
