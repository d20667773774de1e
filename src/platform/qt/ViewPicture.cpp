// The picture box: a framed surface that shows its picture and replays the
// control's drawing commands, each with its pen mode. The commands are drawn
// on an image, where the raster operations combine with what is already
// drawn as they do on the desktop (a not-XOR bar over a caption inverts the
// caption, which is then drawn again in black or white to stay readable).

#include <QElapsedTimer>
#include <QFrame>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <vector>

#include "forms/PictureBox.h"
#include "qt/detail/Convert.h"
#include "qt/detail/Views.h"

namespace qthost::detail {

namespace {

bool CompositionFor(int drawMode, QPainter::CompositionMode& mode) {
    switch (drawMode) {
    case 2: mode = QPainter::RasterOp_NotSourceAndNotDestination; return true;  // not merge pen
    case 3: mode = QPainter::RasterOp_NotSourceAndDestination; return true;     // mask not pen
    case 4: mode = QPainter::RasterOp_NotSource; return true;                   // not copy pen
    case 5: mode = QPainter::RasterOp_SourceAndNotDestination; return true;     // mask pen not
    case forms::vbInvert: mode = QPainter::RasterOp_NotDestination; return true;
    case forms::vbXorPen: mode = QPainter::RasterOp_SourceXorDestination; return true;
    case 8: mode = QPainter::RasterOp_NotSourceOrNotDestination; return true;   // not mask pen
    case 9: mode = QPainter::RasterOp_SourceAndDestination; return true;        // mask pen
    case forms::vbNotXorPen: mode = QPainter::RasterOp_NotSourceXorDestination; return true;
    case 11: return false;                                                      // no operation
    case 12: mode = QPainter::RasterOp_NotSourceOrDestination; return true;     // merge not pen
    case 14: mode = QPainter::RasterOp_SourceOrNotDestination; return true;     // merge pen not
    case 15: mode = QPainter::RasterOp_SourceOrDestination; return true;        // merge pen
    default: mode = QPainter::CompositionMode_SourceOver; return true;          // copy pen
    }
}

QColor PenColor(const forms::DrawCommand& c) {
    if (c.drawMode == forms::vbBlackness) return Qt::black;
    if (c.drawMode == 16) return Qt::white;  // whiteness
    return ToQColor(c.color);
}

void Replay(QPainter& p, const forms::DrawCommand& c, const QColor& back) {
    const double k = kTwipsPerPixel;
    if (c.kind == forms::DrawCommand::Kind::Text) {
        // Text is drawn as is: the pen mode applies to lines and boxes.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setFont(ToQFont(c.font));
        const QRectF area(c.x1 / k, c.y1 / k, 1e5, 1e5);
        const QRectF used = p.boundingRect(area, Qt::AlignLeft | Qt::AlignTop, Q(c.text));
        if (!c.fontTransparent) p.fillRect(used, back);
        p.setPen(ToQColor(c.color));
        p.drawText(area, Qt::AlignLeft | Qt::AlignTop, Q(c.text));
        return;
    }
    QPainter::CompositionMode mode;
    if (!CompositionFor(c.drawMode, mode)) return;
    p.setCompositionMode(mode);
    const QColor pen = PenColor(c);
    const QPointF a(c.x1 / k, c.y1 / k), b(c.x2 / k, c.y2 / k);
    if (c.kind == forms::DrawCommand::Kind::Line) {
        p.setPen(QPen(pen, std::max(1, c.drawWidth)));
        p.drawLine(a, b);
        return;
    }
    const QRectF box = QRectF(a, b).normalized();
    if (c.filled) {
        p.fillRect(box, pen);
        return;
    }
    if (c.fillStyle == forms::vbFSSolid) p.fillRect(box, ToQColor(c.fillColor));
    p.setPen(QPen(pen, std::max(1, c.drawWidth)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
}

double Luminance(const QColor& c) {
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

// A filled box drawn with an inverting pen over text (a progress bar over
// its caption) leaves the text in the inverse of the box's colour, which
// can hardly be read on some colours: the text under the box is drawn
// again in black or white, whichever stands out more from the box.
void RedrawTextUnder(QPainter& p, const forms::DrawCommand& box, const std::vector<const forms::DrawCommand*>& texts,
                     const QImage& image) {
    if (!box.filled || texts.empty()) return;
    if (box.drawMode != forms::vbNotXorPen && box.drawMode != forms::vbXorPen && box.drawMode != forms::vbInvert)
        return;
    const double k = kTwipsPerPixel;
    const QRectF area = QRectF(QPointF(box.x1 / k, box.y1 / k), QPointF(box.x2 / k, box.y2 / k)).normalized();
    const QRect inside = area.toAlignedRect().intersected(image.rect());
    if (inside.isEmpty()) return;
    const double lum = Luminance(image.pixelColor(inside.topLeft()));
    const QColor ink = (lum + 0.05) / 0.05 >= 1.05 / (lum + 0.05) ? QColor(Qt::black) : QColor(Qt::white);
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setClipRect(area);
    for (const forms::DrawCommand* t : texts) {
        p.setFont(ToQFont(t->font));
        p.setPen(ink);
        p.drawText(QRectF(t->x1 / k, t->y1 / k, 1e5, 1e5), Qt::AlignLeft | Qt::AlignTop, Q(t->text));
    }
    p.restore();
}

class Surface : public QWidget {
public:
    Surface(QWidget* parent, forms::PictureBox& box) : QWidget(parent), box_(&box) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // The control is going away; the widget waits to be deleted.
    void Detach() { box_ = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!box_) return;
        QImage image(size(), QImage::Format_RGB32);
        const QColor back = ToQColor(box_->BackColor());
        image.fill(back);
        {
            QPainter p(&image);
            const QPixmap picture = ToPixmap(box_->Picture());
            if (!picture.isNull()) p.drawPixmap(0, 0, picture);
            std::vector<const forms::DrawCommand*> texts;
            for (const auto& c : box_->Commands()) {
                Replay(p, c, back);
                if (c.kind == forms::DrawCommand::Kind::Text) texts.push_back(&c);
                else if (c.kind == forms::DrawCommand::Kind::Box) RedrawTextUnder(p, c, texts, image);
            }
        }
        QPainter(this).drawImage(0, 0, image);
    }

private:
    forms::PictureBox* box_;
};

class PictureView : public ControlView {
public:
    PictureView(QtHost::Impl& host, forms::PictureBox& c) : ControlView(host, c), box_(c) {
        auto* w = new QFrame;
        surface_ = new Surface(w, c);
        SetWidget(w);
        AddFocusFrame(w);
        Register(surface_);
        sinceRepaint_.start();
    }
    ~PictureView() override {
        if (surface_) surface_->Detach();
    }
    QWidget* ChildArea() const override { return surface_; }
    bool ClickOnRelease() const override { return true; }

protected:
    void SyncOwn() override {
        auto* w = static_cast<QFrame*>(widget());
        if (box_.BorderStyle()) {
            w->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            w->setLineWidth(2);  // the bordered box's drawing area is 60 twips smaller
        } else {
            w->setFrameStyle(QFrame::NoFrame);
        }
        surface_->setGeometry(w->contentsRect());
        // Drawing shows at once, as a long task draws its progress without
        // letting events run; a burst of commands repaints at most every 30 ms.
        if (surface_->isVisible() && sinceRepaint_.elapsed() >= 30) {
            surface_->repaint();
            sinceRepaint_.restart();
        } else {
            surface_->update();
        }
    }

private:
    forms::PictureBox& box_;
    QPointer<Surface> surface_;
    QElapsedTimer sinceRepaint_;
};

}  // namespace

std::unique_ptr<ControlView> MakePictureView(QtHost::Impl& host, forms::Control& c) {
    if (auto* x = dynamic_cast<forms::PictureBox*>(&c)) return std::make_unique<PictureView>(host, *x);
    return nullptr;
}

}  // namespace qthost::detail
