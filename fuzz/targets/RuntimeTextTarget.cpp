#include <cstring>
#include <string>

#include "FuzzTargets.h"
#include "runtime/Currency.h"
#include "runtime/DateTime.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Locale.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"

namespace fuzz {

// Input: a text, a line break, a format picture. The text is read as every
// kind of value in both locales and the values formatted with the picture.
int RuntimeText(const uint8_t* data, size_t size) {
    std::string_view rest = Text(data, size);
    const std::string text(TakeLine(rest));
    const std::string picture(rest);
    auto guarded = [](auto&& f) {
        try {
            f();
        } catch (const vb::RuntimeError&) {
        }
    };
    for (const vb::Locale& locale : {vb::Locale::esAR(), vb::Locale::enUS()}) {
        vb::ScopedLocale pinned(locale);
        guarded([&] { (void)vb::Val(text); });
        // A number read back from its own exact text is the same number.
        if (auto number = vb::ReadNumberText(text, locale)) {
            auto again = vb::ReadNumberText(*number, vb::Locale::enUS());
            if (!again || *again != *number) Broken("number text does not read back: " + *number);
            guarded([&] { (void)vb::FormatDecimalText(*number, picture, locale); });
        }
        guarded([&] { (void)vb::Currency::fromText(text); });
        guarded([&] { (void)vb::Currency::fromLocaleText(text, locale); });
        if (auto date = vb::ReadDateText(text, locale)) {
            guarded([&] { (void)vb::Format(vb::Variant(*date), picture, locale); });
            guarded([&] { (void)vb::DateText(*date, locale); });
        }
        guarded([&] { (void)vb::Format(vb::Variant(text), picture, locale); });
        guarded([&] { (void)vb::Format(vb::Variant(vb::Val(text)), picture, locale); });
        guarded([&] { (void)vb::Variant(text).toCurrency(); });
        guarded([&] { (void)vb::Variant(text).toDate(); });
        guarded([&] { (void)vb::Variant(text).toLong(); });
    }
    guarded([&] { (void)vb::LikeText(text, picture, vb::Compare::Text); });
    if (size >= 16) {
        double serial;
        int64_t seconds;
        std::memcpy(&serial, data, sizeof serial);
        std::memcpy(&seconds, data + 8, sizeof seconds);
        guarded([&] { (void)vb::DateTime::fromSerial(serial).addSeconds(seconds).toIso(); });
    }
    return 0;
}

}  // namespace fuzz
