#pragma once
// The application, a fixture with the Qt host installed, and a helper that
// answers the next dialog the code under test opens.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "forms/Forms.h"
#include "qt/QtHost.h"
#include "qt/Widgets.h"

// Failures show a QString as its text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace qttest {

inline void EnsureApplication() {
    if (QApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "qt_host_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives until the process ends
}

class HostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }
    void TearDown() override { QCoreApplication::processEvents(); }

    qthost::QtHost host;
    forms::HostScope scope{host};

    QWidget* W(const forms::Control& c) { return qthost::WidgetOf(host, c); }
    template <class T>
    T* As(const forms::Control& c) { return qobject_cast<T*>(W(c)); }
    QWidget* Win(const forms::Form& f) { return qthost::WindowOf(host, f); }
};

// Runs `act` on the next modal dialog once it shows (polled from the event
// loop the dialog runs).
inline void OnNextDialog(std::function<void(QDialog&)> act) {
    auto* timer = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, [timer, act, started] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(*d);
        } else if (started->elapsed() > 60000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no dialog showed";
        }
    });
    timer->start(5);
}

// Clicks the message box's button that answers `answer`.
inline void ClickAnswer(QDialog& d, int answer) {
    for (auto* b : d.findChildren<QPushButton*>())
        if (b->property("vbAnswer").toInt() == answer) {
            b->click();
            return;
        }
    ADD_FAILURE() << "the box has no button for answer " << answer;
    d.reject();
}

// Lets events run for a while.
inline void Pump(int milliseconds) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace qttest
