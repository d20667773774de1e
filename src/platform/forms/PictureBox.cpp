/*
 * Records text, lines and boxes as a list of draw commands, with positions converted from the
 * box's own scale to twips at the time of the call. The scale is an origin and an extent per axis
 * laid over the area inside the border. The current position is kept in scale units and moves on
 * after each Print or Line, so successive calls continue from one another. Each drawing call ends
 * in Drew, which reports the change.
 */
#include "forms/PictureBox.h"

#include "forms/Host.h"
#include "forms/detail/Util.h"

namespace forms {

namespace {
constexpr int kBorderTwips = 60;  // both edges of a bordered box together
}

PictureBox::PictureBox(Form& form, std::string name, int index)
    : Control(form, std::move(name), index, "PictureBox", kVisual | kFont | kBindable | kTabbable) {
    SetWidth(2000);
    SetHeight(1000);
    SetBackColor(vbButtonFace);
}

void PictureBox::SetPicture(forms::Picture p) { picture_ = std::move(p); Changed(); }
void PictureBox::SetAutoRedraw(bool v) { autoRedraw_ = v; }
void PictureBox::SetBorderStyle(int v) { borderStyle_ = v; Changed(); }
void PictureBox::SetAppearance(int v) { appearance_ = v; Changed(); }

// A bordered box 2000 wide has 1940 inside.
double PictureBox::InnerWidth() const { return Width() - (borderStyle_ ? kBorderTwips : 0); }
double PictureBox::InnerHeight() const { return Height() - (borderStyle_ ? kBorderTwips : 0); }

// A nonzero mode drops any custom origin and extent, so it must be set before them, not after.
// Mode 0 keeps them.
void PictureBox::SetScaleMode(int v) {
    scaleMode_ = v;
    if (v != 0) {
        scaleLeft_ = scaleTop_ = 0;
        scaleWidth_ = scaleHeight_ = 0;
    }
}

// Setting any part of the scale by hand switches the mode to 0, custom.
void PictureBox::SetScaleLeft(double v) { scaleLeft_ = v; scaleMode_ = 0; }
void PictureBox::SetScaleTop(double v) { scaleTop_ = v; scaleMode_ = 0; }

// A stored 0 means no custom extent: the inner size is used instead and follows later resizing.
double PictureBox::ScaleWidth() const { return scaleWidth_ != 0 ? scaleWidth_ : InnerWidth(); }
double PictureBox::ScaleHeight() const { return scaleHeight_ != 0 ? scaleHeight_ : InnerHeight(); }

void PictureBox::SetScaleWidth(double v) {
    // Zero is reserved for "not set" and would also be a divisor in ToTwipsX.
    if (v == 0) vb::Raise(err::InvalidPropertyValue);
    scaleWidth_ = v;
    scaleMode_ = 0;
}

void PictureBox::SetScaleHeight(double v) {
    // Negative values pass and turn the axis over: with an inner height of 1000, ScaleTop 100 and
    // ScaleHeight -100, y = 100 lands at 0 and y = 0 at 1000, the bottom.
    if (v == 0) vb::Raise(err::InvalidPropertyValue);
    scaleHeight_ = v;
    scaleMode_ = 0;
}

// Maps a position: with an inner width of 2000, ScaleLeft 10 and ScaleWidth 100, x = 60 gives 50 *
// 2000 / 100 = 1000 twips.
double PictureBox::ToTwipsX(double x) const { return (x - scaleLeft_) * InnerWidth() / ScaleWidth(); }
double PictureBox::ToTwipsY(double y) const { return (y - scaleTop_) * InnerHeight() / ScaleHeight(); }
// Converts a length, so the origin is not subtracted: 200 twips become 10 units on that same
// scale. Without inner width the value is returned as is, which avoids dividing by zero.
double PictureBox::ToUnitsW(double twips) const { return InnerWidth() > 0 ? twips * ScaleWidth() / InnerWidth() : twips; }
double PictureBox::ToUnitsH(double twips) const {
    return InnerHeight() > 0 ? twips * ScaleHeight() / InnerHeight() : twips;
}

void PictureBox::SetDrawMode(int v) {
    if (v < 1 || v > 16) vb::Raise(err::InvalidPropertyValue);
    drawMode_ = v;
}

void PictureBox::SetDrawWidth(int v) {
    if (v < 1) vb::Raise(err::InvalidPropertyValue);
    drawWidth_ = v;
}

// The measured size is turned into scale units so that Print can add it to the current position.
double PictureBox::TextWidth(const std::string& text) const { return ToUnitsW(Host().TextWidth(text, Font())); }
double PictureBox::TextHeight(const std::string& text) const { return ToUnitsH(Host().TextHeight(text, Font())); }

void PictureBox::Drew() { Changed(); }

void PictureBox::Cls() {
    commands_.clear();
    // The position returns to the scale's origin, which need not be 0. Colours, draw mode and draw
    // width stay as set.
    currentX_ = scaleLeft_;
    currentY_ = scaleTop_;
    Drew();
}

void PictureBox::Print(const std::string& text, bool newLine) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    // Converted now, so changing the scale later does not shift what is already recorded.
    c.x1 = ToTwipsX(currentX_);
    c.y1 = ToTwipsY(currentY_);
    c.color = ForeColor();
    c.drawMode = drawMode_;
    c.text = text;
    c.font = Font();
    c.fontTransparent = fontTransparent_;
    commands_.push_back(std::move(c));
    if (newLine) {
        // The next line starts at the scale's left edge. For text 200 twips high, inner height
        // 1000 and ScaleHeight 100, y grows by 20; with ScaleHeight -100 it drops by 20, which is
        // still downwards.
        currentX_ = scaleLeft_;
        currentY_ += TextHeight(text);
    } else {
        currentX_ += TextWidth(text);
    }
    Drew();
}

