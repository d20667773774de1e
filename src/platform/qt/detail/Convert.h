#pragma once
// Conversions between the window runtime's values and Qt's: twips and
// pixels, 0x00BBGGRR colours (with the system colours), fonts, key codes,
// pictures, captions and file-dialog filters.

#include <QColor>
#include <QFont>
#include <QKeyEvent>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <string>

#include "forms/Control.h"

class QTranslator;

namespace vb {
class Locale;
}

namespace qthost::detail {

inline constexpr int kTwipsPerPixel = 15;

inline int Px(double twips) { return static_cast<int>(twips / kTwipsPerPixel + (twips >= 0 ? 0.5 : -0.5)); }
inline double Twips(double pixels) { return pixels * kTwipsPerPixel; }
QRect PxRect(int left, int top, int width, int height);

inline QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string S(const QString& s) { return s.toStdString(); }

// A colour value; system colours (0x800000nn) take the application palette's.
QColor ToQColor(forms::Color c);
forms::Color FromQColor(const QColor& c);

QFont ToQFont(const forms::Font& f);

// The key code and shift mask of a key event (0 for keys without a code).
int KeyCodeOf(const QKeyEvent& e);
int ShiftOf(Qt::KeyboardModifiers m);

// "Imagenes|*.jpg;*.png|Todos|*.*" -> "Imagenes (*.jpg *.png);;Todos (*)".
QString ToQtFilter(const std::string& filter);

// A caption whose "&x" marks the access key, as plain text: "&&" is one "&".
QString StripMnemonic(const std::string& caption);

// Decodes a picture from its bytes or its file; a null pixmap when it cannot.
QPixmap ToPixmap(const forms::Picture& p);
// A desktop picture (forms::StockPicture) drawn `size` pixels square (0: the
// size message boxes show it); a null pixmap for any other picture.
bool IsStockPicture(const forms::Picture& p);
QPixmap ToStockPixmap(const forms::Picture& p, int size);

// The suite's windows were laid out for desktop fonts (MS Sans Serif, Tahoma,
// Segoe UI ...): registers their metric twins (Debian's fonts-wine) with the
// application and maps the names onto them; where the twins are missing, the
// closest installed fonts stand in. Runs once per process.
void InstallFontSubstitutes();

// Qt's own texts (a text box's context menu, the file dialog) in the
// workstation's message language: where it is Spanish (`locale`, as
// Locale::messagesFromEnvironment reads it) installs Qt's Spanish
// translation, owned by the application; elsewhere Qt keeps its English.
// The translator installed, or nullptr (another language, or the
// translation files are missing).
QTranslator* InstallQtTranslation(const vb::Locale& locale);

}  // namespace qthost::detail
