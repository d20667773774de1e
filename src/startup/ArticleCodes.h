#pragma once
// Resolution of what an operator typed or scanned into one row of the article
// master V_MA_ARTICULOS: the article id, its barcode, box (DUN) barcode, one
// of four alternate barcodes or a supplier's own code, with an optional
// quantity prefix ("3*777") or batch prefix ("15A777").
//
// Codes are compared right-aligned in 25 characters (purchase lists in 4);
// every value is bound as a parameter. The row handed back carries every
// column of the article plus UDBASE (the article's own unit); a box or
// alternate barcode hit adds a second IDUNIDAD column with that barcode's
// unit (the article's own when it has none), after the article's own.

#include <cstdint>
#include <string>

#include "ado/Connection.h"
#include "runtime/Currency.h"

// Message of a refused article of another business unit.
inline constexpr const char* kMsgArticuloOtraUnidad =
    "Este articulo pertenece a una unidad de negocio distinta a la seleccionada";

// Returns true when an article was found and not refused. In order:
//  CodArticulo        in/out: loses its prefixes; on a hit the article's IdArticulo
//  RsArticulo         in/out: opened (created when null) on the found row, or without rows
//  SoloLectura        true: forward-only read-only; false: dynamic, optimistic
//  BuscaPorIdArticulo in/out: true tries id and barcode on the text before the
//                     minus-sign rule; set false for texts of 3 characters or fewer
//  Descripcion        out: Descripcion of the row found
//  CuentaProveedor    supplier account of the supplier-code lookups (blank: none)
//  UdBase             out: "" then UdBase of each row a lookup returns
//  IdListaCompra      purchase list of the supplier lookup (blank: not used)
//  Cantidad           out: the quantity of a quantity prefix
//  Precio             left unchanged
//  Lote               out: the batch of a batch prefix
//  TipoComprobante    "FP", "NCFP" and "NP" skip the business-unit check
//  AvisoUnidadNegocio in/out: 0 shows the message and refuses an article of
//                     another unit; 1 becomes 2 and accepts; other values accept
// Run-time errors go to ManejoErrores under "ExisteArticulo": retry repeats
// the step, ignore goes on, anything else returns false.
bool ExisteArticulo(std::string& CodArticulo, ado::RecordsetPtr& RsArticulo, bool SoloLectura,
                    bool& BuscaPorIdArticulo, std::string& Descripcion, const std::string& CuentaProveedor,
                    std::string& UdBase, const std::string& IdListaCompra, double& Cantidad, vb::Currency& Precio,
                    std::string& Lote, const std::string& TipoComprobante, int16_t& AvisoUnidadNegocio);
