/*
 * Keeps the pointer to the one installed host, sends the free functions MsgBox, InputBox and
 * DoEvents to it, and implements the non-virtual parts of UiHost. SetHost must run before Host()
 * is used. OpenDocument filters a target and passes what it accepts to the virtual Launch.
 */
#include "forms/Host.h"

#include <filesystem>
#include <stdexcept>

#include "runtime/Strings.h"

namespace forms {

namespace {
UiHost* gHost = nullptr;
}

UiHost::~UiHost() {
    // Destroying a host that has already been replaced must leave its successor installed.
    if (gHost == this) gHost = nullptr;
}

UiHost* CurrentHost() { return gHost; }

UiHost* SetHost(UiHost* host) {
    UiHost* previous = gHost;
    gHost = host;
    return previous;
}

UiHost& Host() {
    if (!gHost) throw std::logic_error("no user-interface host is set");
    return *gHost;
}

bool IsWebAddress(const std::string& text) {
    size_t prefix = 0;
    if (vb::FindNoCase(text, "https://") == 0) prefix = 8;
    else if (vb::FindNoCase(text, "http://") == 0) prefix = 7;
    else return false;
    if (text.size() <= prefix || text[prefix] == '/') return false;
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7F || c == '"') return false;
    return true;
}

bool UiHost::OpenDocument(const std::string& target, bool minimized) {
    if (IsWebAddress(target)) return Launch(target, true, minimized);
    // A path: only an existing regular file, and nothing that a shell or the
    // desktop handler could read as options or as a command line.
    if (target.empty() || target.front() == '-') return false;
    for (unsigned char c : target)
        if (c < 0x20 || c == 0x7F) return false;
    // With an error code, a failed file check gives false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(target), ec)) return false;
    return Launch(target, false, minimized);
}

void UiHost::BlockInput() {
    // Only the first of several nested blocks is reported; likewise only the last release.
    if (inputBlocks_++ == 0) InputBlockChanged(true);
}

void UiHost::UnblockInput() {
    if (inputBlocks_ == 0) return;
    if (--inputBlocks_ == 0) InputBlockChanged(false);
}

int MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    return Host().MsgBox(prompt, buttons, title);
}

std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                    const std::string& defaultText) {
    return Host().InputBox(prompt, title, defaultText);
}

void DoEvents() { Host().DoEvents(); }

}  // namespace forms
