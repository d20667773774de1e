// Accumulation of the document lines and the document total with its
// perceptions. Each grid row is one step of Totalizar's answer protocol:
// its cells are read and its amounts worked out before anything is added,
// so a repeated row is never counted twice and an ignored row not at all.

#include <cmath>
#include <optional>

#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "forms/Form.h"
#include "forms/Host.h"
#include "pricing/Documento.h"
#include "pricing/FrmMvVentasTotales.h"
#include "runtime/Format.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"
#include "startup/Configuration.h"
#include "startup/Formatting.h"
#include "startup/Settings.h"
#include "suite/Suite.h"

namespace {

constexpr const char* kCuentaRecargoDefecto = "43101";

// Reads one grid row by column, converting the cell text on each call. It only refers to the grid,
// which must outlive it. A row whose column 0 is blank counts as empty.
class Fila {
public:
    Fila(forms::FlexGrid& grid, int fila) : grid_(grid), fila_(fila) {}
    std::string Txt(int col) const { return grid_.TextMatrix(fila_, col); }
    vb::Currency Cur(int col) const { return suite::gUtil().ConvierteAMoneda(vb::Variant(Txt(col))); }
    double Dbl(int col) const { return suite::gUtil().ConvierteADoble(vb::Variant(Txt(col))); }
    bool Vacia() const { return vb::Trim(Txt(0)).empty(); }

private:
    forms::FlexGrid& grid_;
    int fila_;
};

vb::Currency Moneda(double valor) { return vb::Currency::fromDouble(valor); }

// A blank setting falls back to the default account, so the concepts loop always has an account to
// recognise card surcharges by.
std::string CuentaRecargo() {
    std::string aux;
    const std::string cuenta = Cfg("CtaRecargo", aux, "DATOS");
    return vb::Trim(cuenta).empty() ? kCuentaRecargoDefecto : cuenta;
}

}  // namespace

// Splits VAT and net by rate over three slots, filled in the order the rates first appear. With
// lines at 21, 10.5 and 21, the first opens slot 1, the second opens slot 2 and the third adds to
// slot 1. Rates are matched by exact equality, so the callers narrow them to float in the same
// way.
void clsTotales::Documento::AcumulaPorAlicuota(float AlicuotaLinea, vb::Currency IvaLinea, vb::Currency NetoLinea) {
    if (Alicuota1 == 0 && AlicuotaLinea != 0) {
        Alicuota1 = AlicuotaLinea;
    } else if (Alicuota2 == 0 && AlicuotaLinea != 0) {
        // A rate already held in slot 1 must not open slot 2, or one rate's amounts would be
        // reported in two places.
        if (AlicuotaLinea != Alicuota1) Alicuota2 = AlicuotaLinea;
    } else if (Alicuota3 == 0 && AlicuotaLinea != 0) {
        if (AlicuotaLinea != Alicuota1 && AlicuotaLinea != Alicuota2) Alicuota3 = AlicuotaLinea;
    }
    if (AlicuotaLinea == Alicuota1) {
        ImporteIVA1 += IvaLinea;
        NetoGravado1 += NetoLinea;
    } else if (AlicuotaLinea == Alicuota2) {
        ImporteIVA2 += IvaLinea;
        NetoGravado2 += NetoLinea;
    } else if (AlicuotaLinea == Alicuota3) {
        ImporteIVA3 += IvaLinea;
        NetoGravado3 += NetoLinea;
    }
}

