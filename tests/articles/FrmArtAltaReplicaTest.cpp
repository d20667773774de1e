// The article window killed after storing an article but before every
// target has it: the note stored with the row lets the next start-up serve
// it. The demo installation gives the points of sale and the group server.

#include "articles/FrmArtAlta.h"
#include "forms/Constants.h"
#include "propagation/ModGruposEmp.h"
#include "propagation/PropagationFixture.h"
#include "runtime/Strings.h"
#include "support/DiesAtRefusal.h"

namespace {

using propagation_test::Id;

class ArticleReplicaTest : public propagation_test::PropagationTest {
protected:
    void TearDown() override { FrmArtAlta::LiberaInstancia(); }

    // Runs `guarda` in a child process that dies when a point of sale's
    // refusal shows, before the other targets are served.
    void GuardaYMuere(const std::function<void()>& guarda) {
        fx.Db("POS1").Execute("CREATE TRIGGER no_articulo BEFORE INSERT ON V_MA_ARTICULOS BEGIN "
                              "SELECT RAISE(ABORT, 'rechazado'); END");
        fx.Db("POS1").Execute("CREATE TRIGGER no_cambio BEFORE UPDATE ON V_MA_ARTICULOS BEGIN "
                              "SELECT RAISE(ABORT, 'rechazado'); END");
        fx.Suelta("POS1");
        fx.Suelta("OSTRANA");
        const int estado = test_support::DiesAtRefusal(guarda);
        ASSERT_TRUE(test_support::DiedAtRefusal(estado)) << "the save did not stop at the refusal: " << estado;
        fx.Db("POS1").Execute("DROP TRIGGER no_articulo");
        fx.Db("POS1").Execute("DROP TRIGGER no_cambio");
    }
    std::string Notas() { return fx.Main().Scalar("SELECT count(*) FROM AUX_REPLICA"); }
    std::string Descripcion(const std::string& base, const std::string& barra) {
        return fx.Db(base).Scalar("SELECT Descripcion FROM V_MA_ARTICULOS WHERE CodigoBarra = '" + Id(barra) + "'");
    }
};

// Both ways the window stores an article: a new one, and a stored one
// written back.
TEST_F(ArticleReplicaTest, AnArticleAKilledSaveOwedTheTargetsIsServedByTheNextStart) {
    struct Caso {
        const char* nombre;
        const char* barra;
        bool guardado;
    };
    const std::string barraGuardada = vb::Trim(fx.Articulo("OSTRANA", "1001", "CodigoBarra"));
    ASSERT_FALSE(barraGuardada.empty());
    for (const Caso& caso : {Caso{"nuevo", "7790000000017", false}, Caso{"guardado", barraGuardada.c_str(), true}}) {
        SCOPED_TRACE(caso.nombre);
        GuardaYMuere([&] {
            FrmArtAlta& v = FrmArtAlta::Instancia();
            v.Show(forms::vbModeless);
            v.DesdeConsulta = true;
            v.Campo("Codigo").SetText(caso.barra);
            if (caso.guardado) v.CampoValida(v.Campo("Codigo"));
            v.Campo("Descripcion").SetText("YERBA DEL CORTE");
            v.Campo("Costo").SetText("100");
            v.Campo("Precio").SetText("130");
            v.DispatchKeyDown(forms::vbKeyF2, 0);
        });
        EXPECT_EQ(Descripcion("OSTRANA", caso.barra), "YERBA DEL CORTE");
        EXPECT_EQ(Notas(), "1");
        EXPECT_NE(Descripcion("GRUPO", caso.barra), "YERBA DEL CORTE");

        ReplicaPendientes();
        EXPECT_EQ(Notas(), "0");
        for (const char* base : {"POS1", "POS2", "GRUPO"})
            EXPECT_EQ(Descripcion(base, caso.barra), "YERBA DEL CORTE") << base;
    }
}

}  // namespace
