// The host's desktop services: message and input boxes, the open-file
// dialog, the clipboard, events, time, text measuring, the screen, opening
// documents and ending the program.

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QImage>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <QUrl>

#include <chrono>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "qt/detail/Convert.h"
#include "qt/detail/HostImpl.h"

namespace qthost {

using detail::Q;
using detail::S;

namespace {

QString TitleOr(const std::string& title) {
    return title.empty() ? QCoreApplication::applicationName() : Q(title);
}

QString PromptText(const std::string& prompt) {
    QString s = Q(prompt);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// The word joiner: it has no width, and no line breaks beside it.
constexpr QChar kJoiner(0x2060);

// The text with a word joiner wherever a line could break inside a run of
// non-blank characters (after the "/" of a path, the "-" of "go-w"), so a
// wrapped box breaks its lines at blanks only: a path or a command a refusal
// names stays whole on one line, to be read and copied as it is.
QString BreaksAtBlanksOnly(const QString& text) {
    QString kept;
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    qsizetype from = 0;
    for (qsizetype at = lines.toNextBoundary(); at > 0 && at < text.size(); at = lines.toNextBoundary()) {
        kept += text.mid(from, at - from);
        from = at;
        if (!text.at(at - 1).isSpace() && !text.at(at).isSpace()) kept += kJoiner;
    }
    return kept + text.mid(from);
}

// Lets the operator select a dialog's text with the mouse or the keyboard
// and copy it as it was given, without the joiners: the selection, or the
// whole text when nothing is selected. The dialog gets the copy keys its
// buttons leave (they have the focus as it opens); an entry field keeps its
// own.
class CopyableText final : public QObject {
public:
    CopyableText(QDialog& dialog, QLabel& label) : QObject(&dialog), label_(&label) {
        label.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        label.installEventFilter(this);
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !label_) return false;
        if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) return false;
        QString text = label_->hasSelectedText() ? label_->selectedText() : label_->text();
        // A selection has paragraph separators for its line breaks.
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n')).remove(kJoiner);
        QGuiApplication::clipboard()->setText(text);
        return true;
    }

private:
    QPointer<QLabel> label_;
};

struct BoxButton {
    int answer;
    const char* caption;
};

// The buttons of each set, in the order the desktop shows them.
std::vector<BoxButton> ButtonSet(int buttons) {
    switch (buttons & 0x0F) {
    case forms::vbOKCancel: return {{forms::vbOK, "Aceptar"}, {forms::vbCancel, "Cancelar"}};
    case forms::vbAbortRetryIgnore:
        return {{forms::vbAbort, "&Anular"}, {forms::vbRetry, "&Reintentar"}, {forms::vbIgnore, "&Omitir"}};
    case forms::vbYesNoCancel: return {{forms::vbYes, "&Sí"}, {forms::vbNo, "&No"}, {forms::vbCancel, "Cancelar"}};
    case forms::vbYesNo: return {{forms::vbYes, "&Sí"}, {forms::vbNo, "&No"}};
    case forms::vbRetryCancel: return {{forms::vbRetry, "&Reintentar"}, {forms::vbCancel, "Cancelar"}};
    default: return {{forms::vbOK, "Aceptar"}};
    }
}

QMessageBox::Icon IconOf(int buttons) {
    switch (buttons & 0x70) {
    case forms::vbCritical: return QMessageBox::Critical;
    case forms::vbQuestion: return QMessageBox::Question;
    case forms::vbExclamation: return QMessageBox::Warning;
    case forms::vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

}  // namespace

int QtHost::MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    impl_->Flush();
    // Dialogs have no parent window: a window may be unloaded (and deleted)
    // by a timer while the dialog is open.
    QMessageBox box;
    box.setWindowTitle(TitleOr(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(BreaksAtBlanksOnly(PromptText(prompt)));
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) new CopyableText(box, *label);
    // What the label itself hands out (the selection a mouse drag offers to
    // a middle click) is the prompt too.
    QClipboard* clipboard = QGuiApplication::clipboard();
    QObject::connect(clipboard, &QClipboard::changed, &box, [clipboard](QClipboard::Mode mode) {
        const QString copied = clipboard->text(mode);
        if (copied.contains(kJoiner)) clipboard->setText(QString(copied).remove(kJoiner), mode);
    });
    box.setIcon(IconOf(buttons));
    const auto set = ButtonSet(buttons);
    std::vector<QPushButton*> added;
    QPushButton* escape = nullptr;
    for (const auto& b : set) {
        // Every button keeps its place; only Cancel (or a lone OK) answers
        // Escape and the close box, as on the desktop.
        QPushButton* button = box.addButton(QString::fromUtf8(b.caption), QMessageBox::ActionRole);
        button->setProperty("vbAnswer", b.answer);
        added.push_back(button);
        if (b.answer == forms::vbCancel || set.size() == 1) escape = button;
    }
    const size_t def = static_cast<size_t>((buttons >> 8) & 0x3);
    box.setDefaultButton(added[def < added.size() ? def : 0]);
    if (escape) box.setEscapeButton(escape);
    Qt::WindowFlags flags = box.windowFlags();
    if (!escape) flags &= ~Qt::WindowCloseButtonHint;
    if (buttons & forms::vbSystemModal) flags |= Qt::WindowStaysOnTopHint;
    box.setWindowFlags(flags);
    box.exec();
    if (auto* clicked = box.clickedButton(); clicked && clicked->property("vbAnswer").isValid())
        return clicked->property("vbAnswer").toInt();
    return escape ? escape->property("vbAnswer").toInt() : set.front().answer;
}

std::optional<std::string> QtHost::InputBox(const std::string& prompt, const std::string& title,
                                            const std::string& defaultText) {
    impl_->Flush();
    QInputDialog dialog;
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(TitleOr(title));
    dialog.setLabelText(PromptText(prompt));
    for (auto* label : dialog.findChildren<QLabel*>())
        if (label->text() == dialog.labelText()) new CopyableText(dialog, *label);
    dialog.setTextValue(Q(defaultText));
    dialog.setOkButtonText(QStringLiteral("Aceptar"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return S(dialog.textValue());
}

std::optional<std::string> QtHost::OpenFileDialog(const forms::FileDialogOptions& options) {
    impl_->Flush();
    QFileDialog dialog(nullptr, Q(options.Title), Q(options.InitialDir));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!options.Filter.empty()) dialog.setNameFilter(detail::ToQtFilter(options.Filter));
    if (!options.FileName.empty()) dialog.selectFile(Q(options.FileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return S(dialog.selectedFiles().front());
}

std::string QtHost::ClipboardText() { return S(QGuiApplication::clipboard()->text()); }

void QtHost::SetClipboardText(const std::string& text) { QGuiApplication::clipboard()->setText(Q(text)); }

std::vector<std::uint8_t> QtHost::ClipboardPicture() {
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    return std::vector<std::uint8_t>(png.begin(), png.end());
}

void QtHost::SetClipboardPicture(const std::vector<std::uint8_t>& bytes) {
    QImage image;
    if (!bytes.empty() && !image.loadFromData(bytes.data(), static_cast<int>(bytes.size()))) return;
    if (image.isNull()) QGuiApplication::clipboard()->clear();
    else QGuiApplication::clipboard()->setImage(image);
}

void QtHost::DoEvents() {
    impl_->Flush();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtHost::Sleep(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

vb::DateTime QtHost::Now() { return vb::DateTime::now(); }

std::int64_t QtHost::TickCount() { return impl_->clock.elapsed(); }

double QtHost::TextWidth(const std::string& text, const forms::Font& font) {
    // Column widths measure every cell of a grid in one font: its metrics
    // are built once per font (and application), and never destroyed at exit.
    struct Metrics {
        forms::Font font;
        const QCoreApplication* app = nullptr;
        std::optional<QFontMetricsF> metrics;
    };
    static Metrics* last = new Metrics;
    if (!last->metrics || !(last->font == font) || last->app != QCoreApplication::instance()) {
        last->metrics.emplace(detail::ToQFont(font));
        last->font = font;
        last->app = QCoreApplication::instance();
    }
    const QFontMetricsF& fm = *last->metrics;
    double widest = 0;
    for (const QString& line : PromptText(text).split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return detail::Twips(widest);
}

double QtHost::TextHeight(const std::string& text, const forms::Font& font) {
    const QFontMetricsF fm(detail::ToQFont(font));
    const auto lines = PromptText(text).count(QLatin1Char('\n'));
    return detail::Twips(fm.height() + static_cast<double>(lines) * fm.lineSpacing());
}

int QtHost::ScreenWidth() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? static_cast<int>(detail::Twips(s->geometry().width())) : 0;
}

int QtHost::ScreenHeight() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? static_cast<int>(detail::Twips(s->geometry().height())) : 0;
}

void QtHost::EndProgram(int exitCode) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

bool QtHost::Launch(const std::string& target, bool isWebAddress, bool /*minimized*/) {
    // The desktop's handler opens it; nothing goes through a command shell.
    const QUrl url = isWebAddress ? QUrl(Q(target), QUrl::StrictMode) : QUrl::fromLocalFile(Q(target));
    if (!url.isValid()) return false;
    return QDesktopServices::openUrl(url);
}

}  // namespace qthost
