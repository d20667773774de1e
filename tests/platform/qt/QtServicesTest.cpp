// The host's desktop services: message and input boxes, the file dialog,
// the clipboard, measuring, modal windows, timers, documents and the end of
// the program.

#include <QBuffer>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTest>
#include <QUrl>

#include <gmock/gmock.h>

#include <fstream>
#include <iostream>
#include <string>
#include <utility>

#include "sample/SampleForm.h"
#include "QtTestSupport.h"
#include "qt/detail/Convert.h"
#include "qt/detail/TextPositions.h"
#include "runtime/Locale.h"

namespace {

using qttest::HostTest;
using qttest::OnNextDialog;

// Calls the host's desktop services and plays the operator's part, then checks what the caller
// gets back. A call that opens a dialog or a modal form does not return until it is closed, so the
// test first queues its reaction with OnNextDialog or a timer; that reaction runs inside the call
// and leaves its findings in captured locals, which are checked afterwards. Tests that end the
// process or run the application's own loop do so in a death-test child and judge it by its exit
// code and error output. The conversion functions are tested directly, without a host.
class ServicesTest : public HostTest {};

TEST_F(ServicesTest, MessageBoxesAnswerWithTheButtonPressed) {
    // In five of the eight rows the button pressed is not the default one, so a host that simply
    // returned the default answer would fail. The button set, icon and default position are added
    // into one number, as the caller passes them.
    const struct {
        int buttons;
        int press;
        QMessageBox::Icon icon;
        int defaultAnswer;
    } rows[] = {
        {forms::vbOKOnly, forms::vbOK, QMessageBox::NoIcon, forms::vbOK},
        {forms::vbOKCancel + forms::vbInformation, forms::vbCancel, QMessageBox::Information, forms::vbOK},
        {forms::vbAbortRetryIgnore + forms::vbCritical, forms::vbRetry, QMessageBox::Critical, forms::vbAbort},
        {forms::vbAbortRetryIgnore + forms::vbDefaultButton3, forms::vbIgnore, QMessageBox::NoIcon, forms::vbIgnore},
        {forms::vbYesNoCancel + forms::vbExclamation, forms::vbCancel, QMessageBox::Warning, forms::vbYes},
        {forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2, forms::vbYes, QMessageBox::Question, forms::vbNo},
        {forms::vbYesNo, forms::vbNo, QMessageBox::NoIcon, forms::vbYes},
        {forms::vbRetryCancel, forms::vbRetry, QMessageBox::NoIcon, forms::vbRetry},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.buttons);
        int defaultAnswer = 0;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString text, title;
        // Captured by reference: the locals outlive the lambda's run because MsgBox returns only
        // after the box is answered.
        OnNextDialog([&](QDialog& d) {
            auto& box = static_cast<QMessageBox&>(d);
            // The host stores each button's answer in its "vbAnswer" property, which ClickAnswer
            // also searches. 0 stands for a box without a default button.
            defaultAnswer = box.defaultButton() ? box.defaultButton()->property("vbAnswer").toInt() : 0;
            icon = box.icon();
            text = box.text();
            title = box.windowTitle();
            qttest::ClickAnswer(d, r.press);
        });
        EXPECT_EQ(host.MsgBox("Línea 1\r\nLínea 2", r.buttons, "Atención"), r.press);
        EXPECT_EQ(defaultAnswer, r.defaultAnswer);
        EXPECT_EQ(icon, r.icon);
        EXPECT_EQ(text, QString::fromUtf8("Línea 1\nLínea 2"));
        EXPECT_EQ(title, QString::fromUtf8("Atención"));
    }
}

