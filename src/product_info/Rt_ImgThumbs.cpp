/*
 * Keeps article pictures as files: a chosen picture is copied under the article's code and scaled
 * into five boxes, and the same names are rebuilt later to delete them. GenerarMiniaturas and
 * BorrarImagenYMiniaturas both build names through Base and full paths through ResolverRuta, so
 * what one writes the other finds again. DentroDeCarpeta is asked before a picture or thumbnail is
 * written or deleted. There is no shared state; the functions work on their arguments, the program
 * folder and the disk.
 */
#include "product_info/Rt_ImgThumbs.h"

#include <cmath>
#include <filesystem>

#include "forms/Host.h"
#include "images/Images.h"
#include "runtime/Strings.h"
#include "startup/Formatting.h"
#include "suite/App.h"
#include "suite/Suite.h"

namespace fs = std::filesystem;

namespace Rt_ImgThumbs {

namespace {

std::string AgregaBarra(const std::string& path) { return suite::gUtil().AgregaBarra(path); }

// Three forms count as absolute: a leading "/", a leading double backslash (a network path) and a
// colon as second character (a drive). Everything else is placed under the program folder by the
// callers.
bool EsAbsoluta(const std::string& ruta) {
    return (!ruta.empty() && ruta[0] == '/') || ruta.rfind("\\\\", 0) == 0 || (ruta.size() > 1 && ruta[1] == ':');
}

std::string ProgramFolder() { return AgregaBarra(suite::App::Path()); }

// The name of the stored picture: code, "_n" when n != 0.
std::string Base(const std::string& nombre, int n) {
    // The name is made safe before the number is added, so "A/1" with n = 2 gives "A_1_2". An
    // empty name stays empty only for n = 0, which is why BorrarImagenYMiniaturas tests
    // Base(nombre, 0).
    std::string base = NombreArchivoSeguro(vb::Trim(nombre));
    if (n != 0) base += "_" + std::to_string(n);
    return base;
}

void Borrar(const std::string& ruta, const std::string& carpeta) {
    if (!DentroDeCarpeta(ruta, carpeta)) return;
    if (ArchivoExiste(ruta)) {
        std::error_code ec;
        // The error code keeps a failed removal from throwing; the file then simply stays.
        fs::remove(ruta, ec);
    }
}

fs::path Normal(const std::string& ruta) {
    std::error_code ec;
    // weakly_canonical resolves links in the part of the path that exists and accepts a missing
    // rest, so a file about to be written can be compared as well.
    fs::path p = fs::weakly_canonical(fs::absolute(fs::path(ruta), ec), ec);
    return p.lexically_normal();
}

}  // namespace

std::string NombreArchivoSeguro(const std::string& nombre) {
    if (nombre.empty()) return {};
    std::string out;
    // The character is taken as unsigned so that bytes from 0x80 up, such as accented letters, are
    // not mistaken for controls below 0x20.
    for (unsigned char c : nombre) {
        const bool bad = c < 0x20 || c == 0x7F || std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) !=
                                                       std::string_view::npos;
        out += bad ? '_' : static_cast<char>(c);
    }
    if (out[0] == '.') out.insert(out.begin(), '_');
    return out;
}

std::string NombreImagenSeguro(const std::string& nombre) {
    std::string body = nombre, ending;
    const std::string last4 = vb::Right(nombre, 4);
    // ".jpeg" is tested before the four-character endings because its last four letters, "jpeg",
    // would match there and leave the dot in the body. Example: "foto.v2.jpg" becomes
    // "foto_v2.jpg", while "foto.v2.jpeg" becomes "foto_v2". The endings are compared in lower
    // case only, so "a.JPG" becomes "a_JPG".
    if (vb::Right(nombre, 5) == ".jpeg") {
        body = vb::Left(nombre, vb::Len(nombre) - 5);
    } else if (last4 == ".bmp" || last4 == ".jpg" || last4 == ".png" || last4 == "jpeg" || last4 == ".gif") {
        body = vb::Left(nombre, vb::Len(nombre) - 4);
        ending = last4;
    }
    return NombreArchivoSeguro(vb::Replace(body, ".", "_") + ending);
}

bool DentroDeCarpeta(const std::string& ruta, const std::string& carpeta) {
    const fs::path folder = Normal(ResolverRuta(AgregaBarra(carpeta)));
    const fs::path file = Normal(EsAbsoluta(ruta) ? ruta : ProgramFolder() + ruta);
    auto f = folder.begin();
    auto p = file.begin();
    // Paths are compared part by part and not as text; otherwise "/img2/x.jpg" would pass as lying
    // inside "/img".
    for (; f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // the trailing separator's empty part
        if (p == file.end() || *p != *f) return false;
    }
    return p != file.end();
}

std::string ResolverRuta(const std::string& ruta) {
    if (vb::Len(ruta) < 3) return {};
    const long dot = vb::InStr(ruta, ".");
    const bool esCarpeta = dot == 0 || dot == 1;
    if (esCarpeta) return EsAbsoluta(ruta) ? AgregaBarra(ruta) : AgregaBarra(ProgramFolder() + ruta);
    return EsAbsoluta(ruta) ? ruta : ProgramFolder() + ruta;
}

