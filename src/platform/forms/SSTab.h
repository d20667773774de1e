#pragma once

#include <string>
#include <vector>

#include "forms/Control.h"

namespace forms {

// Tabbed container (type name "SSTab"). Tabs are numbered from 0; a control
// is placed on a page with SetContainer(tabs, page).
class SSTab : public Control {
public:
    SSTab(Form& form, std::string name, int index = -1, int tabs = 3);
    bool CanFocus() const override { return true; }
    int Tabs() const { return static_cast<int>(pages_.size()); }
    void SetTabs(int count);
    // The page shown. Setting it raises Click(previous page) when it changes;
    // a page outside 0..Tabs-1 raises 380.
    int Tab() const { return tab_; }
    void SetTab(int v);
    std::string TabCaption(int page) const;
    void SetTabCaption(int page, std::string caption);
    bool TabEnabled(int page) const;
    void SetTabEnabled(int page, bool v);
    bool TabVisible(int page) const;
    void SetTabVisible(int page, bool v);
    // Raised after the page changes, with the page shown before.
    std::function<void(int previousTab)> OnTabClick;
    // The operator picks a page (ignored for a disabled one).
    void ClickTab(int page);

protected:
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    struct Page {
        std::string caption;
        bool enabled = true;
        bool visible = true;
    };
    void CheckPage(int page) const;
    std::vector<Page> pages_;
    int tab_ = 0;
};

}  // namespace forms