// A long refusal naming paths wraps at blanks only: each path, and each
// option such as "go-w", stays whole on its line, to be read and copied as a
// command. The text shown and the text copied from the box are the prompt.
TEST_F(ServicesTest, AWrappedMessageBreaksItsLinesAtBlanksOnly) {
    const std::string carpeta = "/home/usuaria/.local/share/variaciones/sucursal-centro/configuracion";
    const std::string prompt =
        "No se puede usar la carpeta del programa " + carpeta + ": otros usuarios pueden escribir en " + carpeta +
        "/consultas.tlv y en /home/usuaria/.local/share/variaciones.\r\nQuite a los demás el permiso de "
        "escritura: chmod go-w " + carpeta + "/consultas.tlv /home/usuaria/.local/share/variaciones; o indique "
        "otra carpeta en VAR_DATA_DIR (desde el 15/12/2025).";
    QString shown;
    std::vector<QString> wrapped;  // the lines a wrap ended
    int lines = 0;
    QString copied;
    OnNextDialog([&](QDialog& d) {
        // This is the object name QMessageBox gives its text label. The lines are read from the
        // document under the label, since the label's own text does not tell where it wrapped.
        auto* label = d.findChild<QLabel*>("qt_msgbox_label");
        auto* document = label ? label->findChild<QTextDocument*>() : nullptr;
        if (!document) {
            ADD_FAILURE() << "no laid-out text in the box";
        } else {
            // The lines as the label laid them out, without the characters
            // that take no room.
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
                const QTextLayout* layout = block.layout();
                // A block is one paragraph of the prompt. i restarts in each block, while lines
                // counts on through all of them for the failure message.
                for (int i = 0; i < layout->lineCount(); ++i, ++lines) {
                    const QTextLine line = layout->lineAt(i);
                    // textStart counts from the start of the block, not of the whole text. U+2060
                    // is the word joiner, which forbids a line break where it stands; it is
                    // removed so that the result can be compared with the prompt.
                    const QString text = block.text().mid(line.textStart(), line.textLength()).remove(QChar(0x2060));
                    // The last line of a block ends with its paragraph, not at a wrap, so it need
                    // not end in a blank. A block of three lines adds two entries.
                    if (i + 1 < layout->lineCount()) wrapped.push_back(text);
                    shown += text;
                }
                // Put between blocks but not after the last one, so "a\r\nb" is read back as
                // "a\nb".
                if (block.next().isValid()) shown += QLatin1Char('\n');
            }
            // The operator selects the whole text and copies it.
            label->setSelection(0, static_cast<int>(label->text().size()));
            label->setFocus();
            // keyClick delivers the key before it returns, so the clipboard can be read at once.
            QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
            copied = QGuiApplication::clipboard()->text();
        }
        // Outside the if, so the box is answered even when no document was found; otherwise MsgBox
        // would not return.
        qttest::ClickAnswer(d, forms::vbOK);
    });
    EXPECT_EQ(host.MsgBox(prompt, forms::vbCritical, "Variaciones de Precios"), forms::vbOK);
    // Without this, a text that never wrapped would leave the loop below with nothing to check and
    // the test would pass.
    EXPECT_GT(wrapped.size(), 2u) << "the text does not wrap in " << lines << " lines";
    for (const QString& line : wrapped) EXPECT_TRUE(line.endsWith(QLatin1Char(' '))) << line.toStdString();
    QString expected = QString::fromStdString(prompt);
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(copied, expected);
}