void PictureBox::Line(double x1, double y1, double x2, double y2, Color color, LineShape shape) {
    DrawCommand c;
    // Both box shapes share one kind; `filled` below tells them apart.
    c.kind = shape == LineShape::Line ? DrawCommand::Kind::Line : DrawCommand::Kind::Box;
    c.x1 = ToTwipsX(x1);
    c.y1 = ToTwipsY(y1);
    c.x2 = ToTwipsX(x2);
    c.y2 = ToTwipsY(y2);
    // -1 stands for "no colour given" and takes the current ForeColor.
    c.color = color == -1 ? ForeColor() : color;
    c.drawMode = drawMode_;
    c.drawWidth = drawWidth_;
    c.filled = shape == LineShape::FilledBox;
    c.fillColor = fillColor_;
    c.fillStyle = fillStyle_;
    commands_.push_back(std::move(c));
    // Stored in scale units as passed in, not the converted twips, so a following Print starts at
    // the line's end.
    currentX_ = x2;
    currentY_ = y2;
    Drew();
}

bool PictureBox::GetProp(const std::string& k, vb::Variant& out) const {
    if (k == "autoredraw") { out = autoRedraw_; return true; }
    if (k == "borderstyle") { out = static_cast<int32_t>(borderStyle_); return true; }
    if (k == "appearance") { out = static_cast<int32_t>(appearance_); return true; }
    if (k == "scalemode") { out = static_cast<int32_t>(scaleMode_); return true; }
    if (k == "scaleleft") { out = scaleLeft_; return true; }
    if (k == "scaletop") { out = scaleTop_; return true; }
    // Reports the extent in effect, so a box without a custom scale gives its inner width rather
    // than the stored 0.
    if (k == "scalewidth") { out = ScaleWidth(); return true; }
    if (k == "scaleheight") { out = ScaleHeight(); return true; }
    if (k == "currentx") { out = currentX_; return true; }
    if (k == "currenty") { out = currentY_; return true; }
    if (k == "drawmode") { out = static_cast<int32_t>(drawMode_); return true; }
    if (k == "drawwidth") { out = static_cast<int32_t>(drawWidth_); return true; }
    if (k == "fillcolor") { out = static_cast<int32_t>(fillColor_); return true; }
    if (k == "fillstyle") { out = static_cast<int32_t>(fillStyle_); return true; }
    if (k == "fonttransparent") { out = fontTransparent_; return true; }
    return Control::GetProp(k, out);
}

// Order matters when several names are applied in turn: a nonzero "scalemode" wipes scale values
// set before it, while a scale value set after it returns the mode to 0.
bool PictureBox::SetProp(const std::string& k, const vb::Variant& v) {
    if (k == "autoredraw") SetAutoRedraw(v.toBool());
    else if (k == "borderstyle") SetBorderStyle(detail::ToInt(v));
    else if (k == "appearance") SetAppearance(detail::ToInt(v));
    else if (k == "scalemode") SetScaleMode(detail::ToInt(v));
    else if (k == "scaleleft") SetScaleLeft(v.toDouble());
    else if (k == "scaletop") SetScaleTop(v.toDouble());
    else if (k == "scalewidth") SetScaleWidth(v.toDouble());
    else if (k == "scaleheight") SetScaleHeight(v.toDouble());
    else if (k == "currentx") SetCurrentX(v.toDouble());
    else if (k == "currenty") SetCurrentY(v.toDouble());
    else if (k == "drawmode") SetDrawMode(detail::ToInt(v));
    else if (k == "drawwidth") SetDrawWidth(detail::ToInt(v));
    else if (k == "fillcolor") SetFillColor(static_cast<Color>(v.toLongLong()));
    else if (k == "fillstyle") SetFillStyle(detail::ToInt(v));
    else if (k == "fonttransparent") SetFontTransparent(v.toBool());
    else return Control::SetProp(k, v);
    return true;
}

}  // namespace forms
