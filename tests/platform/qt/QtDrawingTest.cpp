// How the host draws what the operator must see: fonts with the metrics the
// layouts expect, flat buttons that show they can be clicked, disabled
// controls that look disabled, cue texts from their start, the desktop's own
// message pictures, an edge around borderless windows and header captions
// in the middle of their bars, and a clear mark on whatever has the focus.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "QtTestSupport.h"
#include "qt/Screenshot.h"
#include "qt/detail/Convert.h"
#include "qt/detail/Views.h"
#include "support/InChild.h"

namespace {

using qttest::HostTest;

// One control of each kind these tests look at.
class Ventana : public forms::Form {
public:
    explicit Ventana(int borde = forms::vbFixedDialog) : forms::Form("Ventana") {
        SetBorderStyle(borde);
        SetWidth(6000);
        SetHeight(4500);
        SetBackColor(forms::RGB(240, 240, 240));
        Barra.Move(0, 0, 6000, 300);
        Barra.SetCaption("AUTENTICACION");
        Barra.SetBackStyle(1);
        Barra.SetBackColor(forms::RGB(240, 240, 240));
        Texto.Move(240, 2000, 2000, 900);
        Texto.SetCaption("Varias líneas de texto");
        Plano.Move(300, 400, 2040, 495);
        Plano.SetCaption("Conectar");
        Plano.SetStyle(1);
        Plano.SetAppearance(0);
        Otro.Move(300, 1000, 2040, 300);
        Otro.SetCaption("Reintentar");
        Otro.SetForeColor(forms::RGB(0, 0, 0));
        Caja.Move(2500, 400, 1500, 315);  // far narrower than its cue
        Imagen.Move(2500, 1000, 1020, 900);
        Imagen.SetStretch(true);
        Imagen.SetPicture(forms::StockPicture("message-information"));
    }
    forms::Label& Barra = New<forms::Label>("Barra");
    forms::Label& Texto = New<forms::Label>("Texto");
    forms::CommandButton& Plano = New<forms::CommandButton>("Plano");
    forms::CommandButton& Otro = New<forms::CommandButton>("Otro");
    forms::TextBox& Caja = New<forms::TextBox>("Caja");
    forms::Image& Imagen = New<forms::Image>("Imagen");
};

class DrawingTest : public HostTest {
protected:
    QImage Grab(QWidget* w) { return w->grab().toImage(); }
};

// Whether a widget's outer pixels differ from its face just inside them.
bool HasEdge(const QImage& img) {
    const int y = img.height() / 2;
    return img.pixel(0, y) != img.pixel(2, y) && img.pixel(img.width() - 1, y) != img.pixel(img.width() - 3, y);
}

TEST_F(DrawingTest, DialogFontsMapOntoTheirMetricTwins) {
    if (!QFileInfo::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")) && qEnvironmentVariableIsEmpty("VAR_FONTS_DIR"))
        GTEST_SKIP() << "fonts-wine is not installed";
    for (const char* name : {"Tahoma", "MS Sans Serif", "Microsoft Sans Serif", "Segoe UI"}) {
        forms::Font f;
        f.Name = name;
        EXPECT_EQ(QFontInfo(qthost::detail::ToQFont(f)).family(), QStringLiteral("Tahoma")) << name;
    }
    for (const char* name : {"Tahoma", "Segoe UI", "MS Sans Serif"}) {
        const QFontInfo negrita(qthost::detail::ToQFont(forms::Font{name, 9, true}));
        EXPECT_EQ(negrita.family(), QStringLiteral("Tahoma")) << name;
        EXPECT_TRUE(negrita.bold()) << name;
    }
}

// Bold text must look bold: more ink than the same text in regular weight.
TEST_F(DrawingTest, BoldTextIsDrawnHeavierThanRegular) {
    auto ink = [](bool bold) {
        QImage img(400, 40, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setFont(qthost::detail::ToQFont(forms::Font{"Segoe UI", 9, bold}));
        p.setPen(Qt::black);
        p.drawText(4, 28, QStringLiteral("SE RECOMIENDA REALIZAR UN BACKUP"));
        p.end();
        long dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) dark += 255 - qGray(img.pixel(x, y));
        return dark;
    };
    EXPECT_GT(ink(true), ink(false) * 5 / 4);
}

TEST_F(DrawingTest, AFlatButtonAlwaysShowsItsEdge) {
    Ventana f;
    f.Show();
    host.Flush();
    auto* w = As<QPushButton>(f.Plano);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isFlat());
    EXPECT_TRUE(HasEdge(Grab(w))) << "no edge at rest";

    w->setAttribute(Qt::WA_UnderMouse, true);
    EXPECT_TRUE(HasEdge(Grab(w))) << "no edge under the pointer";
    w->setAttribute(Qt::WA_UnderMouse, false);
    f.Plano.SetFocus();
    host.Flush();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->hasFocus());
    EXPECT_TRUE(HasEdge(Grab(w))) << "no edge with the focus";
}