// A box's text is copied the way the operator reaches it: with the copy keys
// as the box opens (its buttons have the focus), after a click in the text,
// after selecting it all with the keyboard or by dragging the mouse across
// it. What lands on the clipboard is the prompt, without the joiners, and
// the box still answers its default button.
TEST_F(ServicesTest, AMessageBoxsTextIsCopiedWithoutItsJoiners) {
    const std::string prompt =
        "No se puede usar la carpeta /home/usuaria/.local/share/variaciones/sucursal-centro: otros usuarios "
        "pueden escribir en ella.\r\nQuite a los demás el permiso de escritura: chmod go-w "
        "/home/usuaria/.local/share/variaciones/sucursal-centro";
    QString expected = QString::fromStdString(prompt);
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    enum Select { Nothing, ClickInText, SelectAllKeys, Drag };
    const struct {
        Select select;
        Qt::Key copy;  // with Ctrl
    } ways[] = {
        {Nothing, Qt::Key_C},       {Nothing, Qt::Key_Insert}, {ClickInText, Qt::Key_C},
        {SelectAllKeys, Qt::Key_C}, {SelectAllKeys, Qt::Key_Insert},
        {Drag, Qt::Key_C},          {Drag, Qt::Key_Insert},
    };
    const struct {
        int buttons;
        int defaultAnswer;
    } boxes[] = {{forms::vbCritical, forms::vbOK}, {forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2, forms::vbNo}};
    // Two boxes by seven ways make fourteen dialogs, each opened afresh so that no selection or
    // focus carries over.
    for (const auto& box : boxes) {
        for (const auto& way : ways) {
            SCOPED_TRACE(testing::Message() << "buttons " << box.buttons << ", selection " << way.select << ", key "
                                            << (way.copy == Qt::Key_C ? "Ctrl+C" : "Ctrl+Insert"));
            // Every round expects the same text, so without this reset a copy that did nothing
            // would pass on what the round before left.
            QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
            bool focusOnTheDefault = false, joined = false, allSelected = false;
            Qt::TextInteractionFlags flags;
            OnNextDialog([&](QDialog& d) {
                auto& msg = static_cast<QMessageBox&>(d);
                auto* label = d.findChild<QLabel*>("qt_msgbox_label");
                // Read before any click, because a click in the text may move the focus.
                focusOnTheDefault = d.focusWidget() && d.focusWidget() == msg.defaultButton();
                // The box still gets its answer, and joined stays false, so the checks after
                // MsgBox report the missing label.
                if (!label) return qttest::ClickAnswer(d, box.defaultAnswer);
                joined = label->text().contains(QChar(0x2060));
                flags = label->textInteractionFlags();
                // One pixel inside opposite corners, so the drag runs from before the first
                // character to past the last.
                const QPoint first(1, 1), last(label->width() - 1, label->height() - 1);
                switch (way.select) {
                case Nothing: break;
                case ClickInText: QTest::mouseClick(label, Qt::LeftButton, {}, first); break;
                case SelectAllKeys:
                    QTest::mouseClick(label, Qt::LeftButton, {}, first);
                    // Sent to whichever widget has the focus, as a real key would be: it selects
                    // the text only if the click has moved the focus there.
                    QTest::keyClick(d.focusWidget(), Qt::Key_A, Qt::ControlModifier);
                    break;
                case Drag:
                    QTest::mousePress(label, Qt::LeftButton, {}, first);
                    QTest::mouseMove(label, last);
                    QTest::mouseRelease(label, Qt::LeftButton, {}, last);
                    break;
                }
                // Lengths are compared with the joiners counted on both sides. The result matters
                // only for the two ways that select everything.
                allSelected = label->selectedText().size() == label->text().size();
                // With Nothing the focus is still on a button, so the box itself has to take the
                // copy key; after a click the key goes to the text.
                QTest::keyClick(d.focusWidget(), way.copy, Qt::ControlModifier);
                // This is what closes the box. Return has to reach the default button even when
                // the text holds the focus, and the value MsgBox returns shows whether it did.
                QTest::keyClick(d.focusWidget(), Qt::Key_Return);
            });
            EXPECT_EQ(host.MsgBox(prompt, box.buttons, "Variaciones de Precios"), box.defaultAnswer);
            EXPECT_TRUE(focusOnTheDefault);
            EXPECT_TRUE(joined) << "the text has no joiners to leave out";
            EXPECT_TRUE(flags.testFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard));
            if (way.select == SelectAllKeys || way.select == Drag) {
                EXPECT_TRUE(allSelected);
            }
            // The whole prompt is expected in every round, also when nothing is selected or the
            // click left only a caret.
            EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
        }
    }
}

