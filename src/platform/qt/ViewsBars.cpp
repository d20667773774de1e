// Views of the tab control, the status bar and the suite's toolbar.

#include <QDate>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QTabBar>
#include <QTime>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

#include "forms/BarControls.h"
#include "qt/detail/Convert.h"
#include "qt/detail/Views.h"

namespace qthost::detail {

namespace {

// The tab strip across the top and the page frame below it; the controls
// of every page are children of the whole control, placed from its top-left
// corner, and only those of the shown page are visible.
class TabView : public ControlView {
public:
    TabView(QtHost::Impl& host, forms::SSTab& c) : ControlView(host, c), tabs_(c) {
        auto* w = new QWidget;
        body_ = new QFrame(w);
        body_->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
        body_->setAutoFillBackground(true);
        bar_ = new QTabBar(w);
        bar_->setDrawBase(false);
        bar_->setExpanding(false);
        bar_->setFocusPolicy(Qt::ClickFocus);
        SetWidget(w);
        w->setFocusProxy(bar_);
        // Qt emits currentChanged for changes made by code too, such as addTab, removeTab and
        // setCurrentIndex in SyncOwn; the syncing() test keeps those from coming back as clicks.
        // The page is -1 when the strip has no current tab.
        QObject::connect(bar_, &QTabBar::currentChanged, bar_, [this](int page) {
            if (syncing() || page < 0) return;
            FromWidget([this, page] {
                // The page is checked against the control's own count, since the strip matches it
                // only after SyncOwn has run.
                if (page < tabs_.Tabs()) tabs_.ClickTab(page);
            });
        });
    }
    QWidget* FocusWidget() const override { return bar_; }
    // The strip itself moves between tabs on the left and right arrows.
    bool NativeKey(int keyCode, int) const override {
        return keyCode == forms::vbKeyLeft || keyCode == forms::vbKeyRight;
    }

protected:
    void SyncOwn() override {
        // Tabs are added and removed at the end, so the remaining ones keep their index; new ones
        // start blank and get their caption in the loop below.
        const int n = tabs_.Tabs();
        while (bar_->count() > n) bar_->removeTab(bar_->count() - 1);
        while (bar_->count() < n) bar_->addTab(QString());
        for (int i = 0; i < n; ++i) {
            bar_->setTabText(i, Q(tabs_.TabCaption(i)));
            bar_->setTabEnabled(i, tabs_.TabEnabled(i));
            bar_->setTabVisible(i, tabs_.TabVisible(i));
        }
        // This comes after the loop because disabling or hiding the current tab can make QTabBar
        // move to another one.
        if (bar_->currentIndex() != tabs_.Tab()) bar_->setCurrentIndex(tabs_.Tab());
        QWidget* w = widget();
        const int barHeight = std::min(w->height(), bar_->sizeHint().height());
        bar_->setGeometry(0, 0, w->width(), barHeight);
        // The frame starts one pixel up, under the strip's last row, so no gap shows between them.
        // With a strip 24 high in a control 200 high it starts at 23 and is 177 high, ending
        // exactly at the bottom.
        body_->setGeometry(0, barHeight - 1, w->width(), std::max(0, w->height() - barHeight + 1));
        // The frame is a sibling of the page controls, so it must lie beneath them or it would
        // cover them.
        body_->lower();
        QPalette pal = body_->palette();
        pal.setColor(QPalette::Window, ToQColor(tabs_.BackColor()));
        body_->setPalette(pal);
    }
    // The back colour is left out here; SyncOwn gives it to the page frame alone.
    void ApplyColors(QPalette& pal, const QColor&, const QColor& fore) const override {
        pal.setColor(QPalette::WindowText, fore);
        pal.setColor(QPalette::ButtonText, fore);
    }

private:
    forms::SSTab& tabs_;
    QTabBar* bar_;
    QFrame* body_;
};

// Shows one label per panel, or a single label across the whole bar in the simple style. While a
// panel shows the time or date, a timer repeats the sync every second, which reads the clock again
// and lays the panels out anew.
class StatusView : public ControlView {
public:
    StatusView(QtHost::Impl& host, forms::StatusBar& c) : ControlView(host, c), bar_(c) {
        auto* w = new QFrame;
        SetWidget(w);
        clock_ = new QTimer(w);
        clock_->setInterval(1000);
        QObject::connect(clock_, &QTimer::timeout, w, [this] { Sync(); });
    }
    bool ClickOnRelease() const override { return true; }

protected:
    void SyncOwn() override {
        QWidget* w = widget();
        auto& panels = bar_.Panels();
        const bool simple = bar_.Style() == 1;
        const int n = simple ? 1 : panels.Count();
        while (static_cast<int>(labels_.size()) > n) {
            delete labels_.back();
            labels_.pop_back();
        }
        while (static_cast<int>(labels_.size()) < n) {
            auto* l = new QLabel(w);
            l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            l->setTextFormat(Qt::PlainText);
            l->setIndent(3);
            labels_.push_back(l);
        }
        const int height = w->height();
        if (simple) {
            // The first label may have served a panel before, so its tool tip and alignment are
            // reset as well.
            labels_[0]->setText(Q(bar_.SimpleText()));
            labels_[0]->setToolTip(QString());
            labels_[0]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            labels_[0]->setGeometry(0, 0, w->width(), height);
            labels_[0]->show();
            clock_->stop();
            return;
        }
        // Fixed and fitted panels take their width; springs share what is left.
        const QFontMetrics fm(w->font());
        std::vector<int> widths(n);
        int used = 0, springs = 0;
        bool timed = false;
        for (int i = 0; i < n; ++i) {
            // Panels count from 1, labels and widths from 0.
            forms::Panel& p = panels.Item(i + 1);
            const QString text = PanelText(p);
            timed = timed || p.Style() == 5 || p.Style() == 6;
            labels_[i]->setText(text);
            labels_[i]->setToolTip(Q(p.ToolTipText()));
            const Qt::Alignment h = p.Alignment() == 1 ? Qt::AlignHCenter : p.Alignment() == 2 ? Qt::AlignRight : Qt::AlignLeft;
            labels_[i]->setAlignment(h | Qt::AlignVCenter);
            int width = Px(p.Width());
            // Twelve pixels are added around the text: 50 pixels of text ask for 62. An empty text
            // asks for nothing, which leaves a fitted panel at its minimum width.
            const int fits = text.isEmpty() ? 0 : fm.horizontalAdvance(text) + 12;
            if (p.AutoSize() == forms::sbrContents) width = fits;
            // A panel never cuts its text: one too narrow for it grows to fit
            // and pushes the panels after it to the right.
            width = std::max({width, Px(p.MinWidth()), fits});
            if (p.AutoSize() == forms::sbrSpring) ++springs;
            widths[i] = width;
            used += width;
        }
        // When the panels already overfill the bar nothing is left to share, and the springs keep
        // the width found above.
        int spare = std::max(0, w->width() - used);
        for (int i = 0; i < n && springs > 0; ++i)
            if (panels.Item(i + 1).AutoSize() == forms::sbrSpring) {
                // Dividing by the springs still to come hands out every pixel: 100 over three
                // springs gives 33, 33 and 34. The count reaching zero ends the loop before it
                // could divide by zero.
                const int share = spare / springs--;
                widths[i] += share;
                spare -= share;
            }
        int x = 0;
        for (int i = 0; i < n; ++i) {
            labels_[i]->setGeometry(x, 0, widths[i], height);
            labels_[i]->show();
            x += widths[i];
        }
        // Starting a running QTimer begins its interval again, so frequent syncs would keep
        // putting off the tick.
        if (timed && !clock_->isActive()) clock_->start();
        if (!timed) clock_->stop();
    }
    bool FillsBackground() const override { return true; }

private:
    // Styles 5 and 6 ignore the panel's own text. SyncOwn tests the same two numbers to decide
    // whether the timer runs, so both places must change together.
    static QString PanelText(const forms::Panel& p) {
        if (p.Style() == 5) return QTime::currentTime().toString(QStringLiteral("HH:mm"));
        if (p.Style() == 6) return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        return Q(p.Text());
    }

