#pragma once
// The skin control of a window (type name "SkinFramework"): it loads a skin
// and applies it to its window. A skin is a style sheet text the drawing
// host applies (Form::StyleSheet): LoadSkin reads it from the skin file, or,
// when the path names a folder, from the named file inside that folder. A
// skin that cannot be read, or that another account could change (the file
// or a folder on its way, trust::ReadTrustedFile), leaves the sheet empty (no
// skin): it styles every window. The control has no look of its own.

#include <filesystem>
#include <optional>
#include <string>

#include "forms/Control.h"
#include "forms/Form.h"
#include "trust/Trust.h"

namespace forms {

class SkinFramework : public Control {
public:
    SkinFramework(Form& form, std::string name, int index = -1)
        : Control(form, std::move(name), index, "SkinFramework", 0) {}

    void LoadSkin(const std::string& path, const std::string& iniFileName) {
        skinPath_ = path;
        iniFileName_ = iniFileName;
        std::error_code ec;
        std::filesystem::path file(path);
        if (std::filesystem::is_directory(file, ec)) file /= iniFileName;
        styleSheet_ = trust::ReadTrustedFile(file.string()).value_or(std::string());
    }
    const std::string& SkinPath() const { return skinPath_; }
    const std::string& IniFileName() const { return iniFileName_; }
    const std::string& SkinStyleSheet() const { return styleSheet_; }

    // Bit set of the skin kit's options; kept as given.
    long ApplyOptions() const { return applyOptions_; }
    void SetApplyOptions(long v) { applyOptions_ = v; }

    // Gives the window the loaded skin.
    void ApplyWindow(Form& window) { window.SetStyleSheet(styleSheet_); }

private:
    std::string skinPath_;
    std::string iniFileName_;
    std::string styleSheet_;
    long applyOptions_ = 0;
};

}  // namespace forms