// Part of the text selected: what is copied is that part of the prompt, a
// line break as "\n".
TEST_F(ServicesTest, APartOfAMessageIsCopiedAsThePromptHasIt) {
    QString copied;
    OnNextDialog([&](QDialog& d) {
        auto* label = d.findChild<QLabel*>("qt_msgbox_label");
        if (!label) return qttest::ClickAnswer(d, forms::vbOK);
        // From the path to the end of the next line's first word.
        const QString shown = label->text();
        // "en " is three characters, so + 3 lands on the slash that starts the path. Both
        // positions are searched in the label's text and not in the prompt, because joiners in the
        // label shift everything after them.
        const auto from = shown.indexOf(QStringLiteral("en /")) + 3;
        const auto to = shown.indexOf(QStringLiteral("Quite")) + 5;
        // setSelection takes a start and a length, not an end position.
        label->setSelection(static_cast<int>(from), static_cast<int>(to - from));
        QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
        copied = QGuiApplication::clipboard()->text();
        qttest::ClickAnswer(d, forms::vbOK);
    });
    host.MsgBox("Otros usuarios pueden escribir en /home/usuaria/.local/share/variaciones/sucursal-centro.\r\n"
                "Quite a los demás el permiso de escritura.",
                forms::vbExclamation, "");
    EXPECT_EQ(copied, QString::fromUtf8("/home/usuaria/.local/share/variaciones/sucursal-centro.\nQuite"));
}

// The input box's prompt is selected and copied as a message's; the copy
// keys in the entry field copy what the field selects.
TEST_F(ServicesTest, AnInputBoxsPromptIsCopiedAndItsFieldKeepsItsOwnCopy) {
    const QString prompt = QString::fromUtf8("Carpeta de las fotos (/home/usuaria/fotos-artículos):");
    Qt::TextInteractionFlags flags;
    QString fromPrompt, fromField;
    OnNextDialog([&](QDialog& d) {
        auto* field = d.findChild<QLineEdit*>();
        QLabel* label = nullptr;
        // The dialog's labels are told apart by their text. The comparison is exact, so this
        // prompt must reach its label unchanged, without joiners.
        for (auto* l : d.findChildren<QLabel*>())
            if (l->text() == prompt) label = l;
        if (!label || !field) {
            ADD_FAILURE() << "no prompt or no field";
            // Closes the dialog so that InputBox returns. It then gives no value, and the checks
            // below fail as well.
            return d.reject();
        }
        flags = label->textInteractionFlags();
        // The click gives the prompt the focus, so the two keys below go to it and not to the
        // entry field.
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::keyClick(d.focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(d.focusWidget(), Qt::Key_C, Qt::ControlModifier);
        fromPrompt = QGuiApplication::clipboard()->text();
        // With the focus back in the field, the same key must copy the field's selection, here the
        // default value passed to InputBox.
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        fromField = QGuiApplication::clipboard()->text();
        static_cast<QInputDialog&>(d).accept();
    });
    EXPECT_EQ(host.InputBox(prompt.toStdString(), "Fotos", "/srv/fotos"), std::optional<std::string>("/srv/fotos"));
    EXPECT_TRUE(flags.testFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard));
    EXPECT_EQ(fromPrompt, prompt);
    EXPECT_EQ(fromField, QStringLiteral("/srv/fotos"));
}