TEST_F(DrawingTest, ADisabledButtonDrawsItsCaptionInTheDisabledColour) {
    Ventana f;
    f.Show();
    host.Flush();
    auto* w = As<QPushButton>(f.Otro);
    const QColor activo = w->palette().color(QPalette::Active, QPalette::ButtonText);
    f.Otro.SetEnabled(false);
    host.Flush();
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::ButtonText), activo);
    EXPECT_NE(w->palette().color(QPalette::Disabled, QPalette::ButtonText), activo);
    EXPECT_EQ(w->palette().color(QPalette::Disabled, QPalette::ButtonText),
              QApplication::palette(w).color(QPalette::Disabled, QPalette::ButtonText));
}

TEST_F(DrawingTest, ASelectedCueTextShowsFromItsStart) {
    Ventana f;
    f.Show();
    const std::string cue = "ingrese el nombre de la base de datos";
    f.Caja.SetText(cue);
    f.Caja.SetSelStart(0);
    f.Caja.SetSelLength(static_cast<int>(cue.size()));
    host.Flush();
    auto* w = As<QLineEdit>(f.Caja);
    EXPECT_EQ(w->selectionStart(), 0);
    EXPECT_EQ(w->selectedText().size(), static_cast<qsizetype>(cue.size()));
    EXPECT_EQ(w->cursorPosition(), 0);  // the caret, and so the view, at the start
    EXPECT_EQ(f.Caja.SelStart(), 0);
    EXPECT_EQ(f.Caja.SelLength(), static_cast<int>(cue.size()));
}

TEST_F(DrawingTest, MessagePicturesAreTheStylesOwnAtTheirSize) {
    for (const char* name : {"message-critical", "message-information", "message-question", "message-warning",
                             "message-notice", "document", "document-cancelled"}) {
        const QPixmap p = qthost::detail::ToPixmap(forms::StockPicture(name));
        EXPECT_FALSE(p.isNull()) << name;
    }
    const int caja = QApplication::style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    const QPixmap critico = qthost::detail::ToPixmap(forms::StockPicture("message-critical"));
    EXPECT_GE(critico.width(), 32);
    EXPECT_LE(critico.width(), caja);
    EXPECT_TRUE(qthost::detail::ToPixmap(forms::StockPicture("no-such-picture")).isNull());

    // In an image control: whole, centred, never stretched to the place.
    Ventana f;
    f.Show();
    host.Flush();
    auto* l = As<QLabel>(f.Imagen);
    ASSERT_NE(l, nullptr);
    EXPECT_FALSE(l->hasScaledContents());
    EXPECT_EQ(l->pixmap().width(), l->pixmap().height());
    EXPECT_EQ(l->alignment(), Qt::AlignCenter);
}

