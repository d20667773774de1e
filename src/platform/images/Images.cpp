/*
 * Every picture, whether it comes from a path or from memory, ends up as a byte array that one
 * decoder turns into a QImage under a pixel limit and a memory limit. A null QImage stands for
 * failure on the way, and the public functions turn it into nullopt, false or an empty vector.
 * Bitmaps are written through a save file that replaces the target only when complete, while PNG
 * output stays in memory.
 */
#include "images/Images.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QString>

#include "runtime/Files.h"

namespace images {

namespace {

constexpr int kAllocationLimitMb = 256;

void SetLimits() {
    // The static initialiser runs once, at the first decode. Qt keeps this limit for the whole
    // process, so it also bounds image readers used elsewhere in the program.
    static const bool once = [] {
        QImageReader::setAllocationLimit(kAllocationLimitMb);
        return true;
    }();
    (void)once;
}

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Decodes with the limits; a null image with `error` set on failure.
QImage Decode(QImageReader& reader, std::string* error) {
    SetLimits();
    reader.setDecideFormatFromContent(true);
    const QSize declared = reader.size();
    // The declared size is checked before any pixels are decoded. The product is taken in long
    // long because 50000 x 50000 = 2,500,000,000 would overflow an int; 8000 x 5000 is exactly the
    // limit and passes.
    if (declared.isValid() && static_cast<long long>(declared.width()) * declared.height() > kMaxPixels) {
        if (error) *error = "La imagen es demasiado grande";
        return {};
    }
    QImage img = reader.read();
    if (img.isNull()) {
        if (error) *error = reader.errorString().toStdString();
        return {};
    }
    // A format may not tell its size beforehand, so the decoded picture is measured as well.
    if (static_cast<long long>(img.width()) * img.height() > kMaxPixels) {
        if (error) *error = "La imagen es demasiado grande";
        return {};
    }
    return img;
}

// The buffer points into `data`, so the array must live until decoding ends; the returned image
// owns its pixels.
QImage DecodeData(QByteArray data, std::string* error) {
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return Decode(reader, error);
}

// Qt opens a file without O_NONBLOCK: a FIFO would stop it for good. The
// bytes are read here, from a regular file only.
QImage DecodeFile(const std::string& path, std::string* error) {
    const std::optional<std::string> bytes = vb::ReadRegularFile(path);
    if (!bytes) {
        if (error) *error = "No se puede leer el archivo " + path;
        return {};
    }
    return DecodeData(QByteArray::fromStdString(*bytes), error);
}

QImage DecodeBytes(const std::vector<std::uint8_t>& bytes, std::string* error) {
    return DecodeData(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
                      error);
}

bool SaveBmp(const QImage& img, const std::string& target) {
    QSaveFile file(Q(target));
    if (!file.open(QIODevice::WriteOnly)) return false;
    QImageWriter writer(&file, "BMP");
    // Converting to RGB32 gives up the alpha channel. Until commit() the old target stays as it
    // was, also when writing fails.
    if (!writer.write(img.convertToFormat(QImage::Format_RGB32))) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace

std::optional<Size> PictureSize(const std::string& path, std::string* error) {
    // The picture is decoded in full, so a size is returned only when its pixels could be read
    // too.
    const QImage img = DecodeFile(path, error);
    if (img.isNull()) return std::nullopt;
    return Size{img.width(), img.height()};
}

std::optional<Size> PictureSize(const std::vector<std::uint8_t>& bytes, std::string* error) {
    const QImage img = DecodeBytes(bytes, error);
    if (img.isNull()) return std::nullopt;
    return Size{img.width(), img.height()};
}

bool WriteScaledBitmap(const std::string& source, int width, int height, const std::string& target) {
    if (width <= 0 || height <= 0) return false;
    // The source is wholly in memory before the target is opened, so both may be the same file.
    const QImage img = DecodeFile(source, nullptr);
    if (img.isNull()) return false;
    const QImage scaled = img.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return SaveBmp(scaled, target);
}

bool WriteBitmap(const std::vector<std::uint8_t>& encoded, const std::string& target) {
    const QImage img = DecodeBytes(encoded, nullptr);
    if (img.isNull()) return false;
    return SaveBmp(img, target);
}

std::vector<std::uint8_t> DrawInBox(const std::vector<std::uint8_t>& encoded, int boxWidth, int boxHeight,
                                    double left, double top, double width, double height) {
    const QImage img = DecodeBytes(encoded, nullptr);
    if (img.isNull() || boxWidth <= 0 || boxHeight <= 0) return {};
    QImage canvas(boxWidth, boxHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, hence the fill. The painter's block below ends painting
    // before the canvas is saved.
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(left, top, width, height), img);
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    canvas.save(&buffer, "PNG");
    return std::vector<std::uint8_t>(out.begin(), out.end());
}

}  // namespace images