TEST_F(ServicesTest, EscapeAnswersCancelAndIsIgnoredWithoutOne) {
    OnNextDialog([](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_EQ(host.MsgBox("¿Seguro?", forms::vbYesNoCancel, ""), forms::vbCancel);

    // Yes/No has no cancel: Escape and the close box do nothing.
    OnNextDialog([](QDialog& d) {
        QTest::keyClick(&d, Qt::Key_Escape);
        d.close();
        // The check runs 20 ms later, from the event loop, to give a wrongly accepted Escape or
        // close time to take effect. If the box is gone by then nothing is clicked, and the answer
        // MsgBox gave shows up below. With d as context, the timer is dropped if the dialog is
        // destroyed.
        QTimer::singleShot(20, &d, [&d] {
            if (d.isVisible()) qttest::ClickAnswer(d, forms::vbYes);
        });
    });
    EXPECT_EQ(host.MsgBox("¿Seguro?", forms::vbYesNo, ""), forms::vbYes);
}

TEST_F(ServicesTest, InputBoxGivesTheTextOrNothingWhenCancelled) {
    OnNextDialog([](QDialog& d) {
        auto& in = static_cast<QInputDialog&>(d);
        EXPECT_EQ(in.textValue(), "10");
        in.setTextValue("25");
        in.accept();
    });
    EXPECT_EQ(host.InputBox("Porcentaje", "Variación", "10"), std::optional<std::string>("25"));
    OnNextDialog([](QDialog& d) { d.reject(); });
    // A cancelled box gives no value at all, which a caller can tell from an empty text that was
    // accepted.
    EXPECT_EQ(host.InputBox("Porcentaje", "Variación", "10"), std::nullopt);
}

TEST_F(ServicesTest, FileDialogTakesTheFilterAndGivesThePath) {
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath("foto.png");
    // The file has to exist before the dialog opens, so that it can be selected there.
    std::ofstream(file.toStdString()) << "x";
    QStringList filters;
    OnNextDialog([&](QDialog& d) {
        auto& fd = static_cast<QFileDialog&>(d);
        filters = fd.nameFilters();
        fd.selectFile(file);
        // Called through the QDialog reference because QFileDialog declares its own accept as
        // protected.
        d.accept();
    });
    forms::FileDialogOptions o;
    o.Title = "Imagen";
    // Descriptions and patterns alternate between the bars. Each pair becomes one Qt filter:
    // "*.jpg;*.png" is written with a blank between its patterns, and "*.*" becomes "*", which
    // also matches names without a dot.
    o.Filter = "Imagenes|*.jpg;*.png|Todos|*.*";
    o.InitialDir = dir.path().toStdString();
    EXPECT_EQ(host.OpenFileDialog(o), std::optional<std::string>(file.toStdString()));
    EXPECT_EQ(filters, QStringList({"Imagenes (*.jpg *.png)", "Todos (*)"}));
    OnNextDialog([](QDialog& d) { d.reject(); });
    EXPECT_EQ(host.OpenFileDialog(o), std::nullopt);
}

TEST(QtConvert, FiltersKeysAndCaretPositions) {
    qttest::EnsureApplication();
    using qthost::detail::ToQtFilter;
    EXPECT_EQ(ToQtFilter("Texto|*.txt"), "Texto (*.txt)");
    EXPECT_EQ(ToQtFilter("Todos|*.*"), "Todos (*)");
    // A description without a pattern accepts every file, while an empty filter stays empty.
    EXPECT_EQ(ToQtFilter("Solo descripción"), QString::fromUtf8("Solo descripción (*)"));
    EXPECT_EQ(ToQtFilter(""), "");

    // Qt reports a digit with the same key on the main row and on the keypad; only the modifier
    // separates 53 from 101. Shift+Tab arrives as Key_Backtab and must still give 9, the code of
    // Tab.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int code;
    } keys[] = {{Qt::Key_A, {}, 65}, {Qt::Key_5, {}, 53}, {Qt::Key_5, Qt::KeypadModifier, 101},
                {Qt::Key_F10, {}, 121}, {Qt::Key_Backtab, Qt::ShiftModifier, 9}, {Qt::Key_Enter, Qt::KeypadModifier, 13},
                {Qt::Key_Delete, {}, 46}, {Qt::Key_Minus, Qt::KeypadModifier, 109}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.code);
        QKeyEvent e(QEvent::KeyPress, k.key, k.mods);
        EXPECT_EQ(qthost::detail::KeyCodeOf(e), k.code);
    }

    // "a\r\nñ😀b": the editor shows the line break as one unit and the emoji as two.
    const QString model = QString::fromUtf8("a\r\nñ\xF0\x9F\x98\x80" "b");
    EXPECT_EQ(qthost::detail::ToWidgetPos(model, 3, true), 2);   // before ñ
    EXPECT_EQ(qthost::detail::ToWidgetPos(model, 5, true), 5);   // after the emoji
    EXPECT_EQ(qthost::detail::ToModelPos(model, 5, true), 5);
    EXPECT_EQ(qthost::detail::ToModelPos(model, 2, true), 3);
    // With a limit of 4 and "12" already there, only "56" of the inserted "56789" fits. A limit of
    // 0, on the next line, means no limit.
    EXPECT_EQ(qthost::detail::LimitInsertion("12", "1256789", 2, 0, 4), "1256");
    EXPECT_EQ(qthost::detail::LimitInsertion("12", "1256789", 2, 0, 0), "1256789");
}

