/*
 * Checks which key columns a table name yields and which columns of a target table are listed for
 * copying. The first test needs only the table's name; the second creates a table in a point of
 * sale's database, connects to it and asks for its columns with some excluded.
 */
#include "PropagationFixture.h"

#include "propagation/CamposClave.h"
#include "propagation/ModGruposEmp.h"
#include "runtime/Strings.h"

namespace propagation_test {
namespace {

TEST(CamposClaveTest, TheCatalogueGivesEachTablesKeysInOrder) {
    // Key names derived from the table's name keep its letters as written: v_ta_rubros gives
    // IDrubro, V_TA_RUBROS gives IDRUBRO. Blanks count: a trailing one turns the key of
    // TA_REPORTES from NOMBRE into CODIGO, and a leading one leaves no key at all.
    const struct {
        const char* tabla;
        const char* claves;  // joined by ","; blanks after the last key dropped
    } casos[] = {
        {"@Admin_V_MA_PRECIOS", "IDLISTA,TipoLista,IDARTICULO"},
        {"v_ma_precios", "IDLISTA,TipoLista,IDARTICULO"},
        {"v_ta_rubros", "IDrubro"},
        {"V_TA_RUBROS", "IDRUBRO"},
        {"P_TA_Areas", "IDAreas"},
        {"P_TA_TITULOs", "IDTITULO"},
        {"V_TA_Cajas", "IDCajas"},
        {"MA_ARTICULOS", "IDARTICULO,DESCRIPCION"},
        {"V_MA_ARTICULOS", "IDARTICULO"},
        {"TA_REPORTES", "NOMBRE"},
        {"TA_ESTADOS", "CODIGO"},
        {"MA_PROVEEDORES_X", "Codigo,Razon_Social"},
        {"MA_CLIENTES", "Codigo,Codigo_sucursal"},
        {"MA_CUENTASADIC", "CODIGO"},
        {"MA_OTRA", "Codigo"},
        {"[MA_CAJAS]", "Codigo,nombre"},
        {"MV_PRODUCCION", "ID,ASUNTO"},
        {"MV_OTRO", ""},
        {"V_MA_PRECIOS_BORRADOR", ""},
        {"VT_MA_PRECIOS_ARTICULOS", ""},
        {"V_TA_TPV", ""},
        {"VT_CLIENTES", ""},
        {"", ""},
        {"TA_REPORTES ", "CODIGO"},
        {" TA_REPORTES", ""},
        {"MV_APLICACION",
         "CUENTA,TC,SUCURSAL,NUMERO,LETRA,TCO_ORIGEN,IDCOMPROBANTE_ORIGEN,IDCOMPROBANTE_PRINT"},
        {"MV_ASIENTOS", "CUENTA,SECUENCIA,TC,SUCURSAL,NUMERO,LETRA,[NUMERO ASIENTO],MES_OPERATIVO"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string("[") + c.tabla + "]");
        std::string k[8];
        CamposClaveTabla(c.tabla, k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7]);
        std::string unidas;
        // Stays -1 when no key is filled, so the joined text is empty and all eight outputs are
        // checked for blank. A gap between two filled keys would show as two commas in a row.
        int ultima = -1;
        for (int i = 0; i < 8; ++i)
            if (!k[i].empty()) ultima = i;
        for (int i = 0; i <= ultima; ++i) unidas += (i ? "," : "") + k[i];
        EXPECT_EQ(unidas, c.claves);
        for (int i = ultima + 1; i < 8; ++i) EXPECT_EQ(k[i], "");
    }
}

class VerificaCamposTest : public PropagationTest {};

TEST_F(VerificaCamposTest, ListsTheTargetsColumnsLessTheExcludedOnes) {
    fx.Db("POS1").Execute("CREATE TABLE DOS (A VARCHAR(10), B INT, ID INT, Observaciones VARCHAR(5))");
    DB_Dll destino;
    std::string servidor = "LOCAL", base = "POS1", usuario = "demo";
    ASSERT_TRUE(ConectaServidorGrupo(servidor, base, usuario, "demo", destino));
    std::string tipos;
    // Exclusions ignore letter case: 'id' removes ID and 'OBSERVACIONES' removes Observaciones,
    // which leaves A and B. The true argument puts the names in brackets. The types come back in
    // the same order, as ADO codes: 200 for VARCHAR, 3 for INT.
    EXPECT_EQ(VerificaCampos("DOS", destino, "id", "IMAGEN", "", "", true, tipos, "OBSERVACIONES"), "[A],[B]");
    EXPECT_EQ(tipos, "200,3");
    EXPECT_EQ(VerificaCampos("DOS", destino, "ID", "", "", "", false, tipos, "OBSERVACIONES"), "A,B");
    // Filled beforehand to show that a missing table empties the type list instead of leaving an
    // earlier one.
    tipos = "x";
    EXPECT_EQ(VerificaCampos("NOHAY", destino, "ID", "", "", "", false, tipos, ""), "");
    EXPECT_EQ(tipos, "");
    EXPECT_TRUE(host.Messages().empty());
}

}  // namespace
}  // namespace propagation_test