// Adds the service rows: the hourly price in column 6 times the time in column 2. Exempt rows go
// to the non-taxed net and carry no VAT; the others go to the taxed net, the VAT totals and the
// rate slots.
void clsTotales::Documento::AcumulaServicios() {
    if (!MSFlexGrid1) return;
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        const bool sigue = pasos.run([&] {
            forms::DoEvents();
            const Fila f(*MSFlexGrid1, r);
            if (f.Vacia()) return;
            const double tasaPropia = f.Dbl(23);
            // A rate of 0 in column 23 means the row has none of its own and uses the general one.
            const double tasa = tasaPropia != 0 ? tasaPropia : t.gAlicIVA;
            const vb::Currency precio = f.Cur(6);
            const double minutos = ConvierteAMinutos(f.Txt(2), "HHHH", "MM", 1);
            // A price of 1200 an hour for 90 minutes gives 1200 x 90 / 60 = 1800.
            const vb::Currency importe = Moneda(precio.toDouble() * minutos / 60);
            const bool exento = vb::Trim(f.Txt(5)) == "1" || ExIvaServicios;
            vb::Currency iva, recargo;
            // The VAT follows the time charged, whatever its sign, like the amount.
            if (!exento && precio > vb::Currency()) {
                // At 21 percent the same row carries 252 / 60 x 90 = 378 of VAT. The surcharge
                // rate passed on is half the row's VAT rate, here 10.5.
                iva = Moneda(t.ImporteIVA(precio, tasa) / 60 * minutos);
                recargo = Moneda(t.ImporteIVAREC(precio, Moneda(tasa / 2)).toDouble() / 60 * minutos);
            }

            Parcial += importe;
            ServiciosSinIVA += importe;
            if (exento) {
                NetoNoGravado += importe;
                NetoNOGravadoServicios += importe;
            } else {
                NetoGravado += importe;
                NetoGravadoServicios += importe;
                TotalIVA += iva;
                ImporteIvaServicios += iva;
                TotalIVARec += recargo;
            }
            if (tasaPropia != 0) {
                TieneTasaIVADiferencial = true;
                if (!exento) AcumulaPorAlicuota(static_cast<float>(tasaPropia), iva, importe);
            } else if (iva > vb::Currency() && !exento) {
                AcumulaPorAlicuota(static_cast<float>(t.gAlicIVA), iva, importe);
            }
        });
        if (!sigue) return;
    }
}

void clsTotales::Documento::AcumulaArticulos() {
    // Cleared here as well as in Inicializa, so totalling the same document again does not add the
    // units twice.
    t.mTotalBL = t.mTotalM3 = t.mTotalKG = vb::Currency();
    vb::Currency TotalAdicional;
    if (MSFlexGrid2) {
        for (int r = 1; r < MSFlexGrid2->Rows(); ++r) {
            const bool sigue = pasos.run([&] {
                const Fila f(*MSFlexGrid2, r);
                const bool exento = vb::ValLocal(vb::Trim(f.Txt(19))) != 0 || ExIvaArticulos;
                if (f.Vacia()) return;

                const vb::Currency m3 = gUnidadM3.empty() ? vb::Currency() : f.Cur(65);
                // With no BL unit set, this total adds up the quantity in column 8 instead,
                // whereas M3 and KG add nothing.
                const vb::Currency bl = gUnidadBL.empty() ? f.Cur(8) : f.Cur(66);
                const vb::Currency kg = gUnidadKG.empty() ? vb::Currency() : f.Cur(67);

                vb::Currency precioFinal = f.Cur(17);
                vb::Currency precio = f.Cur(20);
                const double cantidad = f.Cur(8).toDouble();
                const double descuento = f.Dbl(14);
                // The discount comes off before VAT is worked out, so net, VAT and surcharge all
                // rest on the discounted price.
                precio = t.ImporteMenosPorcDto(precio, descuento);
                const vb::Currency impuestoUnitario = f.Cur(43);
                // The internal tax is totalled on its own in ImpuestoInterno. Left inside the
                // final price, it would be split again into net and VAT below.
                if (t.mPreciosFinales) precioFinal = precioFinal - impuestoUnitario;
                const double tasa = f.Dbl(36);

                vb::Currency iva, recargo;
                if (!exento) {
                    iva = Moneda(t.ImporteIVA(precio, tasa) * cantidad);
                    recargo = Moneda(
                        t.ImporteIVAREC(precio, suite::gUtil().ConvierteAMoneda(vb::Variant(t.mAlicIVARec))).toDouble() *
                        cantidad);
                }
                const vb::Currency adicional = f.Cur(99);
                const vb::Currency importe = Moneda(precio.toDouble() * cantidad);
                const vb::Currency interno = Moneda(impuestoUnitario.toDouble() * cantidad);
                const vb::Currency itc = Moneda(f.Cur(96).toDouble() * cantidad);

                // Final prices: the line's VAT is what its final price leaves
                // over the net, so the document adds up to the prices shown.
                vb::Currency netoLinea = importe, ivaLinea = iva;
                // Lines with a discount are left out because the discount was applied to precio
                // here but not to precioFinal, so the two would not be comparable.
                if (!exento && !t.mPreciosFinalesNeto && (vb::EqualsNoCase(letra, "B") || t.mPreciosFinales) &&
                    !vb::EqualsNoCase(t.mTc, "FP") && !vb::EqualsNoCase(t.mTc, "NCFP") &&
                    !vb::EqualsNoCase(t.mTc, "NP") && descuento <= 0) {
                    const vb::Currency final = Moneda(precioFinal.toDouble() * cantidad);
                    const vb::Currency diferencia = (netoLinea + ivaLinea) - final;
                    if (std::fabs(diferencia.toDouble()) > 0.001 && tasa > 0) {
                        // Take one unit at net 82.64, 21 percent and a final price of 100. Net
                        // plus VAT is 82.64 + 17.3544 = 99.9944, which is 0.0056 short. The net
                        // becomes 100 / 1.21 = 82.6446 and the VAT the remaining 17.3554, so the
                        // two add up to exactly 100.
                        netoLinea = Moneda(final.toDouble() / (tasa / 100 + 1));
                        ivaLinea = final - netoLinea;
                    }
                }

                t.mTotalM3 += m3;
                t.mTotalBL += bl;
                t.mTotalKG += kg;
                if (!exento) {
                    TotalIVA += ivaLinea;
                    // The amounts kept by category take the VAT and net as first computed, while
                    // TotalIVA, NetoGravado and the rate slots take the adjusted ones, so the two
                    // sets can differ slightly.
                    ImporteIvaInsumos += iva;
                    TotalIVARec += recargo;
                }
                TotalAdicional += adicional;
                Parcial += importe + adicional;
                RepuestosSinIVA += importe + adicional;
                ImpuestoInterno += interno;
                ImpuestoITC += itc;
                t.mImporteIVAInsumos += iva;
                if (!exento) {
                    NetoGravado += netoLinea;
                    NetoGravadoInsumos += importe;
                } else {
                    NetoNoGravado += importe;
                    NetoNOGravadoInsumos += importe;
                }
                if (tasa != 0 && ivaLinea != vb::Currency()) {
                    TieneTasaIVADiferencial = true;
                    if (!exento) AcumulaPorAlicuota(static_cast<float>(tasa), ivaLinea, netoLinea);
                } else if (ivaLinea > vb::Currency() && !exento) {
                    AcumulaPorAlicuota(static_cast<float>(t.gAlicIVA), ivaLinea, netoLinea);
                }
            });
            if (!sigue) return;
        }
    }
    pasos.run([&] {
        // This waits for the last row because the choice depends on the finished NetoGravado: if
        // there is taxed net, it takes the whole additional amount, otherwise the non-taxed net
        // does.
        if (TotalAdicional > vb::Currency()) {
            if (NetoGravado > vb::Currency()) NetoGravado += TotalAdicional;
            else NetoNoGravado += TotalAdicional;
        }
    });
}