TEST_F(ServicesTest, ClipboardCarriesTextAndPictures) {
    host.SetClipboardText("Precio $ 1.250");
    EXPECT_EQ(host.ClipboardText(), "Precio $ 1.250");

    QImage image(3, 2, QImage::Format_RGB32);
    // PNG keeps colours exactly, so the pixel can be compared for equality after the round trip.
    image.fill(QColor(10, 200, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    host.SetClipboardPicture(std::vector<std::uint8_t>(png.begin(), png.end()));
    const auto bytes = host.ClipboardPicture();
    QImage back;
    ASSERT_TRUE(back.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "PNG"));
    EXPECT_EQ(back.size(), QSize(3, 2));
    EXPECT_EQ(back.pixelColor(1, 1), QColor(10, 200, 30));
    host.SetClipboardText("solo texto");
    // Setting a text replaces the whole clipboard, so the earlier picture must be gone and the
    // result empty.
    EXPECT_TRUE(host.ClipboardPicture().empty());
}

TEST_F(ServicesTest, TextAndScreenAreMeasuredInTwips) {
    forms::Font font;
    font.Name = "DejaVu Sans";
    font.Size = 10;
    // Built from the same conversion the test expects the host to use, so the widths can be
    // compared exactly once multiplied by 15 twips per pixel.
    const QFontMetricsF fm(qthost::detail::ToQFont(font));
    EXPECT_DOUBLE_EQ(host.TextWidth("Precio", font), fm.horizontalAdvance("Precio") * 15);
    // The widest line decides: "ab" is narrower, so the result is the width of "Precio" alone.
    EXPECT_DOUBLE_EQ(host.TextWidth("ab\r\nPrecio", font), fm.horizontalAdvance("Precio") * 15);
    EXPECT_DOUBLE_EQ(host.TextHeight("a", font), fm.height() * 15);
    // The first line counts its height and the next one the line spacing, which includes the gap
    // between lines.
    EXPECT_DOUBLE_EQ(host.TextHeight("a\r\nb", font), (fm.height() + fm.lineSpacing()) * 15);
    font.Bold = true;
    // fm was made before Bold was set, so it still measures the regular face.
    EXPECT_GT(host.TextWidth("Precio", font), fm.horizontalAdvance("Precio") * 15);
    EXPECT_EQ(host.ScreenWidth(), QGuiApplication::primaryScreen()->geometry().width() * 15);
    EXPECT_EQ(host.ScreenHeight(), QGuiApplication::primaryScreen()->geometry().height() * 15);
}

TEST_F(ServicesTest, ModalShowReturnsWhenTheFormHides) {
    forms::SampleForm f;
    // Pressed once the form's own timer has run inside the modal loop.
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Keeps polling until the form's timer has ticked once. After 60 seconds it goes on
        // regardless, so a timer that never runs ends in the failed Ticks check below and not in a
        // test that hangs.
        if (f.Ticks < 1 && waited.elapsed() < 60000) return;
        poll.stop();
        EXPECT_TRUE(Win(f)->isModal());
        // The click has to hide the form, which is what lets Show return. The window is modal at
        // this point and must no longer be so afterwards.
        f.cmdAceptar.Click();
    });
    poll.start(20);
    f.Show(forms::vbModal);
    EXPECT_TRUE(f.Aceptar);
    EXPECT_FALSE(f.Visible());
    EXPECT_GE(f.Ticks, 1);
    EXPECT_FALSE(Win(f)->isModal());
}

