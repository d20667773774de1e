// The drawing check of a shown window: texts that do not fit their control,
// entry fields that cannot be told from what lies behind them, and a first
// focus on a control that takes no input.

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "forms/BarControls.h"
#include "forms/Controls.h"
#include "qt/Screenshot.h"
#include "qt/detail/Convert.h"
#include "qt/detail/HostImpl.h"
#include "qt/detail/Views.h"

namespace qthost {

namespace {

using detail::Q;
using detail::S;

std::string NameOf(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (!p->objectName().isEmpty()) return S(p->objectName());
    return S(QString::fromLatin1(w->metaObject()->className()));
}

bool Shown(const QWidget* w) { return w->isVisibleTo(w->window()) && w->width() > 0 && w->height() > 0; }

// The widest line of a single-line text, in pixels.
int TextWidth(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

double Distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Whether a box stands out from its surroundings: its outermost pixels (edge
// or fill) differ from the colour just outside it.
bool StandsOut(const QWidget* box) {
    const QWidget* parent = box->parentWidget();
    if (!parent) return true;
    const QImage inner = const_cast<QWidget*>(box)->grab().toImage();
    const QColor around = parent->palette().color(parent->backgroundRole());
    if (inner.isNull()) return true;
    int differ = 0, total = 0;
    for (int x = 0; x < inner.width(); ++x)
        for (int y : {0, inner.height() - 1}) {
            ++total;
            if (Distance(inner.pixelColor(x, y), around) > 40) ++differ;
        }
    for (int y = 0; y < inner.height(); ++y)
        for (int x : {0, inner.width() - 1}) {
            ++total;
            if (Distance(inner.pixelColor(x, y), around) > 40) ++differ;
        }
    return total > 0 && differ * 2 >= total;
}

// The part of a widget its window shows, in the widget's coordinates: its
// rectangle clipped by each container up to the window.
QRect ShownPart(const QWidget* w) {
    QRect r = w->rect();
    QPoint offset(0, 0);
    for (const QWidget* p = w; p && !p->isWindow() && p->parentWidget(); p = p->parentWidget()) {
        offset += p->pos();
        r.translate(p->pos());
        r &= p->parentWidget()->rect();
    }
    return r.translated(-offset);
}

// A text that fits its control must also lie where the window shows it: a
// control running past its container's edge cuts its text there.
void CheckShown(std::vector<std::string>& out, const QWidget* w, const QString& text, const QRect& drawn,
                const char* what) {
    const QRect shown = ShownPart(w);
    if (drawn.left() < shown.left() || drawn.right() > shown.right())
        out.push_back(NameOf(w) + ": " + what + " \"" + S(text) + "\" is drawn from " + std::to_string(drawn.left()) +
                      " to " + std::to_string(drawn.right()) + " px, its window shows " +
                      std::to_string(shown.left()) + " to " + std::to_string(shown.right()));
}

void CheckText(std::vector<std::string>& out, const QWidget* w, const QString& text, int room, int height,
               const char* what) {
    if (text.trimmed().isEmpty()) return;
    const QFontMetrics fm(w->font());
    const int need = TextWidth(fm, text);
    if (need > room)
        out.push_back(NameOf(w) + ": " + what + " \"" + S(text) + "\" needs " + std::to_string(need) + " px, has " +
                      std::to_string(room));
    else if (fm.height() > height + 2)
        out.push_back(NameOf(w) + ": " + what + " \"" + S(text) + "\" is " + std::to_string(fm.height()) +
                      " px high, has " + std::to_string(height));
}

void CheckLabel(std::vector<std::string>& out, const QLabel* l) {
    const QString text = l->text();
    if (text.trimmed().isEmpty() || !l->pixmap().isNull()) return;
    QRect room = l->contentsRect().adjusted(l->indent() > 0 ? l->indent() : 0, 0, 0, 0);
    // A text that runs into its label's border reads as touching what lies beyond.
    if (l->frameWidth() > 0) room.setRight(room.right() - 2);
    const QFontMetrics fm(l->font());
    if (!l->wordWrap()) {
        CheckText(out, l, text, room.width(), room.height(), "text");
        return;
    }
    // Wrapped at word boundaries: every line must show whole.
    const QRect used = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap | int(l->alignment()), text);
    if (used.height() > room.height() + 2 || used.width() > room.width())
        out.push_back(NameOf(l) + ": text \"" + S(text) + "\" needs " + std::to_string(used.width()) + " x " +
                      std::to_string(used.height()) + " px, has " + std::to_string(room.width()) + " x " +
                      std::to_string(room.height()));
    else
        CheckShown(out, l, text, used.translated(room.topLeft()), "text");
}

void CheckButton(std::vector<std::string>& out, const QAbstractButton* b) {
    const QString text = detail::StripMnemonic(S(b->text()));
    int room = b->width();
    if (qobject_cast<const QPushButton*>(b)) {
        room -= 4;
        if (!b->icon().isNull()) room -= b->iconSize().width() + 4;
    } else if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b)) {
        const bool radio = qobject_cast<const QRadioButton*>(b) != nullptr;
        room -= b->style()->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth,
                                        nullptr, b) +
                b->style()->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing,
                                        nullptr, b);
    }
    CheckText(out, b, text, room, b->height(), "caption");
    const int need = TextWidth(QFontMetrics(b->font()), text);
    if (qobject_cast<const QPushButton*>(b) && need <= room)
        CheckShown(out, b, text,
                   QStyle::alignedRect(b->layoutDirection(), Qt::AlignCenter, QSize(need, b->height()), b->rect()),
                   "caption");
}