// Adds the other concepts and gathers what the perceptions need, so it has to run before
// CalculaTotalYPercepciones. Rows of type "RB" and "RI" are perceptions given directly as amounts:
// they go to PercepcionIB and PercepcionIVA and stay out of Parcial, the nets and the VAT.
void clsTotales::Documento::AcumulaOtrosConceptos() {
    if (!MSFlexGrid3) return;
    RecargoTarjeta = vb::Currency();
    for (int r = 1; r < MSFlexGrid3->Rows(); ++r) {
        const bool sigue = pasos.run([&] {
            const Fila f(*MSFlexGrid3, r);
            const vb::Currency importe = f.Cur(1);
            // Summed before the empty-row check, so a surcharge row counts even when its column 0
            // is blank. The perceptions later take this sum out of their base.
            if (vb::EqualsNoCase(vb::Trim(f.Txt(3)), CuentaRecargo())) RecargoTarjeta += importe;
            if (f.Vacia()) return;
            const std::string tipo = f.Txt(4);
            if (vb::EqualsNoCase(tipo, "RB")) {
                PercepcionIB += importe;
                return;
            }
            if (vb::EqualsNoCase(tipo, "RI")) {
                PercepcionIVA += importe;
                return;
            }
            // Column 6 has two uses: "-1" marks an exempt row, and other values are read as the
            // row's VAT rate.
            const bool exento = ExIvaOtros || f.Txt(6) == "-1";
            const double tasaPropia = f.Dbl(6);
            vb::Currency iva, recargo;
            if (!exento) {
                iva = Moneda(t.ImporteIVA(importe, 0));
                recargo = t.ImporteIVAREC(importe, vb::Currency());
            }

            OtrosSinIVA += importe;
            Parcial += importe;
            if (exento) {
                NetoNoGravado += importe;
                NetoNOGravadoOtrosC += importe;
            } else {
                NetoGravado += importe;
                NetoGravadoOtrosC += importe;
                TotalIVA += iva;
                ImporteIvaOtrosC += iva;
                TotalIVARec += recargo;
                t.mImporteIVAOtros += iva;
            }
            // An exempt row still has iva at zero here, so it reaches neither branch and opens no
            // rate slot.
            if (tasaPropia != 0 && iva != vb::Currency()) {
                TieneTasaIVADiferencial = true;
                if (!ExIvaOtros) AcumulaPorAlicuota(static_cast<float>(tasaPropia), iva, importe);
            } else if (!ExIvaOtros && iva != vb::Currency()) {
                AcumulaPorAlicuota(static_cast<float>(t.gAlicIVA), iva, importe);
            }
        });
        if (!sigue) return;
    }
}

