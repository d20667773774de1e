/*
 * Checks how programs of the suite start each other. MenuExes builds a parameter string of
 * @Key=value; pairs and launches the chosen program, and LeeParametrosInicio takes such a string
 * apart on the other side. The launch tests use small shell scripts that write down what they
 * received, so the real argument and environment are checked. The password travels in the
 * environment and not in the argument. Values that could add keys of their own are refused.
 */
#include "core_fixture.h"

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "runtime/ErrorSteps.h"
#include "startup/CommandLine.h"
#include "testing/Files.h"

namespace core_test {
namespace {

TEST(ParametrosInicioTest, ReadsEachKeyAsTheSuiteWritesIt) {
    // A missing @Caja gives 1, but one present without a value gives an empty text. An equals sign
    // inside a value is dropped, so A=B becomes AB. A missing or blank UsuarioLogeado takes
    // Usuario, though not the other way round. ParametroAdicional is cut to 18 characters, here
    // from 24.
    const struct {
        const char* texto;
        const char* server;
        const char* dbname;
        const char* usuario;
        const char* logeado;
        const char* adicional;
        const char* caja;
    } casos[] = {
        // As MenuExes writes it.
        {" ; @server=S; @dbname=D; @usuario=U; @Password=; @ParametroAdicional=7|V; ostr@ ; @UsuarioLogeado = U; "
         "@Caja=3;",
         "S", "D", "U", "U", "7|V", "3"},
        {"@SERVER=S1;@DBNAME=D1;@USUARIO=u1;", "S1", "D1", "u1", "u1", "", "1"},
        {"@Server = S ; @DbName= A=B ;@Caja=;", "S", "AB", "", "", "", ""},
        {"@Usuario=ANA;@UsuarioLogeado = ;", "", "", "ANA", "ANA", "", "1"},
        {"@Usuario=ANA;@UsuarioLogeado=LUIS;", "", "", "ANA", "LUIS", "", "1"},
        // A key is never the beginning of a longer one.
        {"@UsuarioLogeado = ANA;", "", "", "", "ANA", "", "1"},
        {"@UsuarioLogeado=LUIS;@Usuario=ANA;", "", "", "ANA", "LUIS", "", "1"},
        // A pair without "=" still names its key.
        {"@DbName D;@Caja ;", "", "D", "", "", "", ""},
        {"@Caja=4;@ParametroAdicional=12|V", "", "", "", "", "12|V", "4"},
        {"@ParametroAdicional=123456789012345678901234", "", "", "", "", "123456789012345678", "1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const ParametrosInicio p = LeeParametrosInicio(c.texto);
        EXPECT_EQ(p.Server, c.server);
        EXPECT_EQ(p.DbName, c.dbname);
        EXPECT_EQ(p.Usuario, c.usuario);
        EXPECT_EQ(p.UsuarioLogeado, c.logeado);
        EXPECT_EQ(p.ParametroAdicional, c.adicional);
        EXPECT_EQ(p.Caja, c.caja);
        // ParametroAdicional may lack its closing semicolon, as in the last two cases, without
        // this counting as an error.
        EXPECT_TRUE(p.Errores.empty());
    }
}

TEST(ParametrosInicioTest, AKeyWithoutClosingSemicolonIsEmptyAndAnError5) {
    // The reader collects the error and goes on, so Server is still filled. ValorParametro, called
    // directly below, throws instead.
    const ParametrosInicio p = LeeParametrosInicio("@Server=S;@Caja=3");
    EXPECT_EQ(p.Server, "S");
    EXPECT_EQ(p.Caja, "");
    ASSERT_EQ(p.Errores.size(), 1u);
    EXPECT_EQ(p.Errores[0].Number(), 5);

    // The starting text shows that the output is emptied before the exception leaves, so no old
    // value survives.
    std::string valor = "x";
    EXPECT_THROW(ValorParametro("@Menu=M", "@Menu", valor), vb::RuntimeError);
    EXPECT_EQ(valor, "");
}

TEST(ParametrosInicioTest, PasswordOnlyWhenItsKeyIsThere) {
    // HayPassword lets a caller tell a missing key from an empty password.
    EXPECT_FALSE(LeeParametrosInicio("@Usuario=U;").HayPassword);
    const ParametrosInicio p = LeeParametrosInicio("@Usuario=U;@password= s3 ;");
    EXPECT_TRUE(p.HayPassword);
    EXPECT_EQ(p.Password, "s3");
}

TEST(ParametrosInicioTest, WrittenValuesMayNotAddKeys) {
    // The second value has no semicolon, so an @ alone is enough to be refused.
    for (const char* malo : {"7;@Usuario=ADMIN", "a@b"}) {
        SCOPED_TRACE(malo);
        EXPECT_THROW(ArmaParametrosInicio("S", "D", "U", malo, "1"), vb::RuntimeError);
    }
    // The server name is checked too, not only the additional parameter.
    EXPECT_THROW(ArmaParametrosInicio("S;@x=1", "D", "U", "", "1"), vb::RuntimeError);
}

TEST(ObtieneNombreServidorTest, KeepsTheServerPart) {
    // What remains is the text after the slash and before the colon: "A/B:1433" gives B. With
    // nothing after the slash the result is empty, and blanks are kept.
    const struct {
        const char* entrada;
        const char* salida;
    } casos[] = {{"A/B:1433", "B"}, {"A:1433", "A"}, {"A", "A"}, {"A/", ""}, {"", ""}, {" A ", " A "}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        EXPECT_EQ(ObtieneNombreServidor(c.entrada), c.salida);
    }
}

// A program of the suite that writes down how it was started.
class MenuExesTest : public CoreTest {
protected:
    // MenuExes takes these values from globals, not from its arguments; the tests expect to find
    // them again in the started program.
    void SetUp() override {
        gDB().gServidor = "SRV";
        gDB().gDBName = "OSTRANA";
        gUsuarioLogeado = "ANA";
        gClaveUsuario = "clave secreta";
        gCaja = "3";
    }

    // The script writes four lines: its folder, the number of arguments, the first argument and
    // the password variable. It renames the finished file at the end, so Salida cannot read half
    // of it. Mode 0755 leaves write permission to the owner alone.
    void Programa(const std::string& nombre) {
        const fs::path ruta = fx.dir / nombre;
        std::ofstream(ruta) << "#!/bin/sh\n"
                               "{ pwd; printf '%s\\n' \"$#\" \"$1\" \"$VAR_PASSWORD\"; } > salida.tmp\n"
                               "mv salida.tmp salida.txt\n";
        ::chmod(ruta.c_str(), 0755);
    }

    std::string Salida() {
        // The program runs on its own after MenuExes returns, so this waits for its file, up to
        // 6000 times 10 ms, about a minute.
        for (int i = 0; i < 6000 && !fs::exists(fx.dir / "salida.txt"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return testing_support::ReadFile(fx.dir / "salida.txt");
    }

    // MenuExes starts nothing for the option and says it is not implemented.
    void NoArranca(const std::string& opcion) {
        host.AnswerWhen("Opcion no Implementada!", forms::vbOK);
        std::string adicional;
        // The 77 proves that MenuExes sets the id to 0 itself when nothing starts.
        int32_t id = 77;
        MenuExes(opcion, adicional, id);
        EXPECT_EQ(id, 0);
        ASSERT_EQ(host.Messages().size(), 1u);
        EXPECT_EQ(host.Messages()[0].prompt, "Opcion no Implementada!\rComuniquese con su proveedor de sistemas");
        EXPECT_EQ(host.Messages()[0].title, "Atención");
    }
};

TEST_F(MenuExesTest, StartsTheProgramInTheFolderWithThePasswordInItsEnvironment) {
    Programa("torvanel");
    std::string adicional = "X V_TA_RUBROS";
    int32_t id = 0;
    // The option is in upper case and the file in lower case, so the program has to be found
    // regardless of case.
    MenuExes("SHELL:TORVANEL", adicional, id);
    EXPECT_GT(id, 0);
    // The leading "X " is removed from the caller's own string, and only the rest is passed on.
    EXPECT_EQ(adicional, "V_TA_RUBROS");

    // The lines are read in the order in which the script prints them.
    std::istringstream salida(Salida());
    std::string carpeta, argumentos, parametros, clave;
    std::getline(salida, carpeta);
    std::getline(salida, argumentos);
    std::getline(salida, parametros);
    std::getline(salida, clave);
    EXPECT_EQ(fs::canonical(carpeta), fs::canonical(fx.dir.Path()));
    // The whole parameter string arrives as a single argument, even with blanks in it.
    EXPECT_EQ(argumentos, "1");
    EXPECT_EQ(clave, "clave secreta");
    // Command lines can be seen by other processes, so the password must not appear there.
    EXPECT_EQ(parametros.find("secreta"), std::string::npos);

    const ParametrosInicio leidos = LeeParametrosInicio(parametros);
    EXPECT_EQ(leidos.Server, "SRV");
    EXPECT_EQ(leidos.DbName, "OSTRANA");
    EXPECT_EQ(leidos.Usuario, "ANA");
    EXPECT_EQ(leidos.UsuarioLogeado, "ANA");
    EXPECT_EQ(leidos.ParametroAdicional, "V_TA_RUBROS");
    EXPECT_EQ(leidos.Caja, "3");
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(MenuExesTest, AProgramThatCannotStartIsReported) { NoArranca("SHELL:NOEXISTE"); }

// The program gets the password: one another account could change is not
// started, as one that is missing.
TEST_F(MenuExesTest, AProgramOthersCouldChangeIsNotStarted) {
    // The file exists and can be run; the only difference from the test that succeeds is the write
    // permission for other users set next.
    Programa("torvanel");
    ::chmod((fx.dir / "torvanel").c_str(), 0757);
    NoArranca("SHELL:TORVANEL");
}

TEST_F(MenuExesTest, AValueThatWouldAddKeysStartsNothing) {
    Programa("torvanel");
    // Written as it is, this value would close @Caja and add a second @Usuario for the started
    // program to read.
    gCaja = "1;@Usuario=ADMIN";
    // Two dialogs are expected, the error raised while building the parameters and then the usual
    // notice that the option is not implemented.
    host.AnswerWhen("Ha ocurrido el Siguiente Error", vb::kAnswerIgnore);
    host.AnswerWhen("Opcion no Implementada!", forms::vbOK);
    std::string adicional;
    int32_t id = 0;
    MenuExes("SHELL:torvanel", adicional, id);
    // MenuExes hands back the id of every process it starts: none here.
    EXPECT_EQ(id, 0);
    EXPECT_EQ(host.Messages().size(), 2u);
}

TEST_F(MenuExesTest, AProgramPathRunsWithoutTheFolderInFront) {
    // The program lies outside the fixture's folder, so it can only be found if its full path is
    // used unchanged.
    testing_support::TempDir otra{"var-otra"};
    const fs::path ruta = otra / "prog";
    // Written aside and moved in place, so the file is never seen half written.
    const std::string salida = (fx.dir / "salida.txt").string();
    std::ofstream(ruta) << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << salida << ".tmp\"\nmv \"" << salida << ".tmp\" \""
                        << salida << "\"\n";
    ::chmod(ruta.c_str(), 0755);
    std::string adicional = "9";
    int32_t id = 0;
    MenuExes("SHELL:" + ruta.string(), adicional, id);
    EXPECT_GT(id, 0);
    EXPECT_NE(Salida().find("@ParametroAdicional=9;"), std::string::npos);
}

}  // namespace
}  // namespace core_test
