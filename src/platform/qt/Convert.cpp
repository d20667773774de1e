#include "qt/detail/Convert.h"
#include "qt/detail/TextPositions.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QPalette>
#include <QStringList>
#include <QStyle>

#include <algorithm>
#include <optional>

#include "runtime/Files.h"

namespace qthost::detail {

void InstallFontSubstitutes() {
    // Once per process: the fonts stay registered with the application.
    static bool done = false;
    if (done) return;
    done = true;

    // Free metric twins of the desktop fonts the windows were laid out for;
    // $VAR_FONTS_DIR names another folder holding the same files.
    QString folder = qEnvironmentVariable("VAR_FONTS_DIR");
    if (folder.isEmpty()) folder = QStringLiteral("/usr/share/wine/fonts");
    // Only the regular face: the package's bold face is drawn in regular
    // strokes, so bold text would not look bold. Without a bold face the
    // font engine emboldens the regular one (and slants it for italic).
    const int id = QFontDatabase::addApplicationFont(folder + QStringLiteral("/tahoma.ttf"));
    const bool tahoma = id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("Tahoma"));

    // The twin of MS Sans Serif in that package has bitmaps at three pixel
    // sizes only and no bold face: the dialog fonts map onto Tahoma, as the
    // desktop itself does for them. Without the twins the closest installed
    // sans-serif fonts stand in.
    QStringList sans = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                        QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")};
    QStringList dialog = sans;
    if (tahoma) dialog.prepend(QStringLiteral("Tahoma"));
    for (const char* family : {"MS Sans Serif", "Microsoft Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "Segoe UI"})
        QFont::insertSubstitutions(QString::fromLatin1(family), dialog);
    if (!tahoma) QFont::insertSubstitutions(QStringLiteral("Tahoma"), sans);
    for (const char* family : {"Arial", "Verdana"})
        if (QFont::substitutes(QString::fromLatin1(family)).isEmpty())
            QFont::insertSubstitutions(QString::fromLatin1(family), sans);
}

QRect PxRect(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), std::max(0, Px(width)), std::max(0, Px(height)));
}

namespace {

QColor SystemColor(int index) {
    const QPalette pal = QApplication::palette();
    switch (index) {
    case 0x01: case 0x0C: case 0x10: return pal.color(QPalette::Dark);      // desktop, workspace, shadow
    case 0x02: case 0x0D: return pal.color(QPalette::Highlight);            // caption, highlight
    case 0x03: case 0x0B: return pal.color(QPalette::Mid);                  // inactive caption / border
    case 0x04: case 0x0F: return pal.color(QPalette::Button);               // menu, button face
    case 0x05: return pal.color(QPalette::Base);                            // window background
    case 0x06: case 0x15: return pal.color(QPalette::Shadow);               // frame, 3D dark shadow
    case 0x07: return pal.color(QPalette::WindowText);                      // menu text
    case 0x08: return pal.color(QPalette::Text);                            // window text
    case 0x09: case 0x0E: return pal.color(QPalette::HighlightedText);      // caption text, highlight text
    case 0x0A: return pal.color(QPalette::Midlight);                        // active border
    case 0x11: return pal.color(QPalette::Disabled, QPalette::Text);        // gray text
    case 0x12: return pal.color(QPalette::ButtonText);
    case 0x13: return pal.color(QPalette::Disabled, QPalette::WindowText);  // inactive caption text
    case 0x14: return pal.color(QPalette::Light);
    case 0x16: return pal.color(QPalette::Midlight);
    case 0x17: return pal.color(QPalette::ToolTipText);
    case 0x18: return pal.color(QPalette::ToolTipBase);
    default: return pal.color(QPalette::Button);                            // scroll bars and the rest
    }
}

}  // namespace

