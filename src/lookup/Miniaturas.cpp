#include "lookup/Miniaturas.h"

#include "product_info/Rt_ImgThumbs.h"
#include "runtime/Strings.h"
#include "suite/App.h"
#include "suite/Suite.h"

// The folder and the file name are worked out as the picture store writes
// them (folder resolution and safe names of Rt_ImgThumbs), so the lookup
// finds every thumbnail the store made.
std::string CarpetaMiniaturasArticulos(const std::string& rutaImagenes, const std::string& tamano) {
    std::string ruta = vb::Trim(rutaImagenes);
    for (char& c : ruta)
        if (c == '\\') c = '/';
    const std::string carpeta = ruta.empty() ? suite::gUtil().AgregaBarra(suite::App::Path())
                                             : Rt_ImgThumbs::ResolverRuta(suite::gUtil().AgregaBarra(ruta));
    return carpeta + "thumbs" + vb::Trim(tamano) + "/";
}

std::string RutaMiniaturaArticulo(const std::string& rutaImagenes, const std::string& tamano,
                                  const std::string& idArticulo) {
    return CarpetaMiniaturasArticulos(rutaImagenes, tamano) + Rt_ImgThumbs::NombreArchivoSeguro(vb::Trim(idArticulo)) +
           ".bmp";
}