// A picture named by its path is read only from a regular file: a FIFO under
// the name is no picture and is never waited on, whether another program
// holds it open or not. In a child that the alarm ends should it hang.
TEST_F(DrawingTest, APictureFileThatIsAFifoIsNoPicture) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string png = dir.filePath("a.png").toStdString();
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(QString::fromStdString(png), "PNG"));
    const std::string fifo = dir.filePath("b.png").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const bool sostenida : {false, true}) {
        SCOPED_TRACE(sostenida ? "the FIFO held open" : "nobody holds the FIFO");
        const auto hijo = test_support::InChild([&] {
            ::alarm(60);
            if (sostenida) ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
            const QPixmap a = qthost::detail::ToPixmap(forms::Picture{png, {}});
            const QPixmap b = qthost::detail::ToPixmap(forms::Picture{fifo, {}});
            return std::to_string(a.width()) + "x" + std::to_string(a.height()) + (b.isNull() ? " ninguna" : " b");
        });
        EXPECT_TRUE(hijo.Succeeded()) << "waited on the FIFO (status " << hijo.status << ")";
        EXPECT_EQ(hijo.text, "8x6 ninguna");
    }
}

TEST_F(DrawingTest, ABorderlessWindowHasAOnePixelEdge) {
    Ventana f(forms::vbBSNone);
    f.Show();
    host.Flush();
    const QImage img = Grab(Win(f));
    const QRgb fondo = qRgb(240, 240, 240);
    EXPECT_NE(img.pixel(0, img.height() / 2), fondo);
    EXPECT_NE(img.pixel(img.width() - 1, img.height() / 2), fondo);
    EXPECT_NE(img.pixel(img.width() / 2, img.height() - 1), fondo);
    EXPECT_NE(img.pixel(img.width() / 2, 0), fondo) << "the header bar covers the edge";
    EXPECT_EQ(img.pixel(img.width() - 20, img.height() - 20), fondo);

    Ventana conBorde;
    conBorde.Show();
    host.Flush();
    EXPECT_EQ(Win(conBorde)->findChild<QWidget*>(QStringLiteral("windowEdge")), nullptr);
}

TEST_F(DrawingTest, AHeaderBarCentresItsCaptionVertically) {
    Ventana f;
    forms::Font negrita{"Segoe UI", 9, true};
    f.Barra.SetFont(negrita);
    f.Show();
    host.Flush();
    EXPECT_TRUE(QFontInfo(As<QLabel>(f.Barra)->font()).bold());
    EXPECT_TRUE(As<QLabel>(f.Barra)->alignment() & Qt::AlignVCenter);
    EXPECT_TRUE(As<QLabel>(f.Texto)->alignment() & Qt::AlignTop);
}

}  // namespace

namespace {

// A report list 400 px wide: its first two columns are too narrow for
// their cells and fit in the list once widened; the third does not fit.
class Lista : public forms::Form {
public:
    Lista() : forms::Form("Lista") {
        SetWidth(7000);
        SetHeight(3000);
        Filas.Move(0, 0, 6000, 2000);
        Filas.SetView(forms::lvwReport);
        Filas.ColumnHeaders().Add("", "FECHA", 600);
        Filas.ColumnHeaders().Add("", "NOMBRE", 600);
        Filas.ColumnHeaders().Add("", "NOTA", 600);
        forms::ListItem& fila = Filas.ListItems().Add("", "04/06/2024 09:40:00");
        fila.SetSubItems(1, "SUPERMERCADO LA ESQUINA");
        fila.SetSubItems(2, std::string(200, 'W'));
    }
    forms::ListView& Filas = New<forms::ListView>("Filas");
};

}  // namespace

TEST_F(DrawingTest, ListColumnsGrowToTheirCellsAndTheListScrollsRatherThanCut) {
    Lista f;
    f.Show();
    host.Flush();
    auto* lista = As<QTreeWidget>(f.Filas);
    ASSERT_NE(lista, nullptr);
    const QFontMetrics fm(lista->font());
    EXPECT_GT(lista->columnWidth(0), fm.horizontalAdvance(QStringLiteral("04/06/2024 09:40:00")));
    EXPECT_GT(lista->columnWidth(1), fm.horizontalAdvance(QStringLiteral("SUPERMERCADO LA ESQUINA")));
    EXPECT_GT(lista->columnWidth(2), fm.horizontalAdvance(QString(200, QLatin1Char('W'))));
    EXPECT_TRUE(qthost::CheckFormDrawing(f).empty());
    // The program's widths stay as it set them.
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(f.Filas.ColumnHeaders().Item(c).Width(), 600);
}