TEST_F(ServicesTest, ModalShowReturnsWhenTheFormUnloads) {
    forms::SampleForm f;
    // Queued before Show, since nothing after a modal Show runs until the form is gone.
    QTimer::singleShot(20, [&] { f.Unload(); });
    f.Show(forms::vbModal);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(Win(f), nullptr);
}

TEST_F(ServicesTest, DoEventsRunsDueTimers) {
    forms::SampleForm f;
    f.Load();
    // qSleep blocks without running events, so the timer falls due here but cannot fire before
    // DoEvents. The form is only loaded, never shown, and its timer has to run all the same.
    QTest::qSleep(150);
    host.DoEvents();
    EXPECT_GE(f.Ticks, 1);
}

// Stands in for the browser. QDesktopServices calls the handler by its slot name, which needs
// Q_OBJECT, and a Q_OBJECT class inside a .cpp file needs the .moc include at the end.
class Recorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

TEST_F(ServicesTest, DocumentsOpenThroughTheDesktopHandler) {
    Recorder web;
    QDesktopServices::setUrlHandler("https", &web, "open");
    EXPECT_TRUE(host.OpenDocument("https://www.example.com/precios?lista=1"));
    EXPECT_FALSE(host.OpenDocument("javascript:alert(1)"));
    EXPECT_FALSE(host.OpenDocument("https://example.com/a b"));
    // The handler refers to a local object, so it is removed before that object goes away. The
    // single recorded address below shows that the one containing a blank was not passed on.
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(web.urls.size(), 1);
    EXPECT_EQ(web.urls[0].toString(), "https://www.example.com/precios?lista=1");
}

// Its unload event leaves a trace on the error output, so the parent process can tell from the
// child's text whether the event ran.
class Unloading : public forms::Form {
public:
    Unloading() : Form("frmUnloading") {}
    void Form_Unload(bool&) override { std::cerr << "unloaded" << std::endl; }
};

// Runs in the death-test child. The form is still loaded when EndProgram is called, and "ending"
// is written first to prove that the child got that far.
void ShowAndEnd() {
    qttest::EnsureApplication();
    qthost::QtHost host;
    forms::HostScope scope(host);
    Unloading f;
    f.Show();
    std::cerr << "ending" << std::endl;
    host.EndProgram(3);
}

TEST(QtEndProgram, EndsAtOnceWithoutUnloadingWindows) {
    // The threadsafe style starts the test program anew for the child and does not carry on in a
    // fork of a process that may already have a QApplication.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ShowAndEnd(), testing::ExitedWithCode(3),
                testing::AllOf(testing::HasSubstr("ending"), testing::Not(testing::HasSubstr("unloaded"))));
}

// Shows a form, unloads it a moment later and exits with 7 when the
// application returned 0.
void RunAndExit() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QApplication keeps using argc and argv for as long as it lives.
    static char name[] = "app";
    static char* argv[] = {name, nullptr};
    // Declared outside the callback, which returns while the form is still on screen; a form local
    // to the callback would be destroyed before the timer unloads it.
    std::unique_ptr<forms::SampleForm> f;
    const int rc = qthost::RunQtApplication(1, argv, [&] {
        f = std::make_unique<forms::SampleForm>();
        f->Show();
        QTimer::singleShot(100, [&] { f->Unload(); });
    });
    // std::exit does not destroy locals, so the form is released explicitly first.
    f.reset();
    std::exit(rc == 0 ? 7 : 1);
}

TEST(QtApplication, RunsUntilNoFormIsLoaded) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunAndExit(), testing::ExitedWithCode(7), "");
}

// The locale variables of a workstation; an empty one is unset.
struct Entorno {
    const char* lcAll;
    const char* lcMessages;
    const char* lcNumeric;
    const char* lang;
};