void CheckHeader(std::vector<std::string>& out, const QHeaderView* h) {
    if (!h->model() || h->orientation() != Qt::Horizontal) return;
    const QFontMetrics fm(h->font());
    for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i) || h->sectionSize(i) < 4) continue;
        const QString text = h->model()->headerData(i, Qt::Horizontal).toString();
        if (text.trimmed().isEmpty()) continue;
        const int need = fm.horizontalAdvance(text) + 8;
        if (need > h->sectionSize(i))
            out.push_back(NameOf(h) + ": column \"" + S(text) + "\" needs " + std::to_string(need) + " px, has " +
                          std::to_string(h->sectionSize(i)));
    }
}

void CheckTabs(std::vector<std::string>& out, const QTabBar* t) {
    const QFontMetrics fm(t->font());
    for (int i = 0; i < t->count(); ++i) {
        if (!t->isTabVisible(i)) continue;
        const QString text = t->tabText(i);
        if (fm.horizontalAdvance(text) + 4 > t->tabRect(i).width())
            out.push_back(NameOf(t) + ": tab \"" + S(text) + "\" is cut");
    }
}

// A one-line box shows its whole text: a value or hint cut at the box's
// edge reads as another word.
void CheckLineEdit(std::vector<std::string>& out, const QLineEdit* e) {
    const QString text = e->text();
    if (text.trimmed().isEmpty() || e->echoMode() != QLineEdit::Normal) return;
    const QMargins margins = e->textMargins();
    const int frame = e->hasFrame() ? 2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
    // The line edit keeps two pixels free on each side of its text.
    const int room = e->width() - frame - margins.left() - margins.right() - 4;
    const int need = QFontMetrics(e->font()).horizontalAdvance(text);
    if (need > room)
        out.push_back(NameOf(e) + ": text \"" + S(text) + "\" needs " + std::to_string(need) + " px, has " +
                      std::to_string(room));
}

// A multi-line box shows whole lines: none is cut by its foot.
void CheckLines(std::vector<std::string>& out, const QPlainTextEdit* e) {
    const int foot = e->viewport()->height();
    for (QTextBlock b = e->document()->begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        if (!layout || !b.isVisible()) continue;
        for (int i = 0; i < layout->lineCount(); ++i) {
            QTextCursor at(b);
            at.setPosition(b.position() + layout->lineAt(i).textStart());
            const QRect r = e->cursorRect(at);
            if (r.top() < foot && r.bottom() >= foot) {
                out.push_back(NameOf(e) + ": the line \"" + S(b.text()) + "\" is cut by the box's foot");
                return;
            }
        }
    }
}

// Whether a control drawn with the focus (`with`) shows a mark the eye finds
// at a glance: pixels that changed with a clear contrast, at least twice as
// many as the control's shorter side (a line along one of its edges).
bool ShowsFocus(const QImage& without, const QImage& with) {
    if (without.size() != with.size()) return true;
    const int need = 2 * std::min(with.width(), with.height());
    int marked = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (Distance(without.pixelColor(x, y), with.pixelColor(x, y)) >= 150 && ++marked >= need) return true;
    return false;
}

