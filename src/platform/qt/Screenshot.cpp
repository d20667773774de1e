/*
 * Keeps a registry of named form factories and drives the command-line tool that builds forms from
 * it, shows them, and either writes each as a PNG or prints the faults found in its drawing.
 * RunScreenshotTool picks the mode from the arguments, then creates the QApplication, the host and
 * the HostScope in that order; only after that do Shoot and Check call a factory. Both answer with
 * exit codes, which the tool merges when it handles several forms.
 */
#include "qt/Screenshot.h"

#include <QApplication>
#include <QDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>

#include "qt/QtHost.h"
#include "qt/detail/Convert.h"
#include "qt/detail/HostImpl.h"
#include "runtime/Strings.h"

namespace qthost {

namespace {

struct Entry {
    std::string name;
    FormFactory factory;
};

// The list is built on the first call, so static registrations in other sources can use it
// whatever order the sources are initialised in.
std::vector<Entry>& Registry() {
    static std::vector<Entry> entries;
    return entries;
}

// The pointer leads into the vector and holds only until the next registration grows it, so
// callers use it at once.
Entry* Find(const std::string& name) {
    for (auto& e : Registry())
        if (vb::EqualsNoCase(e.name, name)) return &e;
    return nullptr;
}

// 0 written, 2 unknown form, 3 not written.
int Shoot(QtHost& host, const std::string& name, const std::string& path) {
    std::unique_ptr<forms::Form> form;
    // A factory that yields no form leaves the pointer null and ends in code 2, just as an
    // unregistered name does.
    host.impl().Guard([&] { form = MakeScreenshotForm(name); });
    if (!form) {
        std::cerr << "var_screenshot: no form named " << name << "\n";
        return 2;
    }
    host.impl().Guard([&] { form->Show(); });
    QCoreApplication::processEvents();
    const bool ok = SaveFormScreenshot(*form, path);
    std::cerr << (ok ? "wrote " : "could not write ") << path << "\n";
    form.reset();
    QCoreApplication::processEvents();
    return ok ? 0 : 3;
}

// Draws a form and prints what the drawing check finds; 0 when nothing.
int Check(QtHost& host, const std::string& name) {
    std::unique_ptr<forms::Form> form;
    std::vector<std::string> faults;
    host.impl().Guard([&] {
        form = MakeScreenshotForm(name);
        if (!form) return;
        form->Show();
        QCoreApplication::processEvents();
        faults = CheckFormDrawing(*form);
    });
    if (!form) {
        std::cerr << "var_screenshot: no form named " << name << "\n";
        return 2;
    }
    for (const auto& f : faults) std::cout << name << ": " << f << "\n";
    form.reset();
    QCoreApplication::processEvents();
    return faults.empty() ? 0 : 4;
}

int Usage() {
    std::cerr << "usage: var_screenshot <FormName> <out.png>\n"
                 "       var_screenshot --all <folder>\n"
                 "       var_screenshot --list\n"
                 "       var_screenshot --check [FormName ... | --except FormName ...]\n";
    return 1;
}

}  // namespace

void RegisterScreenshotForm(const std::string& name, FormFactory factory) {
    // Replacing swaps only the factory: the entry keeps its place and first spelling, so
    // "frmmsgbox" registered after "FrmMsgBox" is still listed as "FrmMsgBox".
    if (Entry* e = Find(name)) e->factory = std::move(factory);
    else Registry().push_back({name, std::move(factory)});
}

std::vector<std::string> ScreenshotFormNames() {
    std::vector<std::string> names;
    for (auto& e : Registry()) names.push_back(e.name);
    return names;
}

std::unique_ptr<forms::Form> MakeScreenshotForm(const std::string& name) {
    Entry* e = Find(name);
    // An empty factory counts as no form, since calling an empty std::function would throw.
    return e && e->factory ? e->factory() : nullptr;
}

int RunScreenshotTool(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (auto& n : ScreenshotFormNames()) std::cout << n << "\n";
        return 0;
    }
    const bool check = argc >= 2 && std::string(argv[1]) == "--check";
    if (argc != 3 && !check) return Usage();
    // Pictures need no display: without one the windows are drawn off screen.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform plugin while this object is constructed, so the environment variable
    // has to be set before it.
    QApplication app(argc, argv);
    QtHost host;
    forms::HostScope scope(host);
    if (check) {
        // --check [--except Name ...] | [Name ...]
        std::vector<std::string> names(argv + 2, argv + argc);
        if (names.empty() || names.front() == "--except") {
            // With no names this copies nothing, so every form is checked; for "--except FrmA" it
            // skips the option word and holds FrmA. The copy is made before names is cleared and
            // refilled.
            std::vector<std::string> except(names.empty() ? names.end() : names.begin() + 1, names.end());
            names.clear();
            for (const auto& n : ScreenshotFormNames())
                if (std::none_of(except.begin(), except.end(), [&](const std::string& e) { return vb::EqualsNoCase(e, n); }))
                    names.push_back(n);
        }
        // Code 2 sticks once seen, otherwise the last fault code stands: results 4, 2, 4 end as 2.
        int result = 0;
        for (const auto& name : names)
            if (const int r = Check(host, name); r != 0 && result != 2) result = r;
        return result;
    }
    const std::string first = argv[1], second = argv[2];
    if (first != "--all") return Shoot(host, first, second);
    QDir().mkpath(detail::Q(second));
    int result = 0;
    for (const auto& name : ScreenshotFormNames()) {
        const int r = Shoot(host, name, detail::S(QDir(detail::Q(second)).filePath(detail::Q(name) + ".png")));
        // A failure does not stop the run; the last nonzero code is returned.
        if (r != 0) result = r;
    }
    return result;
}

}  // namespace qthost
