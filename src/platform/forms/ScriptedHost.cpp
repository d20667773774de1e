/*
 * Stands in for the user, the desktop and the clock. Dialog calls take a reply from rules or
 * queues filled beforehand and append a record for later checks. Modal windows run a registered
 * handler in place of an event loop. Time is the counter ticks_ in milliseconds: Now() is derived
 * from it, and timers_ holds the tick at which each running timer is next due. Timers fire only
 * from FireDue and Advance.
 */
#include "forms/ScriptedHost.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "forms/Form.h"
#include "forms/detail/Util.h"
#include "runtime/Strings.h"

namespace forms {

namespace {

// The answers a box offers, its default button first among them by position.
std::vector<int> Offered(int buttons) {
    switch (buttons & 0x0F) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

// Bits 8 and 9 hold the default's position, counted from 0: vbYesNo with 0x100 gives 1, so vbNo. A
// position past the last button falls back to the first.
int DefaultButton(int buttons) {
    auto offered = Offered(buttons);
    size_t which = static_cast<size_t>((buttons & 0x300) >> 8);
    return which < offered.size() ? offered[which] : offered.front();
}

// The characters of the widest line of a text; its lines end at "\n" and
// hold no "\r".
long WidestLine(std::string_view text) {
    long widest = 0;
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        // Leaves "\r" out of the count, so "ab\r\nabcd" measures 2 and 4 and gives 4.
        widest = std::max(widest, vb::Len(line) - static_cast<long>(std::count(line.begin(), line.end(), '\r')));
        if (end == std::string_view::npos) return widest;
        start = end + 1;
    }
}

}  // namespace

ScriptedHost::ScriptedHost() : base_(vb::DateTime::fromParts(2024, 3, 15, 10, 0, 0)) {}

ScriptedHost::~ScriptedHost() = default;

void ScriptedHost::AnswerNext(int answer) { answers_.push_back(answer); }

void ScriptedHost::AnswerWhen(std::string promptPart, int answer, std::string titlePart) {
    rules_.push_back({std::move(promptPart), std::move(titlePart), answer});
}

void ScriptedHost::SetDefaultAnswer(int answer) { defaultAnswer_ = answer; }

std::vector<std::string> ScriptedHost::Prompts() const {
    std::vector<std::string> out;
    for (auto& m : messages_) out.push_back(m.prompt);
    return out;
}

// Rules stay in place after a match, while a queued answer is used up even when it is then
// rejected.
int ScriptedHost::ChooseAnswer(const std::string& prompt, int buttons, const std::string& title) {
    auto offered = Offered(buttons);
    auto strict = [&](int answer) {
        if (std::find(offered.begin(), offered.end(), answer) == offered.end())
            throw std::logic_error("scripted answer " + std::to_string(answer) +
                                   " is not offered by the message box \"" + prompt + "\"");
        return answer;
    };
    for (auto it = rules_.rbegin(); it != rules_.rend(); ++it)
        if (prompt.find(it->promptPart) != std::string::npos && title.find(it->titlePart) != std::string::npos)
            return strict(it->answer);
    if (!answers_.empty()) {
        int answer = answers_.front();
        answers_.pop_front();
        return strict(answer);
    }
    // Unlike a rule or a queued answer, a default the box does not offer is passed over without an
    // error: vbYes as default leaves an OK-only box to the lines below.
    if (defaultAnswer_ && std::find(offered.begin(), offered.end(), *defaultAnswer_) != offered.end())
        return *defaultAnswer_;
    if (failOnUnexpected_) throw std::logic_error("unexpected message box \"" + prompt + "\" (" + title + ")");
    return DefaultButton(buttons);
}

int ScriptedHost::MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    // Chosen before logging, so a box that throws leaves no record.
    int answer = ChooseAnswer(prompt, buttons, title);
    messages_.push_back({prompt, title, buttons, answer});
    return answer;
}

void ScriptedHost::InputNext(std::optional<std::string> answer) { inputAnswers_.push_back(std::move(answer)); }

std::optional<std::string> ScriptedHost::InputBox(const std::string& prompt, const std::string& title,
                                                  const std::string& defaultText) {
    std::optional<std::string> answer = defaultText;
    if (!inputAnswers_.empty()) {
        // A queued nullopt replaces the default text and so reports a cancel.
        answer = inputAnswers_.front();
        inputAnswers_.pop_front();
    }
    inputs_.push_back({prompt, title, defaultText, answer});
    return answer;
}

void ScriptedHost::FileNext(std::optional<std::string> path) { fileAnswers_.push_back(std::move(path)); }

