// The sample form with one control of every kind, drawn with real widgets.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include "sample/SampleForm.h"
#include "QtTestSupport.h"
#include "qt/Screenshot.h"

namespace {

using qttest::HostTest;

// Draws the sample form through the Qt host and compares the resulting widgets and pixels with the
// form's controls. The fixture adds nothing to HostTest, which creates the application once and
// gives each test its own host; a form is a local of its test, so it is destroyed before that
// host. Widget checks go through W, As and Win, which ask the host for the widget behind a control
// or form, while screenshot checks read back a PNG from a temporary folder. The registry test uses
// no host, so it creates the application itself.
class RenderTest : public HostTest {};

// Samples every second pixel both ways, about a quarter of the image. A null image has no rows or
// columns and gives 0, so a file that cannot be read fails the callers' minimum just as a blank
// picture does.
int DistinctColours(const QImage& image) {
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) seen.insert(image.pixel(x, y));
    return static_cast<int>(seen.size());
}

TEST_F(RenderTest, SampleFormScreenshotHasTheFormSizeAndIsNotBlank) {
    forms::SampleForm f;
    f.Show();
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("sample.png").toStdString();
    ASSERT_TRUE(qthost::SaveFormScreenshot(f, path));
    QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull());
    // A pixel is 15 twips, so a form 3000 twips wide must give an image of 200 pixels.
    EXPECT_EQ(image.width(), f.Width() / 15);
    EXPECT_EQ(image.height(), f.Height() / 15);
    EXPECT_GE(DistinctColours(image), 8);
}

TEST_F(RenderTest, AFormNeverShownIsDrawnWithoutShowingIt) {
    forms::SampleForm f;
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("hidden.png").toStdString();
    // There is no Show before this call: the screenshot has to load the form by itself and leave
    // its window hidden.
    ASSERT_TRUE(qthost::SaveFormScreenshot(f, path));
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_FALSE(Win(f)->isVisible());
    EXPECT_GE(DistinctColours(QImage(QString::fromStdString(path))), 8);
}

TEST_F(RenderTest, EveryControlKindHasItsWidgetAtItsTwipPosition) {
    forms::SampleForm f;
    f.Show();
    host.Flush();
    EXPECT_EQ(Win(f)->windowTitle(), QString::fromUtf8("Ventana de ejemplo"));

    // As yields null both for a control without a widget and for a widget of another class, so
    // this checks the kind too. It is an ASSERT because the next line dereferences the result.
    ASSERT_NE(As<QLabel>(f.lblCampo(0)), nullptr);
    EXPECT_EQ(As<QLabel>(f.lblCampo(0))->text(), QString::fromUtf8("Código"));
    ASSERT_NE(As<QLineEdit>(f.TxtFields(1)), nullptr);
    // In whole pixels this is x 113 (1700 / 15, remainder dropped), y 60 (900 / 15), 200 wide and
    // 21 high. Geometry is relative to the parent widget, which the next check requires to be the
    // tab control.
    EXPECT_EQ(W(f.TxtFields(1))->geometry(), QRect(1700 / 15, (480 + 420) / 15, 3000 / 15, 315 / 15));
    EXPECT_EQ(W(f.TxtFields(1))->parentWidget(), W(f.SSTab1));
    EXPECT_NE(As<QCheckBox>(f.chkActivo), nullptr);
    ASSERT_NE(W(f.fraColor), nullptr);
    ASSERT_NE(As<QRadioButton>(f.optColor(0)), nullptr);
    EXPECT_EQ(W(f.optColor(0))->parentWidget(), W(f.fraColor));  // grouped by their frame
    EXPECT_TRUE(As<QRadioButton>(f.optColor(0))->isChecked());
    ASSERT_NE(As<QComboBox>(f.cboTipo), nullptr);
    EXPECT_EQ(As<QComboBox>(f.cboTipo)->count(), 3);
    EXPECT_EQ(As<QComboBox>(f.cboTipo)->currentText(), "General");
    EXPECT_FALSE(As<QComboBox>(f.cboTipo)->isEditable());
    EXPECT_EQ(As<QListWidget>(f.lstItems)->count(), 3);
    EXPECT_EQ(As<QProgressBar>(f.ProgressBar1)->value(), 500);
    EXPECT_NE(As<QScrollBar>(f.HScroll1), nullptr);
    EXPECT_NE(As<QPushButton>(f.cmdAceptar), nullptr);
    EXPECT_TRUE(As<QPushButton>(f.cmdAceptar)->isDefault());
    EXPECT_NE(As<QLabel>(f.imgLogo), nullptr);
    EXPECT_NE(W(f.Line1), nullptr);
    // A timer and an image list have nothing to draw, so the host must have no widget for them.
    EXPECT_EQ(W(f.Timer1), nullptr);
    EXPECT_EQ(W(f.ImageList1), nullptr);

    // The list view in report view: columns, a bold item and a red cell.
    auto* lv = As<QTreeWidget>(f.ListView1);
    ASSERT_NE(lv, nullptr);
    ASSERT_EQ(lv->columnCount(), 2);
    EXPECT_EQ(lv->headerItem()->text(0), QString::fromUtf8("Código"));
    EXPECT_EQ(lv->columnWidth(1), 3000 / 15);
    ASSERT_EQ(lv->topLevelItemCount(), 2);
    EXPECT_EQ(lv->topLevelItem(1)->text(1), "Sin stock");
    EXPECT_EQ(lv->topLevelItem(1)->foreground(1).color(), QColor(255, 0, 0));
    EXPECT_TRUE(lv->topLevelItem(1)->font(0).bold());
    // The other row is checked as well, because bold set on the whole list would also satisfy the
    // line above.
    EXPECT_FALSE(lv->topLevelItem(0)->font(0).bold());

    auto* tv = As<QTreeWidget>(f.TreeView1);
    ASSERT_EQ(tv->topLevelItemCount(), 1);
    EXPECT_TRUE(tv->topLevelItem(0)->isExpanded());
    ASSERT_EQ(tv->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(tv->topLevelItem(0)->child(0)->child(0)->text(0), QString::fromUtf8("0101 - Bebidas"));

    auto* grid = As<QTableView>(f.MSFlexGrid1);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), "Yerba");

    // The toolbar shows the buttons switched on; NUEVO is off.
    auto* bar = W(f.Kelvast1);
    // findChild matches the QObject object name, so each tool button has to carry its button's
    // name.
    ASSERT_NE(bar->findChild<QToolButton*>("GRABAR"), nullptr);
    EXPECT_TRUE(bar->findChild<QToolButton*>("GRABAR")->isVisible());
    EXPECT_FALSE(bar->findChild<QToolButton*>("NUEVO")->isVisible());

    // The labels come in child order, which makes panels[0] the first panel. QRect::right() is
    // left + width - 1, hence the + 1 when the last panel's edge is compared with the bar's width.
    auto panels = W(f.sbStatusBar)->findChildren<QLabel*>();
    ASSERT_EQ(panels.size(), 3);
    EXPECT_EQ(panels[0]->text(), "V.1.0.0");
    // The spring panel takes the rest of the bar.
    EXPECT_EQ(panels[2]->geometry().right() + 1, W(f.sbStatusBar)->width());
}