namespace {

struct Percepcion {
    double tasa = 0;
    bool excluida = false;
    vb::Currency minimo;
};

// The perception row of a code; nullopt when there is none.
std::optional<Percepcion> LeePercepcion(const std::string& codigo) {
    auto& util = suite::gUtil();
    std::string sql = "Select * from V_Ta_Percepcion  with(nolock)  where IdPercepcion = " +
                      gDB().SQLValue(vb::Variant(util.FormatoCodigo(std::string_view(vb::Trim(codigo)), 4)));
    ado::Recordset rs;
    gDB().AbrirRecordset(sql, rs);
    std::optional<Percepcion> p;
    // A recordset that did not open is treated like one without rows: p stays empty, and the
    // callers then add no perception of their own.
    if (rs.State() != 0 && !rs.Eof()) {
        p = Percepcion{};
        p->tasa = util.ConvierteADoble(util.ValorCampo(rs("Percepcion")));
        p->excluida = vb::TextOf(util.ValorCampo(rs("CIVA_Excluir3"))) == "1";
        p->minimo = util.ConvierteAMoneda(util.ValorCampo(rs("MinimoNoImponible")));
    }
    gDB().CierraRecordset(rs);
    return p;
}

// Comparing sizes lets a negative document pass the minimum too: a net of -5000 exceeds a minimum
// of 1000.
vb::Currency Abs(vb::Currency c) { return c < vb::Currency() ? -c : c; }

}  // namespace

void clsTotales::Documento::PercepcionIVADelCliente() {
    const std::optional<Percepcion> fila = LeePercepcion(IdPercIVA);
    // Each perception is measured against its own non-taxable minimum.
    vb::Currency minimo;
    if (fila && fila->tasa > 0 && !fila->excluida) {
        minimo = fila->minimo;
        // With a taxed net of 10000, no internal taxes, a card surcharge of 500 and a rate of 3,
        // this adds 9500 x 3 / 100 = 285 to what the "RI" rows gave.
        const vb::Currency base = NetoGravado + ImpuestoInterno + ImpuestoITC - RecargoTarjeta;
        PercepcionIVA = Moneda(PercepcionIVA.toDouble() + base.toDouble() * fila->tasa / 100);
    }
    // The test uses NetoGravado alone, not the base above. At or below the minimum the whole
    // perception is dropped, "RI" rows included. Without a usable row the minimum is 0, so only a
    // zero net clears it.
    if (Abs(NetoGravado) <= Abs(minimo)) {
        PercepcionIVA = vb::Currency();
        return;
    }
    if (!fila) return;
    t.mPorcentajeRetIVA = Moneda(fila->tasa);
    const bool variasAlicuotas = (Alicuota1 > 0 && Alicuota2 > 0) || (Alicuota3 > 0 && Alicuota1 > 0) ||
                                 (Alicuota2 > 0 && Alicuota3 > 0);
    // A perception excluded for the customer is no part of the final price.
    if (t.mPreciosFinales && !variasAlicuotas && !fila->excluida) {
        const double P = fila->tasa, G = t.gAlicIVA;
        vb::Currency N = Moneda(t.mTotal.toDouble() - (ImpuestoInterno + ImpuestoITC).toDouble() * (1 + P / 100));
        // With mTotal 12503, internal taxes of 100, P = 3 and G = 21, the line above leaves 12503
        // - 103 = 12400, and the net is 12400 / 1.24 = 10000. VAT of 2100, the taxes and a
        // perception of 10100 x 3 / 100 = 303 bring the sum back to 12503.
        N = Moneda(N.toDouble() / (1 + P / 100 + G / 100));
        RepuestosSinIVA = Parcial = NetoGravado = N;
        // Taking VAT as the rounded gross less the net keeps net plus VAT equal to that gross,
        // with no stray rounding unit.
        TotalIVA = Moneda(NetoGravado.toDouble() * (G / 100 + 1)) - NetoGravado;
        ImporteIVA1 = TotalIVA;
        NetoGravado1 = NetoGravado;
        PercepcionIVA = Moneda((NetoGravado + ImpuestoInterno + ImpuestoITC).toDouble() * P / 100);
    }
}

