// Views of the simple controls: labels, text boxes, buttons, check and
// option boxes, frames, images and progress bars.

#include <QCheckBox>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "forms/Controls.h"
#include "qt/detail/Convert.h"
#include "qt/detail/TextPositions.h"
#include "qt/detail/Views.h"

namespace qthost::detail {

namespace {

Qt::Alignment HorizontalAlignment(int vbAlignment) {
    if (vbAlignment == forms::vbRightJustify) return Qt::AlignRight;
    if (vbAlignment == forms::vbCenter) return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// The whole control takes the click, not only the box and its caption.
class WholeCheckBox : public QCheckBox {
protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class WholeRadioButton : public QRadioButton {
protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// A password mask of the control's choice.
class MaskStyle : public QProxyStyle {
public:
    explicit MaskStyle(char32_t mask) : mask_(mask) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return static_cast<int>(mask_);
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }

private:
    char32_t mask_;
};

class LabelView : public ControlView {
public:
    LabelView(QtHost::Impl& host, forms::Label& c) : ControlView(host, c), label_(c) {
        auto* w = new QLabel;
        w->setTextFormat(Qt::PlainText);
        // A label wraps its caption at word boundaries within its width.
        w->setWordWrap(true);
        SetWidget(w);
    }
    bool ClickOnRelease() const override { return true; }

protected:
    void SyncOwn() override {
        auto* w = static_cast<QLabel*>(widget());
        const QString text = StripMnemonic(label_.Caption());
        w->setText(text);
        // An opaque label one line high is a header bar: its caption stands in
        // the middle of the bar. Other labels start at the top.
        const bool bar = label_.BackStyle() != 0 && !text.contains(QLatin1Char('\n')) &&
                         w->height() < 2 * QFontMetrics(w->font()).height() &&
                         QFontMetrics(w->font()).horizontalAdvance(text) <= w->width();
        w->setAlignment(HorizontalAlignment(label_.Alignment()) | (bar ? Qt::AlignVCenter : Qt::AlignTop));
        w->setFrameStyle(label_.BorderStyle() ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    }
    bool FillsBackground() const override { return label_.BackStyle() != 0; }

private:
    forms::Label& label_;
};

// A flat text box: no 3-D frame, a one-pixel line round it instead. A box
// without any edge gets that line while it has the focus, since a locked
// one shows no caret.
class FlatLineEdit : public QLineEdit {
public:
    void SetFlatEdge(bool on) {
        if (flat_ == on) return;
        flat_ = on;
        setTextMargins(on ? QMargins(2, 1, 2, 1) : QMargins());
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QLineEdit::paintEvent(e);
        if (!flat_ && (hasFrame() || !hasFocus())) return;
        QPainter p(this);
        p.setPen(QPen(palette().color(hasFocus() ? QPalette::Highlight : QPalette::Dark), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    bool flat_ = false;
};

// A multi-line box shows whole lines only, as the desktop's boxes do: the
// room below the last whole line stays empty instead of showing the top of
// the next one.
class WholeLinesEdit : public QPlainTextEdit {
public:
    WholeLinesEdit() {
        // The sideways bar comes and goes with the longest line.
        QObject::connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { FitLines(); });
    }
    void FitLines() {
        // The height the text's layout gives a line, as it draws them.
        int spacing = fontMetrics().height();
        if (const QTextLayout* layout = document()->firstBlock().layout(); layout && layout->lineCount() > 0)
            spacing = static_cast<int>(std::ceil(layout->lineAt(0).height()));
        const QScrollBar* bar = horizontalScrollBar();
        const bool barShown = horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
                              (horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded && bar->maximum() > bar->minimum());
        const int barHeight = barShown ? bar->sizeHint().height() : 0;
        const int inside = height() - 2 * frameWidth() - barHeight;
        const int margin = static_cast<int>(document()->documentMargin());
        int spare = 0;
        if (spacing > 0 && inside - margin >= spacing) spare = (inside - margin) % spacing;
        if (viewportMargins().bottom() != spare) setViewportMargins(0, 0, 0, spare);
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QPlainTextEdit::resizeEvent(e);
        FitLines();
    }
};

class TextBoxView : public ControlView {
public:
    TextBoxView(QtHost::Impl& host, forms::TextBox& c) : ControlView(host, c), box_(c) {}
    QWidget* FocusWidget() const override { return widget(); }

    bool NativeKey(int keyCode, int shift) const override {
        switch (keyCode) {
        case forms::vbKeyLeft: case forms::vbKeyRight: case forms::vbKeyHome: case forms::vbKeyEnd:
            return true;
        case forms::vbKeyUp: case forms::vbKeyDown: case forms::vbKeyPageUp: case forms::vbKeyPageDown:
            return multi_ != nullptr;
        case forms::vbKeyInsert:  // Ctrl+Insert copies, Shift+Insert pastes
            return shift != 0;
        case forms::vbKeyDelete:  // Shift+Delete cuts
            return shift == forms::vbShiftMask;
        case 'A': case 'C': case 'V': case 'X': case 'Y': case 'Z':
            return shift == forms::vbCtrlMask || shift == (forms::vbCtrlMask | forms::vbShiftMask);
        default:
            return false;
        }
    }

protected:
    void Prepare() override {
        const bool wantMulti = box_.MultiLine();
        if (widget() && wantMulti == (multi_ != nullptr)) return;
        line_ = nullptr;
        multi_ = nullptr;
        mask_ = 0;
        if (wantMulti) {
            multi_ = new WholeLinesEdit;
            multi_->setTabChangesFocus(true);
            SetWidget(multi_);
            QObject::connect(multi_, &QPlainTextEdit::textChanged, multi_, [this] {
                if (!syncing() && multi_) Edited(multi_->toPlainText());
            });
            QObject::connect(multi_, &QPlainTextEdit::cursorPositionChanged, multi_, [this] { Selected(); });
            QObject::connect(multi_, &QPlainTextEdit::selectionChanged, multi_, [this] { Selected(); });
        } else {
            line_ = new FlatLineEdit;
            SetWidget(line_);
            QObject::connect(line_, &QLineEdit::textEdited, line_, [this](const QString& t) { Edited(t); });
            QObject::connect(line_, &QLineEdit::cursorPositionChanged, line_, [this] { Selected(); });
            QObject::connect(line_, &QLineEdit::selectionChanged, line_, [this] { Selected(); });
        }
    }

    void SyncOwn() override {
        const QString model = Q(box_.Text());
        const bool collapse = multi_ != nullptr;
        const int start = ToWidgetPos(model, box_.SelStart(), collapse);
        const int end = ToWidgetPos(model, box_.SelStart() + box_.SelLength(), collapse);
        if (line_) {
            if (line_->text() != model) line_->setText(model);
            line_->setReadOnly(box_.Locked());
            line_->setAlignment(HorizontalAlignment(box_.Alignment()) | Qt::AlignVCenter);
            const bool edge = box_.BorderStyle() != 0;
            line_->setFrame(edge && box_.Appearance() != 0);
            line_->SetFlatEdge(edge && box_.Appearance() == 0);
            const auto mask = Q(box_.PasswordChar()).toUcs4();
            if (mask.isEmpty()) {
                line_->setEchoMode(QLineEdit::Normal);
            } else {
                if (mask_ != mask[0]) {
                    mask_ = mask[0];
                    auto* style = new MaskStyle(mask_);
                    style->setParent(line_);
                    line_->setStyle(style);
                }
                line_->setEchoMode(QLineEdit::Password);
            }
            if (keepSelection_) return;
            const int curStart = line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
            const int curEnd = line_->hasSelectedText() ? curStart + static_cast<int>(line_->selectedText().size()) : curStart;
            if (curStart == start && curEnd == end) return;
            // A selection the program sets keeps its start in view (the caret
            // goes to the start), so a selected cue text shows from its
            // beginning.
            if (end > start) line_->setSelection(end, start - end);
            else line_->setCursorPosition(start);
        } else if (multi_) {
            const QString display = ToDisplayText(model);
            if (multi_->toPlainText() != display) multi_->setPlainText(display);
            multi_->setReadOnly(box_.Locked());
            if (box_.BorderStyle() == 0) multi_->setFrameStyle(QFrame::NoFrame);
            else if (box_.Appearance() == 0) multi_->setFrameStyle(QFrame::Box | QFrame::Plain);
            else multi_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
            multi_->setLineWidth(1);
            const int bars = box_.ScrollBars();
            multi_->setLineWrapMode((bars & 1) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
            multi_->setHorizontalScrollBarPolicy((bars & 1) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            multi_->setVerticalScrollBarPolicy((bars & 2) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            QTextOption opt = multi_->document()->defaultTextOption();
            opt.setAlignment(HorizontalAlignment(box_.Alignment()));
            multi_->document()->setDefaultTextOption(opt);
            multi_->FitLines();
            if (keepSelection_) return;
            QTextCursor cur = multi_->textCursor();
            if (cur.selectionStart() == start && cur.selectionEnd() == end) return;
            cur.setPosition(start);
            cur.setPosition(end, QTextCursor::KeepAnchor);
            multi_->setTextCursor(cur);
        }
    }

    void ApplyColors(QPalette& pal, const QColor& back, const QColor& fore) const override {
        pal.setColor(QPalette::Base, back);
        pal.setColor(QPalette::Text, fore);
    }

private:
    // The widget's selection, in the control's character positions.
    std::pair<int, int> WidgetSelection(const QString& model) const {
        const bool collapse = multi_ != nullptr;
        int a = 0, b = 0;
        if (line_) {
            a = line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
            b = line_->hasSelectedText() ? a + static_cast<int>(line_->selectedText().size()) : a;
        } else if (multi_) {
            a = multi_->textCursor().selectionStart();
            b = multi_->textCursor().selectionEnd();
        }
        const int s = ToModelPos(model, a, collapse);
        return {s, ToModelPos(model, b, collapse) - s};
    }

    // The operator moved the caret or the selection.
    void Selected() {
        if (syncing()) return;
        // Plain variables, not a structured binding: Clang 14 lets no lambda
        // capture one.
        const std::pair<int, int> selection = WidgetSelection(Q(box_.Text()));
        const int start = selection.first;
        const int length = selection.second;
        if (start == box_.SelStart() && length == box_.SelLength()) return;
        keepSelection_ = true;
        QtHost::Impl::Quiet([&] {
            box_.SetSelStart(start);
            box_.SetSelLength(length);
        });
        keepSelection_ = false;
    }

    // The widget changed its text itself (paste, cut, undo, input method).
    void Edited(const QString& shown) {
        if (syncing()) return;
        const QString oldModel = Q(box_.Text());
        QString updated = multi_ ? FromDisplayText(shown) : shown;
        if (updated == oldModel) return;
        updated = LimitInsertion(oldModel, updated, box_.SelStart(), box_.SelLength(), box_.MaxLength());
        const int caret = WidgetSelection(updated).first;
        FromWidget([this, updated, caret] {
            const std::string text = S(updated);
            box_.SetText(text);
            if (box_.Text() == text) box_.SetSelStart(caret);
        });
    }

    forms::TextBox& box_;
    FlatLineEdit* line_ = nullptr;
    WholeLinesEdit* multi_ = nullptr;
    char32_t mask_ = 0;
    bool keepSelection_ = false;
};

// A dotted rectangle inside a control's edge: the focus mark of the
// controls whose style draws none of its own (a default button looks the
// same with the focus as without it).
void DrawFocusMark(QWidget& w, QPainter& p, int inset) {
    p.setPen(QPen(w.palette().color(QPalette::ButtonText), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(w.rect().adjusted(inset, inset, -inset - 1, -inset - 1));
}

// A flat button keeps a one-pixel edge, darker while the pointer is over
// it, in the highlight colour while it has the focus or is down: without
// it nothing would say that it can be clicked. Every button that has the
// focus shows the focus mark.
class EdgedPushButton : public QPushButton {
public:
    EdgedPushButton() { setAttribute(Qt::WA_Hover, true); }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPushButton::paintEvent(e);
        QPainter p(this);
        if (isFlat()) {
            QColor edge = palette().color(underMouse() ? QPalette::Shadow : QPalette::Dark);
            if (isEnabled() && (hasFocus() || isDown())) edge = palette().color(QPalette::Highlight);
            p.setPen(QPen(edge, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        if (hasFocus()) DrawFocusMark(*this, p, 3);
    }
    bool event(QEvent* e) override {
        if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave) update();
        return QPushButton::event(e);
    }
};

class ButtonView : public ControlView {
public:
    ButtonView(QtHost::Impl& host, forms::CommandButton& c) : ControlView(host, c), button_(c) {
        auto* w = new EdgedPushButton;
        w->setAutoDefault(false);
        SetWidget(w);
        QObject::connect(w, &QPushButton::clicked, w, [this] { FromWidget([this] { button_.Click(); }); });
    }

protected:
    void SyncOwn() override {
        auto* w = static_cast<QPushButton*>(widget());
        w->setText(Q(button_.Caption()));
        w->setDefault(button_.Default());
        w->setFlat(button_.Style() == 1 && button_.Appearance() == 0);
        w->setIcon(button_.Style() == 1 ? QIcon(ToPixmap(button_.Picture())) : QIcon());
    }
    void ApplyColors(QPalette& pal, const QColor& back, const QColor& fore) const override {
        // A standard button keeps the desktop's face; a graphical one takes its colour.
        if (button_.Style() == 1) pal.setColor(QPalette::Button, back);
        pal.setColor(QPalette::ButtonText, fore);
    }

private:
    forms::CommandButton& button_;
};

class CheckView : public ControlView {
public:
    CheckView(QtHost::Impl& host, forms::CheckBox& c) : ControlView(host, c), check_(c) {
        auto* w = new WholeCheckBox;
        w->setTristate(true);
        SetWidget(w);
        QObject::connect(w, &QCheckBox::clicked, w, [this] { FromWidget([this] { check_.Click(); }); });
    }

protected:
    void SyncOwn() override {
        auto* w = static_cast<QCheckBox*>(widget());
        w->setText(Q(check_.Caption()));
        const int v = check_.Value();
        w->setCheckState(v == forms::vbChecked ? Qt::Checked : v == forms::vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
        w->setLayoutDirection(check_.Alignment() == forms::vbRightJustify ? Qt::RightToLeft : Qt::LeftToRight);
    }
    bool FillsBackground() const override { return true; }

private:
    forms::CheckBox& check_;
};

class OptionView : public ControlView {
public:
    OptionView(QtHost::Impl& host, forms::OptionButton& c) : ControlView(host, c), option_(c) {
        auto* w = new WholeRadioButton;
        // The forms group the options by container and clear the others.
        w->setAutoExclusive(false);
        SetWidget(w);
        QObject::connect(w, &QRadioButton::clicked, w, [this] { FromWidget([this] { option_.Click(); }); });
    }

protected:
    void SyncOwn() override {
        auto* w = static_cast<QRadioButton*>(widget());
        w->setText(Q(option_.Caption()));
        w->setChecked(option_.Value());
    }
    bool FillsBackground() const override { return true; }

private:
    forms::OptionButton& option_;
};

// A frame as the desktop draws it: an etched edge whose top line runs
// through the middle of the caption, from the frame's top; the controls it
// holds are placed from its top-left corner, so they sit where they were
// laid out relative to that line.
class FrameWidget : public QWidget {
public:
    void Set(const QString& caption, bool edge) {
        caption_ = caption;
        edge_ = edge;
        update();
    }
    const QString& caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QFontMetrics fm(font());
        const int top = caption_.isEmpty() ? 0 : fm.height() / 2;
        if (edge_) {
            const QRect box = rect().adjusted(0, top, -2, -2);
            p.setPen(palette().color(QPalette::Light));
            p.drawRect(box.translated(1, 1));
            p.setPen(palette().color(QPalette::Dark));
            p.drawRect(box);
        }
        if (caption_.isEmpty()) return;
        const int width = std::min(fm.horizontalAdvance(caption_) + 4, std::max(0, this->width() - 8));
        const QRect text(6, 0, width, fm.height());
        p.fillRect(text, palette().color(QPalette::Window));
        p.setPen(palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::WindowText));
        p.drawText(text.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption_);
    }

private:
    QString caption_;
    bool edge_ = true;
};

class FrameView : public ControlView {
public:
    FrameView(QtHost::Impl& host, forms::Frame& c) : ControlView(host, c), frame_(c) { SetWidget(new FrameWidget); }
    bool ClickOnRelease() const override { return true; }

protected:
    void SyncOwn() override {
        static_cast<FrameWidget*>(widget())->Set(StripMnemonic(frame_.Caption()), frame_.BorderStyle() != 0);
    }
    bool FillsBackground() const override { return true; }

private:
    forms::Frame& frame_;
};

class ImageView : public ControlView {
public:
    ImageView(QtHost::Impl& host, forms::Image& c) : ControlView(host, c), image_(c) {
        auto* w = new QLabel;
        w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        SetWidget(w);
    }
    bool ClickOnRelease() const override { return true; }

protected:
    void SyncOwn() override {
        auto* w = static_cast<QLabel*>(widget());
        if (IsStockPicture(image_.Picture())) {
            // A desktop picture keeps its own proportions: drawn whole and
            // centred in the image's place, never stretched.
            const int side = std::min({w->width(), w->height(), 48});
            w->setScaledContents(false);
            w->setAlignment(Qt::AlignCenter);
            w->setPixmap(ToStockPixmap(image_.Picture(), side));
        } else {
            w->setScaledContents(image_.Stretch());
            w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            w->setPixmap(ToPixmap(image_.Picture()));
        }
        w->setFrameStyle(image_.BorderStyle() ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    }

private:
    forms::Image& image_;
};

class ProgressView : public ControlView {
public:
    ProgressView(QtHost::Impl& host, forms::ProgressBar& c) : ControlView(host, c), bar_(c) {
        auto* w = new QProgressBar;
        w->setRange(0, kSteps);
        w->setTextVisible(false);
        SetWidget(w);
    }

protected:
    void SyncOwn() override {
        const double span = bar_.Max() - bar_.Min();
        const double share = span > 0 ? (bar_.Value() - bar_.Min()) / span : 0;
        static_cast<QProgressBar*>(widget())->setValue(static_cast<int>(std::clamp(share, 0.0, 1.0) * kSteps + 0.5));
    }

private:
    static constexpr int kSteps = 1000;
    forms::ProgressBar& bar_;
};

// A line drawn on its container: a widget over the line's bounding box that
// lets clicks through to what lies below.
class LineWidget : public QWidget {
public:
    void Set(QLineF line, QColor color, int width) {
        line_ = line;
        color_ = color;
        width_ = width;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(color_, width_, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(line_);
    }

private:
    QLineF line_;
    QColor color_;
    int width_ = 1;
};

class LineView : public ControlView {
public:
    LineView(QtHost::Impl& host, forms::Line& c) : ControlView(host, c), line_(c) {
        auto* w = new LineWidget;
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        SetWidget(w);
    }

protected:
    QRect Geometry() const override {
        const int pad = line_.BorderWidth();
        return QRect(QPoint(Px(std::min(line_.X1(), line_.X2())) - pad, Px(std::min(line_.Y1(), line_.Y2())) - pad),
                     QPoint(Px(std::max(line_.X1(), line_.X2())) + pad, Px(std::max(line_.Y1(), line_.Y2())) + pad));
    }
    void SyncOwn() override {
        const QPoint origin = Geometry().topLeft();
        const QLineF line(QPointF(Px(line_.X1()), Px(line_.Y1())) - origin, QPointF(Px(line_.X2()), Px(line_.Y2())) - origin);
        static_cast<LineWidget*>(widget())->Set(line.translated(0.5, 0.5), ToQColor(line_.BorderColor()),
                                                line_.BorderWidth());
    }

private:
    forms::Line& line_;
};

// A scroll bar that shows when it has the focus (its arrow keys move it).
class FocusScrollBar : public QScrollBar {
public:
    FocusScrollBar() : QScrollBar(Qt::Horizontal) {}

protected:
    void paintEvent(QPaintEvent* e) override {
        QScrollBar::paintEvent(e);
        if (!hasFocus()) return;
        QPainter p(this);
        DrawFocusMark(*this, p, 1);
    }
};

class ScrollView : public ControlView {
public:
    ScrollView(QtHost::Impl& host, forms::HScrollBar& c) : ControlView(host, c), bar_(c) {
        auto* w = new FocusScrollBar;
        SetWidget(w);
        QObject::connect(w, &QScrollBar::valueChanged, w, [this](int value) {
            if (syncing()) return;
            FromWidget([this, value] { bar_.SetValue(value); });
        });
    }
    bool NativeKey(int keyCode, int) const override {
        return keyCode >= forms::vbKeyPageUp && keyCode <= forms::vbKeyDown;
    }

protected:
    void SyncOwn() override {
        auto* w = static_cast<QScrollBar*>(widget());
        // Min may be above Max: the bar then runs from right to left.
        w->setInvertedAppearance(bar_.Min() > bar_.Max());
        w->setRange(std::min(bar_.Min(), bar_.Max()), std::max(bar_.Min(), bar_.Max()));
        w->setSingleStep(std::max(1, bar_.SmallChange()));
        w->setPageStep(std::max(1, bar_.LargeChange()));
        w->setValue(bar_.Value());
    }

private:
    forms::HScrollBar& bar_;
};

}  // namespace

std::unique_ptr<ControlView> MakeBasicView(QtHost::Impl& host, forms::Control& c) {
    if (auto* x = dynamic_cast<forms::Label*>(&c)) return std::make_unique<LabelView>(host, *x);
    if (auto* x = dynamic_cast<forms::TextBox*>(&c)) return std::make_unique<TextBoxView>(host, *x);
    if (auto* x = dynamic_cast<forms::CommandButton*>(&c)) return std::make_unique<ButtonView>(host, *x);
    if (auto* x = dynamic_cast<forms::CheckBox*>(&c)) return std::make_unique<CheckView>(host, *x);
    if (auto* x = dynamic_cast<forms::OptionButton*>(&c)) return std::make_unique<OptionView>(host, *x);
    if (auto* x = dynamic_cast<forms::Frame*>(&c)) return std::make_unique<FrameView>(host, *x);
    if (auto* x = dynamic_cast<forms::Image*>(&c)) return std::make_unique<ImageView>(host, *x);
    if (auto* x = dynamic_cast<forms::ProgressBar*>(&c)) return std::make_unique<ProgressView>(host, *x);
    if (auto* x = dynamic_cast<forms::Line*>(&c)) return std::make_unique<LineView>(host, *x);
    if (auto* x = dynamic_cast<forms::HScrollBar*>(&c)) return std::make_unique<ScrollView>(host, *x);
    return nullptr;
}

}  // namespace qthost::detail
