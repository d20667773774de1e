#pragma once
// Real picture files for the tests, written with Qt's image classes, and a
// program folder in a temporary folder.

#include <QColor>
#include <QImage>
#include <QImageReader>

#include <filesystem>
#include <fstream>
#include <string>

#include "suite/App.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

namespace picture_test {

// A w x h picture in `format` ("PNG", "JPG", "BMP", "GIF", "ICO").
inline void WritePicture(const std::filesystem::path& path, int w, int h, const char* format = "PNG") {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(200, 30, 40));
    if (!img.save(QString::fromStdString(path.string()), format)) throw std::runtime_error("cannot write " + path.string());
}

inline QSize SizeOf(const std::filesystem::path& path) {
    QImageReader r(QString::fromStdString(path.string()));
    return r.size();
}

inline std::string FormatOf(const std::filesystem::path& path) {
    QImageReader r(QString::fromStdString(path.string()));
    r.setDecideFormatFromContent(true);
    return r.format().toStdString();
}

// The program folder pinned to a fresh temporary folder.
class ProgramFolder {
public:
    ProgramFolder() { suite::App::SetPath(dir.Path().string()); }
    ~ProgramFolder() { suite::App::Reset(); }
    testing_support::TempDir dir{"prodinfo-prog"};
};

}  // namespace picture_test