// Works like the VAT perception: add the amount for the rate, drop it at or below the minimum,
// then fit it inside a final price. It differs in that the branch decides whether the internal
// taxes are part of the base.
void clsTotales::Documento::PercepcionIBDelCliente() {
    const std::optional<Percepcion> fila = LeePercepcion(IDPercIB);
    vb::Currency minimo;
    vb::Currency R;
    if (fila) {
        R = Moneda(fila->tasa);
        if (R > vb::Currency()) {
            minimo = fila->minimo;
            const vb::Currency M = (NetoGravado + ImpuestoInterno + ImpuestoITC - RecargoTarjeta) * R;
            PercepcionIB += Moneda(M.toDouble() / 100);
        }
    }
    if (Abs(NetoGravado) <= Abs(minimo)) {
        PercepcionIB = vb::Currency();
        return;
    }
    if (!fila) return;
    t.mPorcentajeRetIB = R;
    const bool variasAlicuotas = (Alicuota1 > 0 && Alicuota2 > 0) || (Alicuota3 > 0 && Alicuota1 > 0) ||
                                 (Alicuota2 > 0 && Alicuota3 > 0);
    // Leaving here keeps the perception added above as an extra on top of the net, with the net
    // and VAT untouched.
    if (!(t.mPreciosFinales || t.mPreciosFinalesPerc) || variasAlicuotas || !(R > vb::Currency())) return;
    const double G = t.gAlicIVA, r = R.toDouble();
    std::string aux;
    const std::string puntoVenta = Cfg("PuntoVentaRentas", aux, "DATOS");
    // Both numbers are brought to four digits first, so "1" and "0001" name the same branch.
    const bool mismaSucursal =
        vb::Format(vb::Variant(Sucursal), "0000") == vb::Format(vb::Variant(puntoVenta), "0000");
    vb::Currency N;
    if (!mismaSucursal) {
        // In another branch the internal taxes bear no perception, so they come off whole. With
        // mTotal 12500, taxes of 100, r = 3 and G = 21, the net is 12400 / 1.24 = 10000 and the
        // perception 300, and 10000 + 2100 + 100 + 300 gives 12500 again.
        N = t.mTotal - (ImpuestoInterno + ImpuestoITC);
    } else if (!t.mPreciosFinalesPerc) {
        N = t.mTotal - Moneda((ImpuestoInterno + ImpuestoITC).toDouble() * (r / 100 + 1));
    } else {
        return;
    }
    N = Moneda(N.toDouble() / (r / 100 + 1 + G / 100));
    RepuestosSinIVA = NetoGravado = Parcial = N;
    TotalIVA = Moneda(NetoGravado.toDouble() * (G / 100 + 1)) - NetoGravado;
    ImporteIVA1 = TotalIVA;
    NetoGravado1 = NetoGravado;
    // This base must match the way N was reached: the taxes are included only where they were also
    // taken out with their share of the perception.
    const vb::Currency base = mismaSucursal ? NetoGravado + ImpuestoInterno + ImpuestoITC : NetoGravado;
    PercepcionIB = Moneda((base * R).toDouble() / 100);
}

// Runs after the rows are accumulated. The total comes first, without perceptions, because both
// perception methods work back from mTotal when prices are final. Supplier documents stop after
// the total. If a step ends the operation, the later ones do not run.
void clsTotales::Documento::CalculaTotalYPercepciones() {
    if (!pasos.run([&] {
            t.mTotal = TotalIVA + TotalIVARec + NetoGravado + NetoNoGravado + ImpuestoInterno + ImpuestoITC;
        }))
        return;
    if (t.mEsProveedores) return;
    if (!pasos.run([&] {
            if (!vb::Trim(IdPercIVA).empty() && EsAgenteRetencionGanancias()) PercepcionIVADelCliente();
        }))
        return;
    if (!pasos.run([&] {
            if (!vb::Trim(IDPercIB).empty() && EsAgenteRetencion()) PercepcionIBDelCliente();
        }))
        return;
    // Rounding waits until both perceptions are finished, so the calculations above work with
    // unrounded four-decimal amounts.
    pasos.run([&] {
        PercepcionIB = RedondeaImporte(PercepcionIB, -1);
        PercepcionIVA = RedondeaImporte(PercepcionIVA, -1);
    });
}