std::optional<std::string> ScriptedHost::OpenFileDialog(const FileDialogOptions& options) {
    std::optional<std::string> answer;
    if (!fileAnswers_.empty()) {
        answer = fileAnswers_.front();
        fileAnswers_.pop_front();
    }
    dialogs_.push_back({options, answer});
    return answer;
}

void ScriptedHost::OnModal(std::string formName, ModalHandler handler) {
    standing_[detail::Lower(formName)] = std::move(handler);
}

void ScriptedHost::OnModalOnce(std::string formName, ModalHandler handler) {
    once_[detail::Lower(formName)].push_back(std::move(handler));
}

void ScriptedHost::FormShown(Form& form, bool modal) {
    if (modal) modalShows_.push_back(form.Name());
}

void ScriptedHost::RunModal(Form& form) {
    std::string key = detail::Lower(form.Name());
    ModalHandler handler;
    if (auto it = once_.find(key); it != once_.end() && !it->second.empty()) {
        // Taken off the queue before it runs, so a handler that shows the same window again gets
        // the next one.
        handler = std::move(it->second.front());
        it->second.pop_front();
    } else if (auto st = standing_.find(key); st != standing_.end()) {
        handler = st->second;
    } else {
        throw std::logic_error("no handler for the modal window " + form.Name());
    }
    handler(form);
    if (form.IsLoaded() && form.Visible())
        throw std::logic_error("the modal window " + form.Name() + " is still shown after its handler");
}

bool ScriptedHost::Launch(const std::string& target, bool isWebAddress, bool minimized) {
    opened_.push_back({target, isWebAddress, minimized});
    return true;
}

void ScriptedHost::EndProgram(int exitCode) {
    endCalls_.push_back(exitCode);
    throw ProgramEnded{exitCode};
}

// Rebases only the calendar time; timers are due by ticks_ and keep their remaining wait.
void ScriptedHost::SetNow(vb::DateTime now) {
    base_ = now;
    baseTicks_ = ticks_;
}

// Integer division drops part seconds: 1999 ticks after the base add 1 second.
vb::DateTime ScriptedHost::Now() { return base_.addSeconds((ticks_ - baseTicks_) / 1000); }

void ScriptedHost::TimerChanged(Timer& timer, bool running) {
    // Reporting a running timer again restarts its wait. The keys are raw pointers, so a timer has
    // to be reported stopped before it is destroyed.
    if (running) timers_[&timer] = {ticks_ + timer.Interval()};
    else timers_.erase(&timer);
}

void ScriptedHost::FireDue() {
    // Collected first because Fire may start or stop timers and so change the map; the check in
    // the second loop skips those an earlier handler stopped or postponed.
    std::vector<Timer*> due;
    for (auto& [t, st] : timers_)
        if (st.due <= ticks_) due.push_back(t);
    for (Timer* t : due) {
        auto it = timers_.find(t);
        if (it == timers_.end() || it->second.due > ticks_) continue;
        // Counted from now, not from the missed due time: a timer of interval 100 that is 250 late
        // fires once and is next due in 100.
        it->second.due = ticks_ + t->Interval();
        t->Fire();
    }
}

void ScriptedHost::Advance(int milliseconds) {
    std::int64_t target = ticks_ + milliseconds;
    for (;;) {
        Timer* next = nullptr;
        // Starting one past the target lets a timer due exactly then fire. With interval 100,
        // advancing 250 from 0 fires at 100 and 200 and leaves it due at 300.
        std::int64_t when = target + 1;
        for (auto& [t, st] : timers_)
            if (st.due < when) {
                when = st.due;
                next = t;
            }
        if (!next) break;
        // After Sleep a due time can lie in the past; max keeps the clock from going back to it.
        ticks_ = std::max(ticks_, when);
        timers_[next].due = ticks_ + next->Interval();
        next->Fire();
    }
    ticks_ = target;
}

void ScriptedHost::DoEvents() {
    ++doEventsCount_;
    // Fires before the step, so a timer that falls due within the step waits for a later call.
    FireDue();
    ticks_ += doEventsStep_;
}

void ScriptedHost::Sleep(int milliseconds) {
    if (milliseconds > 0) ticks_ += milliseconds;
}

double ScriptedHost::TextWidth(const std::string& text, const Font&) {
    return static_cast<double>(WidestLine(text)) * charWidth_;
}

double ScriptedHost::TextHeight(const std::string& text, const Font&) {
    return static_cast<double>(std::count(text.begin(), text.end(), '\n') + 1) * charHeight_;
}

}  // namespace forms