bool TakesInput(const forms::Control& c) {
    if (dynamic_cast<const forms::Label*>(&c) || dynamic_cast<const forms::Frame*>(&c)) return false;
    if (auto* t = dynamic_cast<const forms::TextBox*>(&c)) return !t->Locked();
    return c.CanFocus();
}

}  // namespace

std::vector<std::string> CheckFormDrawing(forms::Form& form) {
    std::vector<std::string> out;
    auto* host = dynamic_cast<QtHost*>(forms::CurrentHost());
    if (!host) return {"no Qt host"};
    host->Flush();
    QWidget* win = host->impl().WindowOf(form);
    if (!win) return {"no window"};
    for (QWidget* w : win->findChildren<QWidget*>()) {
        if (!Shown(w)) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) CheckLabel(out, l);
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (host->impl().ViewOfWidget(w)) CheckButton(out, b);
        } else if (auto* h = qobject_cast<QHeaderView*>(w)) CheckHeader(out, h);
        else if (auto* t = qobject_cast<QTabBar*>(w)) CheckTabs(out, t);
        if (auto* e = qobject_cast<QLineEdit*>(w); e && host->impl().viewOfWidget.value(w, nullptr)) CheckLineEdit(out, e);
        if (auto* e = qobject_cast<QPlainTextEdit*>(w); e && host->impl().viewOfWidget.value(w, nullptr)) CheckLines(out, e);
        if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) &&
            host->impl().viewOfWidget.value(w, nullptr) && !StandsOut(w))
            out.push_back(NameOf(w) + ": the text box cannot be told from what lies behind it");
    }
    // List and grid cells cut although their control has the room.
    for (forms::Control* c : form.Controls()) {
        if (!c->IsEffectivelyVisible()) continue;
        if (detail::ControlView* v = host->impl().ViewOf(*c))
            for (const std::string& line : v->CutCells()) out.push_back(c->Name() + ": " + line);
    }
    bool anyInput = false;
    for (forms::Control* c : form.Controls())
        if (TakesInput(*c) && c->IsEffectivelyVisible() && c->IsEffectivelyEnabled() && c->TabStop()) anyInput = true;
    const forms::Control* first = form.ActiveControl();
    if (anyInput && (!first || !TakesInput(*first)))
        out.push_back("the first focus is on " + (first ? first->Name() : std::string("nothing")) +
                      ", which takes no input");
    return out;
}

std::vector<forms::Control*> TabStops(forms::Form& form) {
    std::vector<forms::Control*> stops;
    forms::Control* start = form.ActiveControl();
    if (!start) return stops;
    stops.push_back(start);
    for (size_t guard = 0; guard < form.Controls().size(); ++guard) {
        form.PressKey(forms::vbKeyTab);
        forms::Control* now = form.ActiveControl();
        if (!now || std::find(stops.begin(), stops.end(), now) != stops.end()) break;
        stops.push_back(now);
    }
    return stops;
}

std::vector<std::string> CheckFocusMarks(forms::Form& form) {
    auto* host = dynamic_cast<QtHost*>(forms::CurrentHost());
    if (!host) return {"no Qt host"};
    const std::vector<forms::Control*> stops = TabStops(form);
    std::vector<std::string> out;
    if (stops.size() < 2) return out;
    auto picture = [&](forms::Control* c) {
        host->Flush();
        QCoreApplication::processEvents();
        // The widget that takes the focus alone: a tab control's pages hold
        // other stops, whose marks are theirs.
        detail::ControlView* v = host->impl().ViewOf(*c);
        QWidget* w = v ? v->FocusWidget() : nullptr;
        return w ? w->grab().toImage() : QImage();
    };
    // Each stop drawn while the one before it has the focus, then with the focus.
    for (size_t i = 1; i <= stops.size(); ++i) {
        forms::Control* c = stops[i % stops.size()];
        const QImage without = picture(c);
        form.PressKey(forms::vbKeyTab);
        if (form.ActiveControl() != c) {
            out.push_back(c->Name() + ": Tab did not reach it again");
            break;
        }
        const QImage with = picture(c);
        if (!without.isNull() && !ShowsFocus(without, with))
            out.push_back(c->Name() + (c->IsArrayElement() ? "(" + std::to_string(c->Index()) + ")" : std::string()) +
                          ": shows no mark when it has the focus");
    }
    return out;
}

}  // namespace qthost
