/*
 * Models a bar that shows either a row of panels or one simple text. The bar owns the panels; the
 * PanelList inside it holds none itself and works on the bar's vector through a back pointer. Each
 * panel points back to its bar too, so neither a panel reference nor the list may be used after
 * the bar is gone.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Control.h"

namespace forms {

// Declared ahead because Panel keeps a pointer to the bar, which is defined after it.
class StatusBar;

class Panel {
public:
    int Index() const { return index_; }
    const std::string& Key() const { return key_; }
    const std::string& Text() const { return text_; }
    void SetText(std::string v);
    double Width() const { return width_; }
    void SetWidth(double v);
    double MinWidth() const { return minWidth_; }
    void SetMinWidth(double v);
    int AutoSize() const { return autoSize_; }  // sbrNoAutoSize, sbrSpring, sbrContents
    void SetAutoSize(int v);
    int Alignment() const { return alignment_; }
    void SetAlignment(int v);
    int Style() const { return style_; }  // 0 text; 5 time, 6 date drawn by the host
    void SetStyle(int v);
    const std::string& ToolTipText() const { return toolTip_; }
    void SetToolTipText(std::string v);

private:
    friend class StatusBar;
    // Private, so that panels are made only by the bar's own code and start out with an owner.
    explicit Panel(StatusBar& owner) : owner_(&owner) {}
    StatusBar* owner_;
    int index_ = 0;
    std::string key_;
    std::string text_;
    double width_ = 1440;
    double minWidth_ = 0;
    int autoSize_ = sbrNoAutoSize;
    int alignment_ = 0;
    int style_ = 0;
    std::string toolTip_;
};

// Panels are numbered from 1 and found by key without regard to case.
class StatusBar : public Control {
public:
    StatusBar(Form& form, std::string name, int index = -1);
    ~StatusBar() override;

    class PanelList {
    public:
        // Adds at `index` (-1 the end).
        Panel& Add(std::string key = {}, std::string text = {}, int index = -1);
        int Count() const { return static_cast<int>(owner_->panels_.size()); }
        Panel& Item(int index) const;
        Panel& Item(std::string_view key) const;
        void Remove(int index);
        void Clear();

    private:
        friend class StatusBar;
        explicit PanelList(StatusBar* owner) : owner_(owner) {}
        StatusBar* owner_;
    };

    PanelList& Panels() { return panelList_; }
    // Style 1 shows SimpleText over the whole bar instead of the panels.
    int Style() const { return style_; }
    void SetStyle(int v);
    const std::string& SimpleText() const { return simpleText_; }
    void SetSimpleText(std::string v);

protected:
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    friend class Panel;
    // Each panel stores its own index, so adding or removing one in the middle leaves the later
    // indexes stale until they are rewritten.
    void Renumber();
    // Held by pointer so that a Panel& handed out stays valid when the vector grows or shifts.
    std::vector<std::unique_ptr<Panel>> panels_;
    PanelList panelList_{this};
    int style_ = 0;
    std::string simpleText_;
};

}  // namespace forms
