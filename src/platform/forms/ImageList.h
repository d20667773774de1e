#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Control.h"

namespace forms {

// A picture list for other controls (list view icons, animation frames).
// Images are numbered from 1 and may carry a key.
class ImageList : public Control {
public:
    struct ListImage {
        int Index = 0;
        std::string Key;
        forms::Picture Picture;
    };
    ImageList(Form& form, std::string name, int index = -1);

    // Adds at `index` (1-based; -1 the end). A key that is not unique raises
    // 35602, a numeric key 35603.
    ListImage& Add(forms::Picture picture, std::string key = {}, int index = -1);
    int Count() const { return static_cast<int>(images_.size()); }
    // By position (35600 when out of range) or by key (35601 when absent).
    const ListImage& Item(int index) const;
    const ListImage& Item(std::string_view key) const;
    bool Exists(std::string_view key) const;
    void Remove(int index);
    void Clear();
    int ImageWidth() const { return imageWidth_; }
    int ImageHeight() const { return imageHeight_; }
    void SetImageSize(int width, int height);

protected:
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    void Renumber();
    std::vector<std::unique_ptr<ListImage>> images_;
    int imageWidth_ = 0, imageHeight_ = 0;
};

}  // namespace forms
