/*
 * Translates keysyms to names and back through two hash maps, each built from the same array on
 * its first use and only read afterwards. Both directions try their map first and fall back to
 * arithmetic on the code point for Unicode keysyms. Names made that way are cached under a mutex,
 * so the pointers handed out stay valid.
 */
#include "events/keysym_names.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tarn::xlayer {

namespace {

struct NamedKeysym {
    KeySym keysym;
    const char* name;
};

constexpr NamedKeysym keysym_names[] = {
#include "keysym_names.inc"
};

// Unicode keysyms: 0x01000000 plus the code point, from U+0100 on (below
// that a character is its Latin-1 keysym).
constexpr KeySym unicode_base = 0x01000000;
constexpr KeySym first_unicode = unicode_base + 0x100;
constexpr KeySym last_unicode = unicode_base + 0x10FFFF;
constexpr KeySym largest_keysym = 0x1FFFFFFF;

const std::unordered_map<KeySym, const char*>& names_by_keysym() {
    static const auto table = [] {
        std::unordered_map<KeySym, const char*> t;
        for (const NamedKeysym& k : keysym_names) {
            t.emplace(k.keysym, k.name); // the first name given stays
        }
        return t;
    }();
    return table;
}

const std::unordered_map<std::string_view, KeySym>& keysyms_by_name() {
    static const auto table = [] {
        std::unordered_map<std::string_view, KeySym> t;
        for (const NamedKeysym& k : keysym_names) {
            // The views point at the array's own strings, which have static storage, so the keys
            // never dangle.
            t.emplace(k.name, k.keysym);
        }
        return t;
    }();
    return table;
}

// The whole of `digits` as a hex number of at most `max_digits` digits.
bool parse_hex(const char* digits, size_t max_digits, unsigned long& value) {
    const size_t n = std::strlen(digits);
    // strtoul alone would accept leading blanks, a sign or a second 0x, and would stop quietly at
    // a bad character. On failure `value` is left as it was.
    if (n == 0 || n > max_digits || std::strspn(digits, "0123456789abcdefABCDEF") != n) {
        return false;
    }
    value = std::strtoul(digits, nullptr, 16);
    return true;
}

} // namespace

const char* keysym_name(KeySym keysym) {
    const auto& table = names_by_keysym();
    if (const auto it = table.find(keysym); it != table.end()) {
        return it->second;
    }
    if (keysym < first_unicode || keysym > last_unicode) {
        return nullptr;
    }
    // Unicode names are made on first use and kept: at most one per code point.
    static std::mutex lock;
    static std::unordered_map<KeySym, std::string> unicode_names;
    const std::lock_guard<std::mutex> held(lock);
    // A new entry starts empty, which marks a name not made yet. Rehashing does not move the map's
    // strings, so pointers given out earlier survive later insertions. Keysym 0x010020AC gives
    // U20AC.
    std::string& name = unicode_names[keysym];
    if (name.empty()) {
        char text[12];
        std::snprintf(text, sizeof text, "U%04X", static_cast<unsigned>(keysym - unicode_base));
        name = text;
    }
    return name.c_str();
}

KeySym keysym_named(const char* name) {
    if (name == nullptr || name[0] == '\0') {
        return NoSymbol;
    }
    const auto& table = keysyms_by_name();
    if (const auto it = table.find(name); it != table.end()) {
        return it->second;
    }
    unsigned long value = 0;
    if (name[0] == 'U' && parse_hex(name + 1, 6, value) && value <= 0x10FFFF) {
        // Printable Latin-1 characters are their own keysyms: U0041 gives 0x41, while U20AC gives
        // 0x010020AC and a control such as U0085 gives NoSymbol.
        if ((value >= 0x20 && value <= 0x7E) || (value >= 0xA0 && value <= 0xFF)) {
            return static_cast<KeySym>(value);
        }
        return value >= 0x100 ? static_cast<KeySym>(unicode_base + value) : NoSymbol;
    }
    // Eight digits still fit a 32-bit unsigned long; the limit then refuses values above
    // 0x1FFFFFFF.
    if (name[0] == '0' && (name[1] == 'x' || name[1] == 'X') && parse_hex(name + 2, 8, value) &&
        value <= largest_keysym) {
        return static_cast<KeySym>(value);
    }
    return NoSymbol;
}

} // namespace tarn::xlayer