// Starts the program on a workstation of `entorno` and prints the decimal
// separator it reads and the entries of a text box's context menu, without
// their shortcuts.
void PrintTextBoxMenu(const Entorno& entorno) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::pair<const char*, const char*> variables[] = {{"LC_ALL", entorno.lcAll},
                                                             {"LC_MESSAGES", entorno.lcMessages},
                                                             {"LC_NUMERIC", entorno.lcNumeric},
                                                             {"LANG", entorno.lang}};
    // Set before the application starts, so that Qt and the locale code both see the row's values.
    // An empty value is removed, not set to "", and setenv's 1 overwrites what the child
    // inherited.
    for (const auto& [nombre, valor] : variables) {
        if (*valor) ::setenv(nombre, valor, 1);
        else ::unsetenv(nombre);
    }
    static char name[] = "app";
    static char* argv[] = {name, nullptr};
    qthost::RunQtApplication(1, argv, [] {
        std::string linea = "decimal " + vb::Locale::fromEnvironment().decimalSeparator + "|";
        QLineEdit box;
        // The caller owns the menu that createStandardContextMenu returns, hence the unique_ptr.
        std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) linea += a->text().section(QLatin1Char('\t'), 0, 0).toStdString() + "|";
        std::cerr << linea << std::endl;
    });
    std::exit(0);
}

// Qt's texts take the message language (LC_ALL, LC_MESSAGES, LANG), the
// numbers the number convention (LC_ALL, LC_NUMERIC, LANG), whatever
// convention the test run pinned.
TEST(QtApplication, QtsOwnTextsAreInTheWorkstationsLanguage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The entries in menu order, each followed by the bar that PrintTextBoxMenu adds. The & marks
    // the access key and is part of the text.
    const std::string espanol = "&Deshacer|&Rehacer|Cor&tar|&Copiar|&Pegar|Borrar|Seleccionar todo|";
    const std::string ingles = "&Undo|&Redo|Cu&t|&Copy|&Paste|Delete|Select All|";
    // The four strings are LC_ALL, LC_MESSAGES, LC_NUMERIC and LANG. With LC_NUMERIC C.UTF-8 and
    // LANG es_AR.UTF-8, numbers use "." while the menu is Spanish; with only LC_MESSAGES set to
    // es_AR.UTF-8, the menu is Spanish but nothing sets the numbers, so "." stays.
    const struct {
        Entorno entorno;
        const char* decimal;
        bool enEspanol;
    } rows[] = {
        {{"", "", "", "es_AR.UTF-8"}, ",", true},
        {{"", "", "", "es_ES"}, ",", true},
        {{"", "", "", "en_US.UTF-8"}, ".", false},
        // Messages and numbers apart.
        {{"", "", "C.UTF-8", "es_AR.UTF-8"}, ".", true},
        {{"", "", "es_AR.UTF-8", "en_US.UTF-8"}, ",", false},
        {{"", "en_US.UTF-8", "", "es_AR.UTF-8"}, ",", false},
        {{"", "es_AR.UTF-8", "", ""}, ".", true},
        // LC_ALL over both.
        {{"en_US.UTF-8", "es_AR.UTF-8", "es_AR.UTF-8", "es_AR.UTF-8"}, ".", false},
        {{"es_AR.UTF-8", "C", "C", "C"}, ",", true},
        {{"", "", "", ""}, ".", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string("LC_ALL=") + r.entorno.lcAll + " LC_MESSAGES=" + r.entorno.lcMessages +
                     " LC_NUMERIC=" + r.entorno.lcNumeric + " LANG=" + r.entorno.lang);
        // Each row gets its own child, so its environment and application cannot affect the next
        // row. The separator and the menu are matched as one string, such as "decimal
        // ,|&Deshacer|...", so both must be right in the same run.
        EXPECT_EXIT(PrintTextBoxMenu(r.entorno), testing::ExitedWithCode(0),
                    testing::HasSubstr(std::string("decimal ") + r.decimal + "|" + (r.enEspanol ? espanol : ingles)));
    }
}

}  // namespace

#include "QtServicesTest.moc"
