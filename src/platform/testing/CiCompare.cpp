#include "testing/CiCollation.h"

// The comparison alone, without SQLite, so that the sqlite3 shell extension
// can carry it too.

namespace testing_support {

namespace {

constexpr unsigned char kLatin1Lead = 0xC3;

std::string_view TrimTrailingBlanks(std::string_view s) noexcept {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// afterLead: the previous byte was 0xC3, so this one is the second byte of
// U+00C0..U+00FF. Both texts share it while their prefixes compare equal:
// folding never produces or changes a 0xC3 byte.
unsigned char Fold(unsigned char c, bool afterLead) noexcept {
    if (afterLead) {
        if (c >= 0x80 && c <= 0x9E && c != 0x97) return static_cast<unsigned char>(c + 0x20);
        return c;
    }
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + ('a' - 'A'));
    return c;
}

}  // namespace

int CompareCiAs(std::string_view a, std::string_view b) noexcept {
    a = TrimTrailingBlanks(a);
    b = TrimTrailingBlanks(b);
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    bool afterLead = false;
    for (size_t i = 0; i < common; ++i) {
        const auto ca = Fold(static_cast<unsigned char>(a[i]), afterLead);
        const auto cb = Fold(static_cast<unsigned char>(b[i]), afterLead);
        if (ca != cb) return ca < cb ? -1 : 1;
        afterLead = static_cast<unsigned char>(a[i]) == kLatin1Lead;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace testing_support
