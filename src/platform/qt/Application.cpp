// Running the program on Qt, and pictures of forms.

#include <QApplication>
#include <QLibraryInfo>
#include <QPixmap>
#include <QTimer>
#include <QTranslator>

#include "qt/QtHost.h"
#include "qt/Widgets.h"
#include "qt/detail/Convert.h"
#include "qt/detail/HostImpl.h"
#include "qt/detail/Views.h"
#include "runtime/Locale.h"

namespace qthost {

namespace detail {

QTranslator* InstallQtTranslation(const vb::Locale& locale) {
    const std::string& tag = locale.name;
    // "es" and "es-AR" count as Spanish, "est" does not, because the hyphen is part of the test.
    const bool spanish = tag == "es" || tag.rfind("es-", 0) == 0;
    if (!spanish || !QCoreApplication::instance()) return nullptr;
    // The application owns the translator, which therefore lives as long as it does; one that
    // fails to load or install is deleted at once.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

}  // namespace detail

int RunQtApplication(int argc, char** argv, std::function<void()> start, const std::string& title) {
    QApplication app(argc, argv);
    if (!title.empty()) QCoreApplication::setApplicationName(detail::Q(title));
    detail::InstallQtTranslation(vb::Locale::messagesFromEnvironment());
    // The host is declared after the application so that it is destroyed first: its destructor
    // still uses qApp and deletes widgets.
    QtHost host;
    forms::HostScope scope(host);
    // `start` runs from the event loop, since exit() has no effect before exec(). Setting the
    // callback afterwards also queues a check, so a start that leaves no form open ends the
    // program.
    QTimer::singleShot(0, &app, [&host, &start] {
        host.impl().Guard(start);
        host.SetOnLastFormGone([] { QCoreApplication::exit(0); });
    });
    return QApplication::exec();
}

bool SaveFormScreenshot(forms::Form& form, const std::string& pngPath) {
    auto* host = dynamic_cast<QtHost*>(forms::CurrentHost());
    if (!host) return false;
    if (!form.IsLoaded()) form.Load();
    QWidget* win = WindowOf(*host, form);
    if (!win) return false;
    // Deferred control changes go to the widgets first, then pending events are delivered, so that
    // the picture shows the current state.
    host->Flush();
    QCoreApplication::sendPostedEvents();
    const bool shown = win->isVisible();
    // A window the program has not shown is drawn without appearing.
    if (!shown) {
        // The attribute has to be set before show() and is cleared only after hide(), otherwise
        // the window would flash up on the desktop.
        win->setAttribute(Qt::WA_DontShowOnScreen, true);
        win->show();
    }
    QCoreApplication::sendPostedEvents();
    const QPixmap picture = win->grab();
    if (!shown) {
        win->hide();
        win->setAttribute(Qt::WA_DontShowOnScreen, false);
    }
    return !picture.isNull() && picture.save(detail::Q(pngPath), "PNG");
}

QWidget* WindowOf(QtHost& host, const forms::Form& form) { return host.impl().WindowOf(form); }

QWidget* WidgetOf(QtHost& host, const forms::Control& control) {
    detail::ControlView* v = host.impl().ViewOf(control);
    return v ? v->widget() : nullptr;
}

}  // namespace qthost
