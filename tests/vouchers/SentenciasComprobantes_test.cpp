/*
 * Checks the SQL that ArmaSentencia builds from a Busqueda, both as text and by running it on the
 * fixture's database. A table of cases drives the first test: type, boxes, condition and settings
 * go in, and the statement's id, bound values and rows of one column are compared. The other tests
 * cover how conditions are joined, how a leading WHERE is removed and how settings are read from
 * the configuration. The caller's condition travels as a pointer to a string, so that string must
 * live through the call and may come back changed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "vouchers/SentenciasComprobantes.h"
#include "vouchers_fixture.h"

namespace {

using comprobantes::AjustesBusqueda;
using comprobantes::ArmaSentencia;
using comprobantes::Busqueda;
using comprobantes::CondicionCaja;
using comprobantes::QuitaWhereInicial;
using comprobantes::Sentencia;
using vouchers_test::VouchersTest;

// Values are placed by position, so the parameters must keep the member order of AjustesBusqueda.
// Four of the five are bool, and swapping two of them would still compile.
AjustesBusqueda Ajustes(bool usaRemitoContado, bool entregaParcial, bool preparados, long vigencia, bool soloAprobados) {
    return {usaRemitoContado, entregaParcial, preparados, vigencia, soloAprobados};
}
const AjustesBusqueda kNinguno{};

// Filled by position in the table of cases, so moving a field means reordering the values of every
// row there.
struct Caso {
    std::string tc;
    bool pendientes;
    bool transporte;
    std::string filtro;
    CondicionCaja caja;
    AjustesBusqueda ajustes;
    // Expected: the statement, the values bound (texts of them), the column
    // read and its values in the result's order.
    std::string id;
    // In the order of the ? marks. Types under four characters are expected padded with blanks on
    // the left: "RM" gives "  RM", "FCC" gives " FCC", while "NCPE" stays whole.
    std::vector<std::string> valores;
    std::string columna;
    std::vector<std::string> filas;
};

// Dates take their ISO form so that a case can state the limit simply as "2025-02-08"; other
// values use their plain text.
std::vector<std::string> Textos(const std::vector<vb::Variant>& valores) {
    std::vector<std::string> t;
    for (const vb::Variant& v : valores)
        t.push_back(v.type() == vb::VarType::Date ? v.toDate().toIso(true) : v.toString());
    return t;
}

class SentenciasTest : public VouchersTest {
protected:
    // Runs the statement as the dialog does and reads one column of every row.
    std::vector<std::string> Ejecuta(const Sentencia& s, const std::string& columna) {
        ado::Recordset rs;
        // A working copy: whatever the call does with its text argument, s.Texto stays intact for
        // the failure messages.
        std::string texto = s.Texto;
        gDB().AbrirRecordsetParam(texto, s.Valores, rs);
        std::vector<std::string> filas;
        // With no rows the loop never runs and the result is empty, which is what the cases
        // expecting {} compare against.
        for (; !rs.Eof(); rs.MoveNext()) filas.push_back(vb::TextOf(rs.Fields(columna).Value()));
        gDB().CierraRecordset(rs);
        return filas;
    }
};

// Server date 2025-03-10: a 30-day validity keeps quotations from 2025-02-08.
vb::DateTime Servidor() { return vb::DateTime::fromParts(2025, 3, 10, 18, 30, 0); }

TEST_F(SentenciasTest, EachTypeAndOptionChoosesItsStatementAndListsItsRows) {
    const CondicionCaja sinCaja;
    // A column and a LIKE pattern. The column name becomes part of the SQL, the pattern is bound,
    // and the % signs must already be in it.
    const CondicionCaja alfa{"NOMBRE", "%alfa%"};
    const CondicionCaja numero{"IDCOMPROBANTE", "%0001%"};
    const std::string rm = "  RM", np = "  NP", pr = "  PR";
    // Neighbouring cases often change a single input to show what decides the statement. Pending
    // "RM" with a condition gives B1 or B2 depending on UsaRemitoContado; without one it gives B3
    // when only that setting is on, and B4 when EntregaParcialRemito is on too or both are off.
    // For "PR", a validity of 30 keeps I3 but binds a second value and drops P-0002 from the rows.
    const Caso casos[] = {
        {"RMC", true, false, "", sinCaja, kNinguno, "A", {" RMC"}, "IdComprobante", {"RC-0001"}},
        {"RM", true, false, "Cuenta = 'CL001'", sinCaja, Ajustes(true, false, false, 0, false), "B1", {rm},
         "IdComprobante", {"R-0001"}},
        {"RM", true, false, "Cuenta = 'CL001'", sinCaja, kNinguno, "B2", {rm}, "OBSERVACIONES", {"pendiente"}},
        {"RM", true, false, "", sinCaja, Ajustes(true, false, false, 0, false), "B3", {rm}, "IdComprobante",
         {"R-0001"}},
        {"RM", true, false, "", sinCaja, Ajustes(true, true, false, 0, false), "B4", {rm}, "IdComprobante",
         {"R-0001"}},
        {"RM", true, false, "", sinCaja, kNinguno, "B4", {rm}, "IdComprobante", {"R-0001"}},
        // T3 ignores both boxes and the caller's condition.
        {"T3", false, false, "Id = 99", alfa, kNinguno, "C", {}, "IdComprobante", {"T-0001", "T-0002"}},
        {"NCPE", false, false, "Importe < 0", sinCaja, kNinguno, "D1", {"NCPE"}, "Cuenta", {"5.1.01"}},
        {"NDPR", false, false, "", sinCaja, kNinguno, "D2", {"NDPR"}, "Cuenta", {}},
        {"NCPE", false, false, "", alfa, kNinguno, "D2", {"NCPE"}, "Cuenta", {"PR002", "PR001"}},
        {"FCC", false, false, "", sinCaja, kNinguno, "E", {" FCC"}, "IdComprobante", {"A-0001"}},
        {"RMC", false, false, "", sinCaja, kNinguno, "E", {" RMC"}, "IdComprobante", {"RC-0002", "RC-0001"}},
        {"OT", true, false, "", sinCaja, kNinguno, "F", {"  OT"}, "IdComprobante", {"O-0001"}},
        {"OT", false, false, "Id = 11", sinCaja, kNinguno, "G1", {"  OT"}, "IdComplemento", {"2"}},
        {"OT", false, false, "", sinCaja, kNinguno, "G2", {"  OT"}, "IdComprobante", {"O-0001"}},
        {"NP", true, false, "", sinCaja, Ajustes(false, false, true, 0, false), "H1", {np}, "preparado", {"5"}},
        {"NP", true, false, "Cuenta = 'CL002'", sinCaja, kNinguno, "H2", {np}, "IdComprobante", {"N-0002"}},
        {"NP", true, false, "", sinCaja, kNinguno, "H3", {np}, "IdComprobante", {"N-0002", "N-0001"}},
        {"PR", true, false, "Id > 0", sinCaja, kNinguno, "I1", {pr}, "IdComprobante", {"P-0002", "P-0001"}},
        {"PR", true, false, "Id > 0", sinCaja, Ajustes(false, false, false, 0, true), "I2", {pr}, "IdComprobante",
         {"P-0001"}},
        {"PR", true, false, "", sinCaja, kNinguno, "I3", {pr}, "IdComprobante", {"P-0002", "P-0001"}},
        {"PR", true, false, "", sinCaja, Ajustes(false, false, false, 30, false), "I3", {pr, "2025-02-08"},
         "IdComprobante", {"P-0001"}},
        {"PR", true, false, "", sinCaja, Ajustes(false, false, false, 0, true), "I4", {pr}, "IdComprobante",
         {"P-0001"}},
        {"OC", false, false, "", sinCaja, kNinguno, "J", {"  OC"}, "IdComprobante", {"OC-0002", "OC-0001"}},
        {"OC", false, false, "where Cuenta = 'PR001'", sinCaja, kNinguno, "J", {"  OC"}, "IdComprobante",
         {"OC-0001"}},
        {"FP", false, false, "WHERE Cuenta = 'CL001'", numero, kNinguno, "K", {"  FP", "%0001%"}, "IdComprobante",
         {"FP-0001"}},
        {"RM", false, true, "WHERE V_MV_Stock.CuentaProveedor = 'PR009'", alfa, kNinguno, "L", {}, "IDCOMPLEMENTO",
         {"4"}},
        {"NP", false, false, "Id > 0", sinCaja, Ajustes(false, false, true, 0, false), "M1", {np}, "IdComprobante",
         {"N-0001"}},
        {"NP", false, false, "Id > 0", sinCaja, kNinguno, "M2", {np}, "IdComprobante", {"N-0002", "N-0001"}},
        {"RM", false, false, "Id > 0", sinCaja, kNinguno, "M2", {rm}, "IdComprobante", {"R-0001"}},
        {"FC", false, false, "Importe >= 100", sinCaja, kNinguno, "M3", {"  FC"}, "IdComprobante",
         {"F-0001", "F-0003"}},
        {"RM", false, false, "", sinCaja, kNinguno, "M4", {rm}, "IdComprobante", {"R-0002", "R-0001"}},
        {"NP", false, false, "", sinCaja, Ajustes(false, false, true, 0, false), "M5", {np}, "IdComprobante",
         {"N-0001"}},
        {"FC", false, false, "", sinCaja, kNinguno, "M6", {"  FC"}, "IdComprobante", {"F-0002", "F-0001", "F-0003"}},
        {"FC", false, false, "", alfa, kNinguno, "M6", {"  FC", "%alfa%"}, "IdComprobante", {"F-0001"}},
        // Types compare without regard to case, as the database's collation does.
        {"fc", false, false, "", sinCaja, kNinguno, "M6", {"  fc"}, "IdComprobante", {"F-0002", "F-0001", "F-0003"}},
        {"ND", false, false, "", sinCaja, kNinguno, "M6", {"  ND"}, "IdComprobante", {"D-0001"}},
        {"GF", false, false, "", sinCaja, kNinguno, "M6", {"  GF"}, "IdComprobante", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tc + (c.pendientes ? "/pendientes" : "") + (c.transporte ? "/transporte" : "") + " [" +
                     c.filtro + "] " + c.id);
        // The cases are const, but Busqueda takes a pointer to a string that can be rewritten, as
        // the "OC" case with a leading "where" does, so each turn works on its own copy.
        std::string filtro = c.filtro;
        Busqueda b;
        b.TC = c.tc;
        b.Pendientes = c.pendientes;
        b.Transporte = c.transporte;
        b.Filtro = &filtro;
        b.Caja = c.caja;
        b.Ajustes = c.ajustes;
        // The function itself is handed over, not a date. A fixed answer keeps the expected limit
        // of 2025-02-08 the same whatever day the tests run.
        b.FechaServidor = Servidor;
        const Sentencia s = ArmaSentencia(b);
        EXPECT_EQ(s.Id, c.id);
        EXPECT_EQ(Textos(s.Valores), c.valores) << s.Texto;
        // Compares whole vectors, so a missing row, an extra one or a different ORDER BY all fail.
        EXPECT_EQ(Ejecuta(s, c.columna), c.filas) << s.Texto;
        EXPECT_TRUE(host.Messages().empty()) << s.Texto;
    }
}

TEST_F(SentenciasTest, StatementsReadTheirMainTableWithoutLocksAndJoinConditionsInOrder) {
    std::string filtro = "Cuenta = 'CL001' OR Cuenta = 'CL002'";
    Busqueda b;
    b.TC = "FP";
    b.Filtro = &filtro;
    b.Caja = {"NOMBRE", "%a%"};
    const Sentencia s = ArmaSentencia(b);
    // The caller's condition stands before the box condition here, joined as written.
    EXPECT_EQ(s.Texto,
              "SELECT CUENTA, ANULADA, Nombre, APROBADO, TC, IDCOMPROBANTE, ID, FECHA, Importe, Fechahora_grabacion, "
              "fechahora_modificacion FROM V_MV_CPTE with(nolock) WHERE TC = ? AND Cuenta = 'CL001' OR Cuenta = "
              "'CL002' AND NOMBRE LIKE ? AND FINALIZADA = 0 ORDER BY IDCOMPROBANTE DESC");

    // The operator's text is only ever a bound value.
    std::string sinFiltro;
    // The same Busqueda serves again: type, condition and box are replaced, while the flags and
    // settings keep their defaults.
    b.TC = "FC";
    b.Filtro = &sinFiltro;
    // Pasted into the SQL, the quote would close the literal and OR 1=1 would match every row.
    // Bound, the whole string is just a pattern that no name fits, so the result below is empty.
    b.Caja = {"NOMBRE", "%' OR 1=1 --%"};
    const Sentencia general = ArmaSentencia(b);
    EXPECT_EQ(general.Texto.find("OR 1=1"), std::string::npos);
    EXPECT_EQ(Ejecuta(general, "IdComprobante"), std::vector<std::string>{});
}

TEST_F(SentenciasTest, ALeadingWhereLeavesTheCallersConditionOfTheTypesThatDropIt) {
    // Input and expected text. The keyword counts in any case, after leading blanks and when
    // followed by a blank, a tab or the end of the text; "where_id" and "whereabouts" are
    // therefore left alone.
    const std::pair<std::string, std::string> casos[] = {
        {"where Cuenta = 'PR001'", "Cuenta = 'PR001'"},
        {"  WHERE  Cuenta = 'PR001' ", "Cuenta = 'PR001'"},
        {"Where\tId = 1", "Id = 1"},
        {"WHERE", ""},
        // Only the keyword: the letters inside names and literals stay.
        {"Nombre = 'Somewhere'", "Nombre = 'Somewhere'"},
        {"whereabouts = 1", "whereabouts = 1"},
        {"where_id = 2", "where_id = 2"},
        {"Id = 1 where", "Id = 1 where"},
        {"", ""},
    };
    for (const auto& [entrada, esperada] : casos) EXPECT_EQ(QuitaWhereInicial(entrada), esperada) << entrada;

    // The member keeps the cleaned text for "OC"; other types keep theirs as written.
    std::string oc = "where Cuenta = 'PR001'";
    Busqueda b;
    b.TC = "OC";
    b.Filtro = &oc;
    // The result is not needed: the call is made for its effect on oc, which it rewrites through
    // b.Filtro.
    ArmaSentencia(b);
    EXPECT_EQ(oc, "Cuenta = 'PR001'");
    std::string fc = "  Cuenta = 'CL001'";
    b.TC = "FC";
    b.Filtro = &fc;
    // Three blanks after AND: one from the joining text and the two that fc starts with.
    EXPECT_NE(ArmaSentencia(b).Texto.find("AND   Cuenta = 'CL001'"), std::string::npos);
    EXPECT_EQ(fc, "  Cuenta = 'CL001'");
}

TEST_F(SentenciasTest, SettingsAreReadFromTheDatosGroupAndMissingOnesAreOff) {
    // Read before this test stores any setting, so these are the values for absent keys.
    AjustesBusqueda a = comprobantes::LeeAjustesBusqueda();
    EXPECT_FALSE(a.UsaRemitoContado);
    EXPECT_FALSE(a.EntregaParcialRemito);
    EXPECT_FALSE(a.FacturaNPPreparadas);
    EXPECT_EQ(a.VigenciaPresupuestos, 0);
    EXPECT_FALSE(a.NPSinAprobarNo);

    ResetConfiguracion();
    Ajuste("UsaRemitoContado", "si");
    Ajuste("EntregaParcialRemito", "SI");
    // Surrounding blanks are accepted for this setting, but not for UsaRemitoContado, where " SI"
    // further down reads as off. Case is ignored in both.
    Ajuste("FacturaNPPreparadas", " Si ");
    // The leading number counts and the rest is dropped, giving 30; "treinta" below has no number
    // and gives 0.
    Ajuste("VigenciaPresupuestos", "30 dias");
    // The member is true when the stored value is "no"; an absent key leaves it false, as the
    // first block checks.
    Ajuste("NPSinAprobar", "no");
    a = comprobantes::LeeAjustesBusqueda();
    EXPECT_TRUE(a.UsaRemitoContado);
    EXPECT_TRUE(a.EntregaParcialRemito);
    EXPECT_TRUE(a.FacturaNPPreparadas);
    EXPECT_EQ(a.VigenciaPresupuestos, 30);
    EXPECT_TRUE(a.NPSinAprobarNo);

    ResetConfiguracion();
    Ajuste("VigenciaPresupuestos", "treinta");
    Ajuste("UsaRemitoContado", " SI");
    a = comprobantes::LeeAjustesBusqueda();
    EXPECT_EQ(a.VigenciaPresupuestos, 0);
    EXPECT_FALSE(a.UsaRemitoContado);
}

}  // namespace
