#pragma once
// The article window's client of the product-information web service: the
// product's description, brand, unit, picture name and the shops' reference
// prices for a barcode, and the product's picture and each shop's icon as
// files. The article window derives from it, so these members are the
// window's own.
//
// Every part of an address that comes from data (barcode, shop name, key) is
// percent-encoded as its own component; the base address must be http or
// https. Requests are bounded by time-outs and a size limit, and no address
// carrying the key is ever put into a message.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Currency.h"
#include "runtime/DateTime.h"

namespace product_info {

class JsonValue;

// One reference price of a shop.
struct PriceListItem {
    vb::DateTime priceDate;
    std::string commerce;
    vb::Currency currentPrice;
    bool isAvailable = false;
    int32_t availableQuantity = 0;
    std::string url;
};

// Bounds of every request to the services.
struct RequestLimits {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    std::size_t maxBodyBytes = 8u * 1024u * 1024u;
};

// Escapes the path part of an address (after scheme and host, before the
// first "?" or "#"): blanks, controls, characters outside ASCII (as their
// Windows-1252 byte), "%" and the characters unsafe in a path become "%XX".
// With `plus`, every "+" then becomes "%2B" and every blank "+". A text of
// more than 2048 characters raises kErrUrlTooLong.
std::string URLEncode(const std::string& text, bool plus);
// With `plus` every "+" first becomes a blank; then every "%XX" becomes its
// Windows-1252 character.
std::string URLDecode(const std::string& text, bool plus);
inline constexpr long kErrUrlTooLong = static_cast<long>(static_cast<int32_t>(0x8004D700u));

// A path segment and a query value of an address, percent-encoded as UTF-8:
// only letters, digits and "-._~" stay as they are.
std::string EncodePathSegment(const std::string& text);
std::string EncodeQueryValue(const std::string& text);

class ProductInfoClient {
public:
    virtual ~ProductInfoClient() = default;

    std::string URL_SERVICE;
    std::string API_KEY;
    std::string Description;
    std::string ImageLinkToDownload;
    std::string ImageName;
    std::string DescriptionBrand;
    std::string DescriptionUnitOfMeasurement;
    std::string ErrMessage;

    // Asks the service about a barcode. True when the product answer was read
    // whole: the members above and the reference prices are filled and
    // ErrMessage is empty; otherwise ErrMessage says why.
    bool GetProductInfo(std::string ean);
    // Fetches the product's picture (asking for JPG when a format is passed)
    // into Filename. A failure leaves an existing file as it was.
    bool DownloadProductImage(const std::string& ean, const std::string& Filename, std::string& ErrMessage,
                              std::optional<std::string> Format = std::nullopt);
    // Fetches a shop's icon (asking for ICO when a format is passed).
    bool DownloadCommerceFavIcon(const std::string& commerce, const std::string& Filename,
                                 std::string& ErrMessage, std::optional<std::string> Format = std::nullopt);

    const std::vector<PriceListItem>& Precios() const { return mPrecios; }
    RequestLimits& Limites() { return limits_; }

protected:
    std::vector<PriceListItem> mPrecios;
    // GET of `url` into Filename (a non-200 answer or a failed transfer is a
    // failure and writes nothing).
    bool Download(const std::string& url, const std::string& Filename, std::string& ErrMessage);

private:
    void ReadProductAnswer(const JsonValue& tree);
    RequestLimits limits_;
};

}  // namespace product_info
