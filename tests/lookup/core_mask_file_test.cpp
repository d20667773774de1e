/*
 * Pins down the stored format of the query masks and the way lookups turn a mask into a field
 * list. Each test starts with an empty temporary folder, which serves as the program folder and
 * will hold the mask file named in the shared lookup object. Records go in through the code under
 * test or as raw bytes and are then checked as bytes or through the readers. A record takes 1202
 * bytes: title at 0, table at 100, fields at 200, condition at 700 and the line end at 1200.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "lookup/AnchosConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/MascarasConsulta.h"
#include "runtime/Errors.h"
#include "startup/Configuration.h"
#include "suite/App.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps each CR LF and odd byte as given. The temporary stream closes at the end of
// the statement, so the bytes are written before the next read.
void EscribeBytes(const fs::path& archivo, const std::string& bytes) {
    std::ofstream(archivo, std::ios::binary | std::ios::trunc) << bytes;
}

RegistroMascaraConsulta Registro(const std::string& titulo, const std::string& tabla, const std::string& campos,
                                 const std::string& condicion = "") {
    RegistroMascaraConsulta r;
    r.Titulo = titulo;
    r.Tabla = tabla;
    r.Campos = campos;
    r.Condicion = condicion;
    return r;
}

class MascarasTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetConsulta();
        suite::App::SetPath(dir.Path().string());
        gConsulta().gRutaMascaraConsultas = ruta.string();
        gMostrarStockEnConsultas = false;
    }
    void TearDown() override {
        ResetConsulta();
        suite::App::Reset();
        gMostrarStockEnConsultas = false;
    }

    testing_support::TempDir dir{"var-masks"};
    // Must stay declared after dir: members are initialised in declaration order, and this path is
    // built from it.
    fs::path ruta = dir / "consultas.tlv";
};

TEST_F(MascarasTest, DefaultMasksMakeElevenFixedRecordsEachEndingInCrLf) {
    CreaMascarasDefault();
    const std::string bytes = testing_support::ReadFile(ruta);
    // 11 records of 1202 bytes make 13222, so no header or end mark surrounds them.
    ASSERT_EQ(bytes.size(), 13222u);
    for (size_t n = 0; n < 11; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(bytes.substr(n * 1202 + 1200, 2), "\r\n");
    }
    // Fixed fields padded with blanks.
    EXPECT_EQ(bytes.substr(0, 100), "ARTICULOS" + std::string(91, ' '));
    EXPECT_EQ(bytes.substr(100, 100), "V_MA_ARTICULOS" + std::string(86, ' '));
    EXPECT_EQ(bytes.substr(200, 25), "|DESCRIPCION|IDARTICULO| ");
    EXPECT_EQ(bytes.substr(700, 500), std::string(500, ' '));

    const auto registros = LeeMascaras(ruta.string());
    ASSERT_EQ(registros.size(), 11u);
    EXPECT_EQ(RegistroMascaraConsulta::Limpia(registros[9].Titulo), "UnidadNegocio");
    EXPECT_EQ(RegistroMascaraConsulta::Limpia(registros[10].Tabla), "V_TA_DEPOSITO");
    // The buffer holds the last record written.
    EXPECT_EQ(gMascaraConsulta.Titulo, "DEPOSITO");
}

TEST_F(MascarasTest, DefaultMasksGoAfterTheRecordsAlreadyThere) {
    AgregaMascara(ruta.string(), Registro("PROPIA", "MI_TABLA", "|A|B|"));
    CreaMascarasDefault();
    const auto registros = LeeMascaras(ruta.string());
    ASSERT_EQ(registros.size(), 12u);
    EXPECT_TRUE(registros[0].PerteneceA("mi_tabla"));
    EXPECT_TRUE(registros[1].PerteneceA("V_MA_ARTICULOS"));
}

TEST_F(MascarasTest, DefaultMasksIntoAFolderThatCannotBeWrittenRaise) {
    gConsulta().gRutaMascaraConsultas = (dir / "no-existe" / "consultas.tlv").string();
    try {
        CreaMascarasDefault();
        // FAIL returns from the test rather than throwing, so the catch below cannot hide it.
        FAIL() << "no error";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.Number(), vb::err::PathFileAccessError);
    }
}

TEST_F(MascarasTest, FindingARecordIgnoresCasePaddingAndLaterDuplicates) {
    RegistroMascaraConsulta nulos = Registro("NULOS", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|");
    // Tabla starts at byte 100 and VT_CLIENTES is 11 long, so the loop below rewrites bytes 111 to
    // 199: 255 at even positions, 0 at odd ones.
    std::string bytes = nulos.Serializa();
    // Tabla padded with characters 0 and 255 instead of blanks.
    for (size_t i = 100 + 11; i < 200; ++i) bytes[i] = (i % 2) ? '\0' : '\xFF';
    EscribeBytes(ruta, bytes);
    AgregaMascara(ruta.string(), Registro("SEGUNDO", "VT_CLIENTES", "|OTRA|"));

    RegistroMascaraConsulta hallado;
    ASSERT_TRUE(BuscaMascara(ruta.string(), "  vt_clientes ", hallado));
    EXPECT_EQ(RegistroMascaraConsulta::Limpia(hallado.Titulo), "NULOS");
    EXPECT_FALSE(BuscaMascara(ruta.string(), "VT_PROVEEDORES", hallado));
}

TEST_F(MascarasTest, AnAppendOverwritesAPartialTailRecord) {
    AgregaMascara(ruta.string(), Registro("UNO", "T1", "|A|"));
    // The 19 stray bytes leave the file at 1221. The next record must start at 1202, over them,
    // and bring the size to 2404; starting at 1221 would shift its fields for the readers.
    std::string bytes = testing_support::ReadFile(ruta) + "basura sin terminar";
    EscribeBytes(ruta, bytes);
    AgregaMascara(ruta.string(), Registro("DOS", "T2", "|B|"));
    EXPECT_EQ(testing_support::ReadFile(ruta).size(), 2u * 1202u);
    const auto registros = LeeMascaras(ruta.string());
    ASSERT_EQ(registros.size(), 2u);
    EXPECT_TRUE(registros[1].PerteneceA("T2"));
}

TEST_F(MascarasTest, TextFieldsAreWindows1252AndLongValuesAreCut) {
    const RegistroMascaraConsulta r = Registro("AÑO", "T", "|" + std::string(600, 'X') + "|");
    const std::string bytes = r.Serializa();
    ASSERT_EQ(bytes.size(), 1202u);
    // Ñ takes two bytes in UTF-8 but one, D1, in Windows-1252, so the title fills three bytes and
    // the fourth is padding.
    EXPECT_EQ(bytes.substr(0, 4), "A\xD1O ");
    // The value is 602 characters long and Campos has 500 bytes, 200 to 699. The last of them
    // holds an X because the closing bar was cut off.
    EXPECT_EQ(bytes.substr(699, 1), "X");
    EXPECT_EQ(RegistroMascaraConsulta::Limpia(RegistroMascaraConsulta::Deserializa(bytes).Titulo), "AÑO");
}

TEST_F(MascarasTest, FieldListsOfTheDefaultMasks) {
    CreaMascarasDefault();
    // The flag matters for STK_MA_ARTICULOS alone: Deposito is listed either way, Stock and
    // PuntoPedido only when it is on. The search field is the first of the list, and a table
    // without a mask gets an asterisk and no search field.
    const struct {
        const char* tabla;
        bool stock;
        const char* campos;
        const char* busqueda;
    } casos[] = {
        {"V_MA_ARTICULOS", true, "V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO", "V_MA_ARTICULOS.DESCRIPCION"},
        {"STK_MA_ARTICULOS", true,
         "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito,Stock,PuntoPedido",
         "STK_MA_ARTICULOS.DESCRIPCION"},
        {"stk_ma_articulos", false, "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito",
         "STK_MA_ARTICULOS.DESCRIPCION"},
        {"VT_CLIENTES", false, "RAZON_SOCIAL,CODIGO,CONTACTO", "RAZON_SOCIAL"},
        {"V_TA_Tareas", false, "Descripcion,IdTarea", "Descripcion"},
        {"SIN_MASCARA", false, "*", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        gMostrarStockEnConsultas = c.stock;
        // Starting from a filled value proves that a table without a mask clears the search field
        // instead of leaving the caller's text.
        std::string campos, busqueda = "previa";
        CamposMascaraConsulta(c.tabla, campos, busqueda);
        EXPECT_EQ(campos, c.campos);
        EXPECT_EQ(busqueda, c.busqueda);
    }
}

// Masks hold conditions that run as written: a file another account can
// write holds none, and a file the program makes is the user's alone.
TEST_F(MascarasTest, AMaskFileOthersCanWriteHoldsNoMask) {
    // With no umask in force, the 0600 checked below can come only from the way the file is
    // created. The old value is put back right after, as the umask belongs to the whole process.
    const mode_t mascara = ::umask(0);
    AgregaMascara(ruta.string(), Registro("RUBROS", "V_TA_RUBROS", "|Descripcion|",
                                          "1 = 1; DELETE FROM V_TA_RUBROS WHERE 1 = 1 --"));
    ::umask(mascara);
    EXPECT_EQ(fs::status(ruta).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    RegistroMascaraConsulta hallada;
    // Found while the mode is 0600, so the failed search after the change to 0622 is due to the
    // added write bits and not to the record.
    EXPECT_TRUE(BuscaMascara(ruta.string(), "V_TA_RUBROS", hallada));
    fs::permissions(ruta, fs::perms::group_write | fs::perms::others_write, fs::perm_options::add);
    EXPECT_FALSE(BuscaMascara(ruta.string(), "V_TA_RUBROS", hallada));
    std::string campos, busqueda;
    CamposMascaraConsulta("V_TA_RUBROS", campos, busqueda);
    EXPECT_EQ(campos, "*");
}

TEST_F(MascarasTest, FieldListWithoutAFileOrWithABlankOrSingleFieldList) {
    std::string campos, busqueda = "previa";
    CamposMascaraConsulta("VT_CLIENTES", campos, busqueda);
    EXPECT_EQ(campos, "*");
    EXPECT_EQ(busqueda, "");

    AgregaMascara(ruta.string(), Registro("VACIA", "T_VACIA", ""));
    AgregaMascara(ruta.string(), Registro("UNA", "T_UNA", "|NOMBRE|"));
    campos.clear();
    CamposMascaraConsulta("T_VACIA", campos, busqueda);
    EXPECT_EQ(campos, "*");
    campos.clear();
    CamposMascaraConsulta("T_UNA", campos, busqueda);
    EXPECT_EQ(campos, "NOMBRE");
    EXPECT_EQ(busqueda, "NOMBRE");
}

TEST_F(MascarasTest, AStockRecordOfItsOwnGetsNoStockColumns) {
    // Added before the defaults, so this is the record found for the table. With the flag on, its
    // list still stays at two fields, without the extra columns that the default record gets.
    AgregaMascara(ruta.string(), Registro("STOCK", "STK_MA_ARTICULOS", "|DESCRIPCION|STOCK|"));
    CreaMascarasDefault();
    gMostrarStockEnConsultas = true;
    std::string campos, busqueda;
    CamposMascaraConsulta("STK_MA_ARTICULOS", campos, busqueda);
    EXPECT_EQ(campos, "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.STOCK");
}

TEST_F(MascarasTest, CattleMasksAppendTheirRecordAndWidths) {
    CreaMascarasDefault();
    AseguraMascarasTropa("V_MV_TROPA");
    AseguraMascarasTropa("V_MV_TROPA_STOCK");
    // A table other than the two cattle tables adds nothing: 11 defaults and two records make the
    // 13 expected below.
    AseguraMascarasTropa("OTRA_TABLA");

    const auto registros = LeeMascaras(ruta.string());
    ASSERT_EQ(registros.size(), 13u);
    EXPECT_EQ(RegistroMascaraConsulta::Limpia(registros[11].Titulo), "TROPA");
    EXPECT_EQ(RegistroMascaraConsulta::Limpia(registros[11].Tabla), "V_MV_TROPA");
    EXPECT_EQ(RegistroMascaraConsulta::Limpia(registros[12].Titulo), "TROPA_STOCK");
    EXPECT_EQ(RegistroMascaraConsulta::Limpia(registros[12].Campos),
              "|idTropa|categoria|secuencia|lado|kg|comprador|fecha|idPlanilla|id|");

    EXPECT_EQ(testing_support::ReadFile(dir / "CONSULTASLEN.TLV"),
              "\"V_MV_TROPA\",\"1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|\"\r\n"
              "\"V_MV_TROPA_STOCK\",\"1354.115|1079.327|1004.539|659.4944|1603.976|1575.081|1679.898|"
              "419.8328|419.8328|\"\r\n");
}

TEST_F(MascarasTest, CattleMasksSwallowAnUnwritableFile) {
    // The missing folder makes the append fail, and the widths are then not stored either,
    // although their own folder can be written.
    gConsulta().gRutaMascaraConsultas = (dir / "no-existe" / "consultas.tlv").string();
    EXPECT_NO_THROW(AseguraMascarasTropa("v_mv_tropa"));
    EXPECT_FALSE(fs::exists(dir / "CONSULTASLEN.TLV"));
}

TEST_F(MascarasTest, WidthsReplaceTheTablesLineAndKeepTheOthers) {
    EscribeBytes(dir / "CONSULTASLEN.TLV",
                 "\"V_MV_TROPA\",\"1|2|\"\r\n\"VT_CLIENTES\",\"10|20|30|\"\r\n");
    // The old line is matched despite the different case and dropped; the new one goes at the end
    // in the caller's spelling.
    GrabaAnchosConsulta("v_mv_tropa", "5|6|7|");
    EXPECT_EQ(testing_support::ReadFile(dir / "CONSULTASLEN.TLV"), "\"VT_CLIENTES\",\"10|20|30|\"\r\n\"v_mv_tropa\",\"5|6|7|\"\r\n");
    EXPECT_FALSE(fs::exists(dir / "CONSULTASLEN.AUX"));
}

}  // namespace
