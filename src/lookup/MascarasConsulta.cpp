/*
 * Keeps lookup masks in a file of fixed-length records and turns a table's mask into the column
 * list of a query. Records go out through Serializa and AgregaMascara and come back through
 * LeeMascaras and Deserializa, so field order and lengths must agree on both sides and add up to
 * kLargoRegistro. Searches run from the start of the file and stop at the first match, so a record
 * appended for a table that already has one does not replace it. The routines that add masks and
 * CamposMascaraConsulta share gMascaraConsulta and overwrite what it held.
 */
#include "lookup/MascarasConsulta.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "lookup/AnchosConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "runtime/Codepage.h"
#include "runtime/Errors.h"
#include "runtime/Files.h"
#include "runtime/Strings.h"
#include "startup/Configuration.h"
#include "trust/Trust.h"

namespace {

namespace fs = std::filesystem;

using R = RegistroMascaraConsulta;

struct MascaraDefault {
    const char* titulo;
    const char* tabla;
    const char* campos;
};

// The first name of a list becomes the search column, so the order matters: "CLIENTES" is searched
// by RAZON_SOCIAL.
constexpr MascaraDefault kMascarasDefault[] = {
    {"ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"},
    {"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
    {"PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
    {"CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
    {"VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"},
    {"TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"},
    {"MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"},
    {"CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|"},
    {"TAREAS", "V_TA_Tareas", "|Descripcion|IdTarea|"},
    {"UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|"},
    {"DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|"},
};

struct MascaraTropa {
    const char* tabla;
    const char* titulo;
    const char* campos;
    const char* anchos;
};

// The widths follow the columns one to one, seven in the first row and nine in the second, so a
// column added to one list needs its entry in the other.
constexpr MascaraTropa kMascarasTropa[] = {
    {"v_mv_tropa", "TROPA", "|FechaDte|Dte|IdTropa|Patente|Chofer|NroGuia|CuitVendedor|",
     "1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|"},
    {"V_MV_TROPA_STOCK", "TROPA_STOCK", "|idTropa|categoria|secuencia|lado|kg|comprador|fecha|idPlanilla|id|",
     "1354.115|1079.327|1004.539|659.4944|1603.976|1575.081|1679.898|419.8328|419.8328|"},
};

// A text field on disk: Windows-1252, cut or padded with blanks to the width.
std::string CampoFijo(const std::string& texto, int ancho) {
    // Converted before the cut, because the width counts bytes on disk: an accented letter takes
    // one byte there but two in UTF-8.
    std::string bytes = vb::Utf8ToCp1252(texto);
    bytes.resize(static_cast<size_t>(ancho), ' ');
    return bytes;
}

// Cuts by disk bytes and converts afterwards, so the UTF-8 result can be longer than ancho. A
// field that starts past the end of the data reads as blanks.
std::string LeeCampo(const std::string& bytes, size_t desde, int ancho) {
    if (desde >= bytes.size()) return std::string(static_cast<size_t>(ancho), ' ');
    std::string campo = bytes.substr(desde, static_cast<size_t>(ancho));
    campo.resize(static_cast<size_t>(ancho), ' ');
    return vb::Cp1252ToUtf8(campo);
}

// The record's field list made into a column list: every "|" becomes
// `separador`, the surrounding blanks go, then one leading and one trailing ",".
std::string PreparaCampos(const std::string& campos, const std::string& tabla) {
    std::string lista;
    // Columns of these two tables are qualified with the table name: "|DESCRIPCION|IDARTICULO|"
    // for V_MA_ARTICULOS gives "V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO".
    if (vb::EqualsNoCase(tabla, "STK_MA_ARTICULOS") || vb::EqualsNoCase(tabla, "V_MA_ARTICULOS")) {
        lista = vb::Trim(campos);
        // The closing "|" has to go before the replacement, or the list would end in a table name
        // and a dot with no column. The padding is trimmed first so that the "|" is the last
        // character.
        if (!lista.empty() && lista.back() == '|') lista.pop_back();
        lista = vb::Trim(vb::Replace(lista, "|", "," + vb::UCase(tabla) + "."));
    } else {
        lista = vb::Trim(vb::Replace(campos, "|", ","));
    }
    if (!lista.empty() && lista.front() == ',') lista.erase(0, 1);
    if (!lista.empty() && lista.back() == ',') lista.pop_back();
    return lista;
}

}  // namespace

std::string RegistroMascaraConsulta::Serializa() const {
    std::string bytes = CampoFijo(Titulo, kLargoTitulo) + CampoFijo(Tabla, kLargoTabla) +
                        CampoFijo(Campos, kLargoCampos) + CampoFijo(Condicion, kLargoCondicion);
    std::string fin = FinLinea;
    // Forced to two bytes, so the record keeps its length whatever FinLinea holds.
    fin.resize(2, ' ');
    return bytes + fin;
}

RegistroMascaraConsulta RegistroMascaraConsulta::Deserializa(const std::string& bytes) {
    RegistroMascaraConsulta r;
    size_t pos = 0;
    r.Titulo = LeeCampo(bytes, pos, kLargoTitulo);
    pos += kLargoTitulo;
    r.Tabla = LeeCampo(bytes, pos, kLargoTabla);
    pos += kLargoTabla;
    r.Campos = LeeCampo(bytes, pos, kLargoCampos);
    pos += kLargoCampos;
    r.Condicion = LeeCampo(bytes, pos, kLargoCondicion);
    pos += kLargoCondicion;
    r.FinLinea = pos < bytes.size() ? bytes.substr(pos, 2) : std::string();
    return r;
}

// The characters go before the trim, since blanks in front of a final character 0 would otherwise
// stay in the text.
std::string RegistroMascaraConsulta::Limpia(const std::string& campo) {
    std::string texto = vb::Replace(campo, std::string(1, '\0'), "");
    texto = vb::Replace(texto, vb::Chr(255), "");
    return vb::Trim(texto);
}

bool RegistroMascaraConsulta::PerteneceA(const std::string& tabla) const {
    return vb::EqualsNoCase(Limpia(Tabla), vb::Trim(tabla));
}

std::vector<RegistroMascaraConsulta> LeeMascaras(const std::string& ruta) {
    std::error_code ec;
    // A path whose state cannot be queried also counts as missing, because the error code is not
    // looked at.
    if (!fs::exists(ruta, ec)) vb::Raise(vb::err::FileNotFound);
    // Masks another account can change hold conditions that run as written:
    // such a file holds none, nor does a FIFO. What is read is what was judged.
    const std::optional<std::string> bytes = trust::ReadTrustedFile(ruta);
    // No bytes can mean two things. A file that exists and passes TrustedFile but could not be
    // read raises an error; in the other cases the caller gets an empty list, the same as a file
    // without masks.
    if (!bytes) {
        if (fs::exists(ruta, ec) && trust::TrustedFile(ruta)) vb::Raise(vb::err::PathFileAccessError);
        return {};
    }
    std::vector<RegistroMascaraConsulta> registros;
    // A partial tail is passed over: 2500 bytes give two records, and the last 96 bytes are not
    // read.
    for (size_t desde = 0; desde + R::kLargoRegistro <= bytes->size(); desde += R::kLargoRegistro)
        registros.push_back(R::Deserializa(bytes->substr(desde, R::kLargoRegistro)));
    return registros;
}

void AgregaMascara(const std::string& ruta, const RegistroMascaraConsulta& registro) {
    // Made for the user alone when missing; a FIFO is never waited on.
    const int fd = vb::RegularOnly(trust::OpenOwnFile(ruta, O_WRONLY | O_NONBLOCK));
    if (fd < 0) vb::Raise(vb::err::PathFileAccessError);
    // Closes the descriptor on every way out, the raises below included.
    struct Cierra {
        int fd;
        ~Cierra() { ::close(fd); }
    } cierra{fd};
    struct stat datos {};
    if (::fstat(fd, &datos) != 0) vb::Raise(vb::err::PathFileAccessError);
    // The division drops a partial tail: 2500 / 1202 gives 2, so the new record starts at byte
    // 2404, over the 96 loose bytes.
    const off_t completos = datos.st_size / R::kLargoRegistro;
    if (completos >= R::kMaximoRegistros) vb::Raise(vb::err::Overflow);
    const std::string bytes = registro.Serializa();
    // pwrite may take fewer bytes than asked, so the loop goes on from escrito. An interrupted
    // call is repeated; a result of zero counts as a failure, since repeating it might not end.
    for (size_t escrito = 0; escrito < bytes.size();) {
        const ssize_t n = ::pwrite(fd, bytes.data() + escrito, bytes.size() - escrito,
                                   completos * R::kLargoRegistro + static_cast<off_t>(escrito));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) vb::Raise(vb::err::PathFileAccessError);
        escrito += static_cast<size_t>(n);
    }
}

// registro is left as it was when nothing matches. A missing file raises from LeeMascaras instead
// of giving false.
bool BuscaMascara(const std::string& ruta, const std::string& tabla, RegistroMascaraConsulta& registro) {
    for (const RegistroMascaraConsulta& r : LeeMascaras(ruta)) {
        if (r.PerteneceA(tabla)) {
            registro = r;
            return true;
        }
    }
    return false;
}

void CreaMascarasDefault() {
    const std::string ruta = gConsulta().gRutaMascaraConsultas;
    // Appends without looking for masks already there. A failure part way leaves the earlier ones
    // written.
    for (const MascaraDefault& m : kMascarasDefault) {
        gMascaraConsulta = RegistroMascaraConsulta{};
        gMascaraConsulta.Titulo = m.titulo;
        gMascaraConsulta.Tabla = m.tabla;
        gMascaraConsulta.Campos = m.campos;
        AgregaMascara(ruta, gMascaraConsulta);
    }
}

void AseguraMascarasTropa(const std::string& Tabla) {
    for (const MascaraTropa& m : kMascarasTropa) {
        if (!vb::EqualsNoCase(Tabla, m.tabla)) continue;
        try {
            gMascaraConsulta = RegistroMascaraConsulta{};
            gMascaraConsulta.Titulo = m.titulo;
            gMascaraConsulta.Tabla = Tabla;
            gMascaraConsulta.Campos = m.campos;
            AgregaMascara(gConsulta().gRutaMascaraConsultas, gMascaraConsulta);
            // Comes after the append, so when the mask cannot be written the widths are not stored
            // either.
            GrabaAnchosConsulta(Tabla, m.anchos);
        } catch (const vb::RuntimeError&) {
        }
        return;
    }
}

void CamposMascaraConsulta(const std::string& Tabla, std::string& Campos, std::string& CampoBusqueda) {
    CampoBusqueda.clear();
    const std::string ruta = gConsulta().gRutaMascaraConsultas;
    std::error_code ec;
    if (fs::exists(ruta, ec)) {
        const bool pideStock = vb::EqualsNoCase(vb::Trim(Tabla), "STK_MA_ARTICULOS");
        for (const RegistroMascaraConsulta& r : LeeMascaras(ruta)) {
            // The buffer follows the scan, so after a match it holds that record, including the
            // Condicion that the parameters do not return.
            gMascaraConsulta = r;
            const bool propia = r.PerteneceA(Tabla);
            const bool deArticulos = !propia && pideStock && r.PerteneceA("V_MA_ARTICULOS");
            if (!propia && !deArticulos) continue;
            // Qualified with the table asked for, not the one in the record: a V_MA_ARTICULOS mask
            // serving STK_MA_ARTICULOS gives "STK_MA_ARTICULOS.DESCRIPCION" as its first column.
            Campos = PreparaCampos(r.Campos, vb::Trim(Tabla));
            // A single column is its own search column.
            const long coma = vb::InStr(Campos, ",");
            // InStr counts from 1 and gives 0 when there is no comma. In "RAZON_SOCIAL,CODIGO" the
            // comma is at 13, so the first 12 characters are taken.
            CampoBusqueda = coma > 0 ? vb::Left(Campos, coma - 1) : Campos;
            if (deArticulos) Campos += gMostrarStockEnConsultas ? ",Deposito,Stock,PuntoPedido" : ",Deposito";
            break;
        }
    }
    // Text the caller passed in Campos survives when no record matched; a blank value becomes "*".
    if (vb::Trim(Campos).empty()) Campos = "*";
}
