#pragma once
// A picture box: a container that can show a picture and be drawn on. The
// drawing is kept as a list of commands in twips inside the drawing area,
// which the drawing host replays in order with each command's pen mode
// (vbInvert, vbXorPen, vbNotXorPen ... combine with what is already drawn).

#include <string>
#include <vector>

#include "forms/Control.h"

namespace forms {

struct DrawCommand {
    enum class Kind { Text, Line, Box };
    Kind kind = Kind::Line;
    // Twips from the top-left corner of the drawing area.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Color color = vbBlack;     // pen or text colour
    int drawMode = vbCopyPen;
    int drawWidth = 1;         // pixels
    bool filled = false;       // a box filled with `color`
    Color fillColor = vbBlack; // inside of a box that is not `filled`
    int fillStyle = vbFSTransparent;
    std::string text;
    forms::Font font;
    bool fontTransparent = true;
    bool operator==(const DrawCommand&) const = default;
};

enum class LineShape { Line, Box, FilledBox };

class PictureBox : public Control {
public:
    PictureBox(Form& form, std::string name, int index = -1);
    bool CanFocus() const override { return true; }

    const forms::Picture& Picture() const { return picture_; }
    void SetPicture(forms::Picture p);
    bool AutoRedraw() const { return autoRedraw_; }
    void SetAutoRedraw(bool v);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int v);
    int Appearance() const { return appearance_; }
    void SetAppearance(int v);

    // The coordinate system of drawing: twips until a scale is set. Setting
    // ScaleWidth or ScaleHeight makes the drawing area that many units wide
    // or high (the scale mode becomes user-defined).
    int ScaleMode() const { return scaleMode_; }  // 1 twips, 0 user
    void SetScaleMode(int v);
    double ScaleLeft() const { return scaleLeft_; }
    void SetScaleLeft(double v);
    double ScaleTop() const { return scaleTop_; }
    void SetScaleTop(double v);
    double ScaleWidth() const;
    void SetScaleWidth(double v);
    double ScaleHeight() const;
    void SetScaleHeight(double v);

    double CurrentX() const { return currentX_; }
    void SetCurrentX(double v) { currentX_ = v; }
    double CurrentY() const { return currentY_; }
    void SetCurrentY(double v) { currentY_ = v; }
    int DrawMode() const { return drawMode_; }
    void SetDrawMode(int v);
    int DrawWidth() const { return drawWidth_; }
    void SetDrawWidth(int v);
    Color FillColor() const { return fillColor_; }
    void SetFillColor(Color c) { fillColor_ = c; }
    int FillStyle() const { return fillStyle_; }
    void SetFillStyle(int v) { fillStyle_ = v; }
    bool FontTransparent() const { return fontTransparent_; }
    void SetFontTransparent(bool v) { fontTransparent_ = v; }

    // Width and height of a text in the box's font, in its scale units,
    // measured by the host.
    double TextWidth(const std::string& text) const;
    double TextHeight(const std::string& text) const;

    // Clears the drawing; CurrentX and CurrentY go back to the origin.
    void Cls();
    // Draws the text at CurrentX, CurrentY in the fore colour. With newLine
    // the position goes to the start of the next line, else after the text.
    void Print(const std::string& text, bool newLine = true);
    // A line, an outlined box or a filled box from (x1, y1) to (x2, y2) in
    // `color` (-1: the fore colour); CurrentX/Y end at (x2, y2).
    void Line(double x1, double y1, double x2, double y2, Color color = -1,
              LineShape shape = LineShape::Line);

    const std::vector<DrawCommand>& Commands() const { return commands_; }

protected:
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    double InnerWidth() const;
    double InnerHeight() const;
    double ToTwipsX(double x) const;
    double ToTwipsY(double y) const;
    double ToUnitsW(double twips) const;
    double ToUnitsH(double twips) const;
    void Drew();
    forms::Picture picture_;
    bool autoRedraw_ = false;
    int borderStyle_ = 1;
    int appearance_ = 1;
    int scaleMode_ = 1;
    double scaleLeft_ = 0, scaleTop_ = 0;
    double scaleWidth_ = 0, scaleHeight_ = 0;  // user scale; 0: not set
    double currentX_ = 0, currentY_ = 0;
    int drawMode_ = vbCopyPen;
    int drawWidth_ = 1;
    Color fillColor_ = vbBlack;
    int fillStyle_ = vbFSTransparent;
    bool fontTransparent_ = true;
    std::vector<DrawCommand> commands_;
};

}  // namespace forms
