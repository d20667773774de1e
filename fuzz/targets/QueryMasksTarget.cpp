/*
 * Feeds the input to the mask record reader, checks that its written form settles, then runs the
 * file-based readers over the same bytes.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTargets.h"
#include "lookup/MascarasConsulta.h"
#include "runtime/Errors.h"
#include "testing/TempDir.h"

namespace fuzz {

// A mask file of any bytes reads into records; a record written and read
// again is the record read.
int QueryMasks(const uint8_t* data, size_t size) {
    using R = RegistroMascaraConsulta;
    static const testing_support::TempDir folder{"var-fuzz-masks"};
    const std::string bytes(Text(data, size));
    const R first = R::Deserializa(bytes);
    const R again = R::Deserializa(first.Serializa());
    const R third = R::Deserializa(again.Serializa());
    // The comparison begins with the second reading: the first round trip may still change the
    // record, but from then on these five fields must stay equal.
    if (third.Titulo != again.Titulo || third.Tabla != again.Tabla || third.Campos != again.Campos ||
        third.Condicion != again.Condicion || third.FinLinea != again.FinLinea)
        Broken("a mask record changes each time it is written");
    (void)first.PerteneceA("V_MA_ARTICULOS");

    const std::string file = (folder / "consultas.tlv").string();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    // Only vb::RuntimeError counts as a valid answer to a malformed file; another exception leaves
    // the target.
    try {
        R found;
        (void)LeeMascaras(file);
        (void)BuscaMascara(file, "V_MA_ARTICULOS", found);
    } catch (const vb::RuntimeError&) {
    }
    return 0;
}

}  // namespace fuzz