TEST(FitColumns, CutColumnsTakeTheFreeRoomThenTheSpareOfOthersThenScroll) {
    using qthost::detail::FitColumns;
    const struct {
        const char* name;
        std::vector<int> widths, need;
        int room;
        std::vector<int> out;
    } rows[] = {
        {"free room first", {50, 50}, {80, 40}, 200, {80, 50}},
        {"then a wider column's spare, down to its own need", {50, 100}, {80, 40}, 150, {80, 70}},
        {"the spare of the rightmost first", {50, 90, 100}, {80, 60, 60}, 240, {80, 90, 70}},
        {"hidden columns stay hidden", {0, 50}, {90, 60}, 200, {0, 60}},
        {"past the room the list scrolls", {50}, {300}, 100, {300}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(FitColumns(r.widths, r.need, r.room), r.out);
    }
}

namespace {

// One control of each kind that draws no focus mark of its style's own: a
// list with a chosen row (the row only turns a shade brighter), lists and a
// grid with none, multi-line boxes, locked and empty, a locked one-line box
// without an edge (no caret shows in either) and a picture box.
class Marcas : public forms::Form {
public:
    Marcas() : forms::Form("Marcas") {
        SetWidth(9000);
        SetHeight(6000);
        Elegida.Move(120, 120, 2500, 1500);
        Ninguna.Move(3000, 120, 2500, 1500);
        for (forms::ListBox* l : {&Elegida, &Ninguna}) {
            l->AddItem("OSTRANA / CENTRAL");
            l->AddItem("PRUEBA / LOCAL");
        }
        Elegida.SetListIndex(0);
        Mensaje.Move(120, 1800, 4000, 1140);
        Mensaje.SetAppearance(0);
        Mensaje3d.Move(4500, 1800, 4000, 1140);
        for (forms::TextBox* t : {&Mensaje, &Mensaje3d}) {
            t->SetMultiLine(true);
            t->SetScrollBars(3);
        }
        SinBorde.Move(120, 3100, 2000, 315);
        SinBorde.SetBorderStyle(0);
        for (forms::TextBox* t : {&Mensaje, &Mensaje3d, &SinBorde}) t->SetLocked(true);
        Grilla.Move(120, 3600, 4000, 1500);
        Filas.Move(4500, 3600, 2000, 1500);
        Filas.SetView(forms::lvwReport);
        Filas.ColumnHeaders().Add("", "NOMBRE", 1500);
        Filas.ListItems().Add("", "CENTRAL");
        Arbol.Move(6600, 3600, 2000, 1500);
        Arbol.Nodes().Add("R", "RUBROS");
        Panel.Move(120, 5200, 2000, 600);
    }
    forms::ListBox& Elegida = New<forms::ListBox>("Elegida");
    forms::ListBox& Ninguna = New<forms::ListBox>("Ninguna");
    forms::TextBox& Mensaje = New<forms::TextBox>("Mensaje");
    forms::TextBox& Mensaje3d = New<forms::TextBox>("Mensaje3d");
    forms::TextBox& SinBorde = New<forms::TextBox>("SinBorde");
    forms::FlexGrid& Grilla = New<forms::FlexGrid>("Grilla");
    forms::ListView& Filas = New<forms::ListView>("Filas");
    forms::TreeView& Arbol = New<forms::TreeView>("Arbol");
    forms::PictureBox& Panel = New<forms::PictureBox>("Panel");
};

}  // namespace

TEST_F(DrawingTest, EveryControlShowsAClearMarkWhileItHasTheFocus) {
    Marcas f;
    f.Show();
    host.Flush();
    ASSERT_EQ(qthost::TabStops(f).size(), 9u);
    EXPECT_EQ(qthost::CheckFocusMarks(f), std::vector<std::string>{});
    // The mark is the highlight colour along the edge.
    f.Elegida.SetFocus();
    host.Flush();
    QCoreApplication::processEvents();
    const QImage img = Grab(W(f.Elegida));
    const QColor marca = W(f.Elegida)->palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_EQ(img.pixelColor(0, img.height() / 2), marca);
    EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() - 1), marca);
}
