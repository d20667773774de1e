#include "qt/Screenshot.h"

#include <QApplication>
#include <QDir>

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

std::vector<Entry>& Registry() {
    static std::vector<Entry> entries;
    return entries;
}

Entry* Find(const std::string& name) {
    for (auto& e : Registry())
        if (vb::EqualsNoCase(e.name, name)) return &e;
    return nullptr;
}

// 0 written, 2 unknown form, 3 not written.
int Shoot(QtHost& host, const std::string& name, const std::string& path) {
    std::unique_ptr<forms::Form> form;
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

int Usage() {
    std::cerr << "usage: var_screenshot <FormName> <out.png>\n"
                 "       var_screenshot --all <folder>\n"
                 "       var_screenshot --list\n";
    return 1;
}

}  // namespace

void RegisterScreenshotForm(const std::string& name, FormFactory factory) {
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
    return e && e->factory ? e->factory() : nullptr;
}

int RunScreenshotTool(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (auto& n : ScreenshotFormNames()) std::cout << n << "\n";
        return 0;
    }
    if (argc != 3) return Usage();
    // Pictures need no display: without one the windows are drawn off screen.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QtHost host;
    forms::HostScope scope(host);
    const std::string first = argv[1], second = argv[2];
    if (first != "--all") return Shoot(host, first, second);
    QDir().mkpath(detail::Q(second));
    int result = 0;
    for (const auto& name : ScreenshotFormNames()) {
        const int r = Shoot(host, name, detail::S(QDir(detail::Q(second)).filePath(detail::Q(name) + ".png")));
        if (r != 0) result = r;
    }
    return result;
}

}  // namespace qthost