QColor ToQColor(forms::Color c) {
    auto v = static_cast<std::uint32_t>(c);
    if (v & 0x80000000u) return SystemColor(static_cast<int>(v & 0xFF));
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

forms::Color FromQColor(const QColor& c) { return forms::RGB(c.red(), c.green(), c.blue()); }

QFont ToQFont(const forms::Font& f) {
    QFont font(Q(f.Name));
    if (f.Size > 0) font.setPointSizeF(f.Size);
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    font.setUnderline(f.Underline);
    font.setStrikeOut(f.Strikethrough);
    return font;
}

int ShiftOf(Qt::KeyboardModifiers m) {
    int shift = 0;
    if (m & Qt::ShiftModifier) shift |= forms::vbShiftMask;
    if (m & Qt::ControlModifier) shift |= forms::vbCtrlMask;
    if (m & Qt::AltModifier) shift |= forms::vbAltMask;
    return shift;
}

int KeyCodeOf(const QKeyEvent& e) {
    const int k = e.key();
    const bool keypad = e.modifiers() & Qt::KeypadModifier;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return forms::vbKeyA + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return (keypad ? forms::vbKeyNumpad0 : forms::vbKey0) + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return forms::vbKeyF1 + (k - Qt::Key_F1);
    if (keypad) {
        switch (k) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: case Qt::Key_Comma: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    switch (k) {
    case Qt::Key_Backspace: return forms::vbKeyBack;
    case Qt::Key_Tab: case Qt::Key_Backtab: return forms::vbKeyTab;
    case Qt::Key_Return: case Qt::Key_Enter: return forms::vbKeyReturn;
    case Qt::Key_Shift: return forms::vbKeyShift;
    case Qt::Key_Control: return forms::vbKeyControl;
    case Qt::Key_Alt: return forms::vbKeyMenu;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return forms::vbKeyEscape;
    case Qt::Key_Space: return forms::vbKeySpace;
    case Qt::Key_PageUp: return forms::vbKeyPageUp;
    case Qt::Key_PageDown: return forms::vbKeyPageDown;
    case Qt::Key_End: return forms::vbKeyEnd;
    case Qt::Key_Home: return forms::vbKeyHome;
    case Qt::Key_Left: return forms::vbKeyLeft;
    case Qt::Key_Up: return forms::vbKeyUp;
    case Qt::Key_Right: return forms::vbKeyRight;
    case Qt::Key_Down: return forms::vbKeyDown;
    case Qt::Key_Insert: return forms::vbKeyInsert;
    case Qt::Key_Delete: return forms::vbKeyDelete;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    // Punctuation: the code of the key that carries it on a US layout.
    case Qt::Key_Semicolon: case Qt::Key_Colon: return 186;
    case Qt::Key_Equal: case Qt::Key_Plus: return 187;
    case Qt::Key_Comma: case Qt::Key_Less: return 188;
    case Qt::Key_Minus: case Qt::Key_Underscore: return 189;
    case Qt::Key_Period: case Qt::Key_Greater: return 190;
    case Qt::Key_Slash: case Qt::Key_Question: return 191;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: case Qt::Key_Ntilde: return 192;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash: case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return 222;
    case Qt::Key_Exclam: return forms::vbKey0 + 1;
    case Qt::Key_At: return forms::vbKey0 + 2;
    case Qt::Key_NumberSign: return forms::vbKey0 + 3;
    case Qt::Key_Dollar: return forms::vbKey0 + 4;
    case Qt::Key_Percent: return forms::vbKey0 + 5;
    case Qt::Key_AsciiCircum: return forms::vbKey0 + 6;
    case Qt::Key_Ampersand: return forms::vbKey0 + 7;
    case Qt::Key_Asterisk: return forms::vbKey0 + 8;
    case Qt::Key_ParenLeft: return forms::vbKey0 + 9;
    case Qt::Key_ParenRight: return forms::vbKey0;
    default: return 0;
    }
}

QString ToQtFilter(const std::string& filter) {
    if (filter.empty()) return {};
    const QStringList parts = Q(filter).split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString desc = parts[i].trimmed();
        QString patterns = i + 1 < parts.size() ? parts[i + 1] : QStringLiteral("*");
        QStringList list;
        for (QString p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            p = p.trimmed();
            if (p == QLatin1String("*.*")) p = QStringLiteral("*");  // every file, with or without a dot
            if (!p.isEmpty()) list << p;
        }
        if (list.isEmpty()) list << QStringLiteral("*");
        out << QStringLiteral("%1 (%2)").arg(desc.isEmpty() ? list.join(QLatin1Char(' ')) : desc,
                                            list.join(QLatin1Char(' ')));
    }
    return out.join(QStringLiteral(";;"));
}

QString StripMnemonic(const std::string& caption) {
    const QString in = Q(caption);
    QString out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == QLatin1Char('&') && i + 1 < in.size()) {
            ++i;  // "&&" keeps one "&", "&x" keeps the x
        }
        out += in[i];
    }
    return out;
}

namespace {

// "stock:<name>": the desktop style's own picture at the size message boxes
// show it.
QPixmap StockPixmap(const QString& name, int size) {
    struct Stock {
        const char* name;
        QStyle::StandardPixmap pixmap;
    };
    static const Stock kStock[] = {
        {"message-critical", QStyle::SP_MessageBoxCritical},
        {"message-information", QStyle::SP_MessageBoxInformation},
        {"message-question", QStyle::SP_MessageBoxQuestion},
        {"message-warning", QStyle::SP_MessageBoxWarning},
        {"message-notice", QStyle::SP_FileDialogDetailedView},
        {"document", QStyle::SP_FileIcon},
        {"document-cancelled", QStyle::SP_DialogCancelButton},
        {"document-approved", QStyle::SP_DialogApplyButton},
        {"document-invoice", QStyle::SP_FileDialogDetailedView},
        {"document-credit", QStyle::SP_ArrowDown},
        {"document-debit", QStyle::SP_ArrowUp},
        {"document-quotation", QStyle::SP_FileDialogContentsView},
        {"document-work-order", QStyle::SP_ComputerIcon},
        {"document-third-party", QStyle::SP_DriveNetIcon},
        {"document-purchase-order", QStyle::SP_DirIcon},
        {"document-warranty", QStyle::SP_DialogHelpButton},
    };
    QStyle* style = QApplication::style();
    if (!style) return {};
    // Message pictures at the size message boxes show them, the others as
    // small icons (list rows, buttons).
    if (size <= 0)
        size = style->pixelMetric(name.startsWith(QLatin1String("message-")) ? QStyle::PM_MessageBoxIconSize
                                                                              : QStyle::PM_SmallIconSize);
    for (const Stock& s : kStock)
        if (name == QLatin1String(s.name)) return style->standardIcon(s.pixmap).pixmap(size, size);
    return {};
}

}  // namespace