std::string RutaGuardada(const std::string& ruta) {
    std::string out = ruta;
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

std::string RutaLocal(const std::string& ruta) {
    std::string out = ruta;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

bool ExisteCarpeta(const std::string& ruta) {
    std::error_code ec;
    return fs::is_directory(ruta, ec);
}

bool CrearCarpeta(const std::string& ruta) {
    std::error_code ec;
    return fs::create_directory(ruta, ec) && !ec;
}

void ReducirProporcional(float& lado, float& otroLado, float& exceso) {
    // The ratio has to be taken before `lado` is cut. With 200, 100 and an excess of 50 it is 50
    // percent, which gives 150 and 75. A side of 0 gives ratio 0 instead of a division by zero.
    const float p = lado > 0 ? static_cast<float>(otroLado * 100.0f / lado) : 0.0f;
    lado = lado - exceso;
    otroLado = lado * p / 100.0f;
}

void AjustarATamano(float& ancho, float& alto, float& anchoMax, float& altoMax, float& nuevoAncho,
                    float& nuevoAlto) {
    float w = ancho, h = alto;
    // A bounded number of passes: each reduction brings one side to its box.
    for (int pass = 0; pass < 8; ++pass) {
        if (w <= anchoMax && h <= altoMax) break;
        const bool anchoExcede = w > anchoMax, altoExcede = h > altoMax;
        // When both sides are too long the longer one is cut first, and another pass handles what
        // still sticks out. A picture of 190 x 200 for the box 60 x 80 becomes 76 x 80, then 60 x
        // about 63.2.
        if (anchoExcede && (!altoExcede || w >= h)) {
            float d = w - anchoMax;
            ReducirProporcional(w, h, d);
        } else {
            float d = h - altoMax;
            ReducirProporcional(h, w, d);
        }
    }
    nuevoAncho = w;
    nuevoAlto = h;
}

bool GenerarMiniaturas(std::string& carpeta, const std::string& origen, const std::string& nombre, int n,
                       std::string& guardada, bool comoJpeg) {
    std::string ext;
    {
        std::string c, nom, a;
        suite::gUtil().SeparaRuta(origen, c, nom, ext, a);
    }
    if (comoJpeg) ext = "jpg";
    carpeta = AgregaBarra(carpeta);
    guardada = carpeta + Base(nombre, 0) + (n != 0 ? "_" + std::to_string(n) : std::string()) + "." + ext;
    // The chosen picture may already be the stored one. It is then not copied onto itself, but its
    // thumbnails are still made anew.
    const bool same = guardada == origen ||
                      vb::UCase(vb::Trim(origen)) == vb::UCase(vb::Trim(ResolverRuta(guardada)));

    // The picture folder comes before its sub-folders because CrearCarpeta makes a single level
    // and fails when the parent is missing.
    const std::string carpetaFull = ResolverRuta(carpeta);
    if (!ExisteCarpeta(carpetaFull)) CrearCarpeta(carpetaFull);
    for (int k = 0; k < 5; ++k) {
        const std::string t = carpetaFull + "thumbs" + std::to_string(k);
        if (!ExisteCarpeta(t)) CrearCarpeta(t);
    }

    const std::string destino = ResolverRuta(guardada);
    if (!same) {
        const bool dentro = DentroDeCarpeta(destino, carpeta);
        if (!dentro || !CopiaArchivo(origen, destino)) {
            forms::MsgBox("No se pudo cargar la imagen " + origen + "\r\n" + "en " + guardada, forms::vbOKOnly,
                          suite::App::Title());
            return false;
        }
    }

    // The size is read from the stored copy. When it cannot be read the loop does not run, and the
    // result is still true because the picture itself is stored.
    const auto size = images::PictureSize(destino);
    for (int k = 0; k < 5 && size; ++k) {
        float sw = static_cast<float>(size->width), sh = static_cast<float>(size->height);
        float bw = static_cast<float>(kMiniaturas[k].ancho), bh = static_cast<float>(kMiniaturas[k].alto);
        float w = 0, h = 0;
        AjustarATamano(sw, sh, bw, bh, w, h);
        const int iw = static_cast<int>(std::nearbyint(w)), ih = static_cast<int>(std::nearbyint(h));
        // Thumbnails carry the name without "_n", so the numbered pictures of one article share a
        // single set and the last one stored determines it.
        const std::string thumb = carpetaFull + "thumbs" + std::to_string(k) + "/" + Base(nombre, 0) + ".bmp";
        if (DentroDeCarpeta(thumb, carpeta)) images::WriteScaledBitmap(destino, iw, ih, thumb);
    }
    return true;
}

void BorrarImagenYMiniaturas(const std::string& carpeta, const std::string& nombre, int n) {
    const std::string folder = ResolverRuta(carpeta);
    // With an empty name the paths below would be bare endings such as ".jpg", and with an empty
    // folder they would fall outside the store, so nothing is deleted.
    if (folder.empty() || Base(nombre, 0).empty()) return;
    const std::string base = folder + Base(nombre, n) + ".";
    // The ending the picture was stored with is not known here, so each of the five is tried;
    // Borrar passes over those that do not exist.
    for (const char* ext : {"jpg", "jpeg", "bmp", "gif", "png"}) Borrar(base + ext, carpeta);
    for (int k = 4; k >= 0; --k) Borrar(folder + "thumbs" + std::to_string(k) + "/" + Base(nombre, 0) + ".bmp", carpeta);
}

}  // namespace Rt_ImgThumbs
