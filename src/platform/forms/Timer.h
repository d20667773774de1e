#pragma once

#include <string>

#include "forms/Control.h"

namespace forms {

// The host fires the timer every Interval milliseconds while it is enabled,
// its interval is above 0 and its window is loaded.
class Timer : public Control {
public:
    Timer(Form& form, std::string name, int index = -1);
    ~Timer() override;
    int Interval() const { return interval_; }
    void SetInterval(int ms);
    // Enabled is Control's; a change re-registers the timer with the host.
    bool Running() const;
    std::function<void()> OnTimer;
    // Called by the host when the interval has elapsed.
    void Fire();

protected:
    void Changed() override;
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    friend class Form;
    void Sync();
    int interval_ = 0;
    bool registered_ = false;
};

}  // namespace forms