bool IsStockPicture(const forms::Picture& p) {
    return p.Bytes.empty() && p.Path.rfind(forms::kStockPicturePrefix, 0) == 0;
}

QPixmap ToStockPixmap(const forms::Picture& p, int size) {
    if (!IsStockPicture(p)) return {};
    return StockPixmap(Q(p.Path.substr(std::char_traits<char>::length(forms::kStockPicturePrefix))), size);
}

QPixmap ToPixmap(const forms::Picture& p) {
    if (IsStockPicture(p)) return ToStockPixmap(p, 0);
    // Decoded pictures are kept: list views and animations show the same few
    // pictures again and again.
    static QHash<QByteArray, QPixmap> cache;
    QByteArray key;
    if (!p.Bytes.empty()) {
        key = QByteArray(reinterpret_cast<const char*>(p.Bytes.data()), static_cast<qsizetype>(p.Bytes.size()));
    } else if (!p.Path.empty()) {
        // The file's time is part of the key: a picture replaced on disk shows anew.
        const QFileInfo info(Q(p.Path));
        key = QByteArray("path:") + QByteArray::fromStdString(p.Path) + '@' +
              QByteArray::number(info.lastModified().toMSecsSinceEpoch());
    } else {
        return {};
    }
    auto it = cache.find(key);
    if (it != cache.end()) return *it;
    QPixmap pm;
    if (!p.Bytes.empty()) {
        pm.loadFromData(reinterpret_cast<const uchar*>(p.Bytes.data()), static_cast<uint>(p.Bytes.size()));
    } else if (const std::optional<std::string> bytes = vb::ReadRegularFile(p.Path)) {
        // Read here: Qt would open a FIFO put under the name and wait on it.
        pm.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<uint>(bytes->size()));
    }
    if (cache.size() > 256) cache.clear();
    cache.insert(key, pm);
    return pm;
}

}  // namespace qthost::detail

// ---- caret positions ----

namespace qthost::detail {

namespace {
int UnitsAt(const QString& s, qsizetype i) {
    return (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ? 2 : 1;
}
bool CrLfAt(const QString& s, qsizetype i) {
    return s[i] == QLatin1Char('\r') && i + 1 < s.size() && s[i + 1] == QLatin1Char('\n');
}
int CodePoints(const QString& s) { return static_cast<int>(s.toUcs4().size()); }

// A place in the model text counted both ways: in code points (the model's
// positions, a CR LF counting two) and in the widget's UTF-16 units (where a
// collapsed CR LF is one line break).
struct Place {
    int model = 0;
    int widget = 0;
};

// Walks the text from its start while `more(place)` holds.
template <class More>
Place Walk(const QString& model, bool collapse, More more) {
    Place p;
    qsizetype i = 0;
    while (i < model.size() && more(p)) {
        if (collapse && CrLfAt(model, i)) {
            i += 2;
            p.model += 2;
            p.widget += 1;
            continue;
        }
        const int units = UnitsAt(model, i);
        i += units;
        p.model += 1;
        p.widget += units;
    }
    return p;
}
}  // namespace

int ToWidgetPos(const QString& model, int modelPos, bool collapse) {
    return Walk(model, collapse, [&](const Place& p) { return p.model < modelPos; }).widget;
}

int ToModelPos(const QString& model, int widgetPos, bool collapse) {
    return Walk(model, collapse, [&](const Place& p) { return p.widget < widgetPos; }).model;
}

QString ToDisplayText(const QString& model) {
    QString s = model;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

QString FromDisplayText(const QString& shown) {
    QString s = shown;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return s;
}

QString LimitInsertion(const QString& before, const QString& after, int selStart, int selLength, int maxLength) {
    if (maxLength <= 0) return after;
    const int afterCount = CodePoints(after);
    const int beforeCount = CodePoints(before);
    if (afterCount <= maxLength || afterCount <= beforeCount) return after;
    const QList<uint> b = before.toUcs4(), a = after.toUcs4();
    const int keepTail = beforeCount - selStart - selLength;
    if (selStart < 0 || keepTail < 0 || a.size() < selStart + keepTail) return after;
    // The text around the selection must be unchanged for this to be an insertion.
    if (a.mid(0, selStart) != b.mid(0, selStart) || a.mid(a.size() - keepTail) != b.mid(b.size() - keepTail))
        return after;
    const int room = std::max(0, maxLength - (beforeCount - selLength));
    QList<uint> inserted = a.mid(selStart, a.size() - keepTail - selStart);
    inserted = inserted.mid(0, room);
    QList<uint> out = b.mid(0, selStart) + inserted + b.mid(b.size() - keepTail);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(out.constData()), out.size());
}

}  // namespace qthost::detail