TEST_F(RenderTest, OnlyTheShownTabPageIsVisible) {
    forms::SampleForm f;
    f.Show();
    host.Flush();
    EXPECT_TRUE(W(f.TxtFields(0))->isVisible());
    EXPECT_FALSE(W(f.lstItems)->isVisible());
    // Tabs count from 0, so this shows the second page. The checks follow without running events:
    // the widgets must have switched by the time SetTab returns.
    f.SSTab1.SetTab(1);
    EXPECT_FALSE(W(f.TxtFields(0))->isVisible());
    EXPECT_FALSE(W(f.optColor(0))->isVisible());  // inside a frame of the hidden page
    EXPECT_TRUE(W(f.lstItems)->isVisible());
    EXPECT_EQ(W(f.SSTab1)->findChild<QTabBar*>()->currentIndex(), 1);
}

// The progress drawing: a caption, then a box with the not-XOR pen over it.
TEST_F(RenderTest, PictureBoxReplaysDrawingWithTheInvertingPenAndTheCaptionStaysReadable) {
    forms::SampleForm f;
    f.Show();
    const QImage image = W(f.picProgreso)->grab().toImage();
    int bar = 0, caption = 0, right = 0;
    // Three pixels on each side are skipped so that the border is not counted.
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x) {
            const QColor c = image.pixelColor(x, y);
            // Four pixels either side of the middle belong to neither half, so the bar's edge may
            // be slightly off. In a box 200 wide, left means x < 96 and right means x > 104.
            const bool left = x < image.width() / 2 - 4;
            if (left && c.red() > 200 && c.green() < 60 && c.blue() < 60) ++bar;
            // A plain not-XOR with a red pen turns white into red but black into cyan (0, 255,
            // 255). Cyan pixels here would mean that the caption was inverted along with the
            // background.
            if (left && c.red() < 60 && c.green() > 150 && c.blue() > 150) ADD_FAILURE() << "light caption on the bar";
            if (left && c.red() < 60 && c.green() < 60 && c.blue() < 60) ++caption;  // dark on the red bar
            if (x > image.width() / 2 + 4 && c.red() > 200 && c.green() < 60) ++right;
        }
    EXPECT_GT(bar, 100);
    // Smoothed glyph edges blend into the bar and are not counted, so only a few nearly black
    // pixels are asked for.
    EXPECT_GT(caption, 10);
    EXPECT_EQ(right, 0);  // the bar covers half the box
}

TEST(ScreenshotRegistry, FindsFormsByNameWithoutRegardToCase) {
    qttest::EnsureApplication();
    qthost::RegisterScreenshotForm("MiniForm", [] { return std::make_unique<forms::Form>("MiniForm"); });
    const auto names = qthost::ScreenshotFormNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "MiniForm"), 1);
    auto f = qthost::MakeScreenshotForm("miniform");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Name(), "MiniForm");
    // A later registration of the name, in any case, replaces the first.
    qthost::RegisterScreenshotForm("MINIFORM", [] { return std::make_unique<forms::Form>("Otra"); });
    // An unchanged count shows that the entry was replaced, not added beside the first. The name
    // "Otra" below tells which of the two factories ran.
    EXPECT_EQ(qthost::ScreenshotFormNames().size(), names.size());
    EXPECT_EQ(qthost::MakeScreenshotForm("MiniForm")->Name(), "Otra");
    EXPECT_EQ(qthost::MakeScreenshotForm("NoSuchForm"), nullptr);
}

}  // namespace