    forms::StatusBar& bar_;
    // The bar's frame is the Qt parent of these labels; one deleted by hand must leave this list
    // too.
    std::vector<QLabel*> labels_;
    QTimer* clock_;
};

// A row of buttons, one per key; a button switched off is not shown.
class ToolbarView : public ControlView {
public:
    ToolbarView(QtHost::Impl& host, forms::Toolbar& c) : ControlView(host, c), bar_(c) {
        auto* w = new QFrame;
        w->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
        SetWidget(w);
    }

protected:
    void SyncOwn() override {
        QWidget* w = widget();
        const auto& buttons = bar_.Buttons();
        // Buttons are rebuilt when their number changes; otherwise the loop below refreshes them
        // in place, by position.
        if (buttons_.size() != buttons.size()) {
            for (auto* b : buttons_) delete b;
            buttons_.clear();
            for (const auto& def : buttons) {
                auto* b = new QToolButton(w);
                // A click leaves the keyboard focus where it was.
                b->setFocusPolicy(Qt::NoFocus);
                b->setToolButtonStyle(Qt::ToolButtonTextOnly);
                b->setObjectName(Q(def.Key));
                // The handler keeps its own copy of the key, so it does not depend on the
                // control's list staying in place.
                const std::string key = def.Key;
                QObject::connect(b, &QToolButton::clicked, b, [this, key] { FromWidget([this, key] { bar_.PulsarBoton(key); }); });
                buttons_.push_back(b);
            }
        }
        bool flat = false;
        // An empty StyleBar means not flat and is not converted.
        QtHost::Impl::Quiet([&] { flat = !bar_.StyleBar().isEmpty() && bar_.StyleBar().toBool(); });
        const int margin = 2;
        const int height = std::max(0, w->height() - 2 * margin);
        int x = margin;
        for (size_t i = 0; i < buttons.size(); ++i) {
            QToolButton* b = buttons_[i];
            b->setText(Q(buttons[i].Caption));
            b->setToolTip(Q(buttons[i].ToolTipText));
            b->setAutoRaise(flat);
            // A hidden button does not advance x, so the next one closes the gap. From x = 2, a
            // shown button 64 wide puts the next at 68.
            if (!buttons[i].Enabled) {
                b->hide();
                continue;
            }
            const int width = std::max(64, b->sizeHint().width());
            b->setGeometry(x, margin, width, height);
            b->show();
            x += width + margin;
        }
    }
    bool FillsBackground() const override { return true; }

private:
    forms::Toolbar& bar_;
    std::vector<QToolButton*> buttons_;
};

}  // namespace

// Returns null for a control of another kind. The view keeps a reference to the control, which
// must outlive it.
std::unique_ptr<ControlView> MakeBarView(QtHost::Impl& host, forms::Control& c) {
    if (auto* x = dynamic_cast<forms::SSTab*>(&c)) return std::make_unique<TabView>(host, *x);
    if (auto* x = dynamic_cast<forms::StatusBar*>(&c)) return std::make_unique<StatusView>(host, *x);
    if (auto* x = dynamic_cast<forms::Toolbar*>(&c)) return std::make_unique<ToolbarView>(host, *x);
    return nullptr;
}

}  // namespace qthost::detail
