#pragma once
// The operator's keys and clicks on windows the Qt host draws: each key is a
// real key press and release sent to the widget that has the keyboard focus,
// as the desktop delivers it, and the events it leaves (deferred redraws) run.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTreeWidget>

#include "forms/Form.h"
#include "qt/QtHost.h"
#include "qt/Widgets.h"

namespace test_support {

inline qthost::QtHost& CurrentQtHost() { return dynamic_cast<qthost::QtHost&>(*forms::CurrentHost()); }

inline QWidget* WidgetOf(const forms::Control& c) { return qthost::WidgetOf(CurrentQtHost(), c); }

// The focus widget of the application, or the widget of the form's active
// control while the window is not the active one.
inline QWidget* KeyTarget(const forms::Form& form) {
    if (QWidget* w = QApplication::focusWidget()) return w;
    if (forms::Control* c = form.ActiveControl()) return WidgetOf(*c);
    return qthost::WindowOf(CurrentQtHost(), form);
}

inline void PressKey(const forms::Form& form, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QString text;
    if (key == Qt::Key_Space) text = QStringLiteral(" ");
    else if (key == Qt::Key_Return) text = QStringLiteral("\r");
    else if (key == Qt::Key_Tab) text = QStringLiteral("\t");
    QPointer<QWidget> target = KeyTarget(form);
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    if (target) QApplication::sendEvent(target, &release);
    QCoreApplication::processEvents();
}

// Types each character as a key press and release that carries it.
inline void TypeText(const forms::Form& form, const std::string& text) {
    for (QChar ch : QString::fromStdString(text)) {
        const auto key = static_cast<Qt::Key>(ch.toUpper().unicode());
        QPointer<QWidget> target = KeyTarget(form);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        if (target) QApplication::sendEvent(target, &release);
        QCoreApplication::processEvents();
    }
}

// A click of the left button at a point of the widget.
inline void ClickAt(QWidget* w, QPoint at) {
    const QPointF global = w->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
    QCoreApplication::processEvents();
}

// The text of the row a list or tree widget marks with its focus frame
// ("" when it marks none).
inline std::string FramedRow(const forms::Control& c) {
    auto* w = qobject_cast<QTreeWidget*>(WidgetOf(c));
    if (!w || !w->currentItem()) return {};
    return w->currentItem()->text(0).toStdString();
}

}  // namespace test_support
