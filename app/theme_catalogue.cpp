/*
 * Keeps the built-in themes in one constant table and lends it to callers as a read-only span.
 * Each row holds an identifier, a display title, a short description, a flag that is true for the
 * nine dark themes and false for the three light ones, and eighteen colours. The colours are
 * written as hex numbers and split into bytes by hex() at compile time, so nothing has to be
 * initialised or allocated before the first call. Callers see the rows exactly in the order
 * written here.
 */
#include "app/theme_catalogue.h"

namespace orrery {

namespace {

// Colour slots 0 to 17 of each theme, as 0xRRGGBB.
constexpr Rgb hex(unsigned value) {
    // Each cast keeps only the lowest eight bits, so the shifts need no masks. For 0x0D1117,
    // shifting by 16 leaves 0x0D (13) for red, shifting by 8 leaves 0x0D11, cut to 0x11 (17) for
    // green, and the value itself is cut to 0x17 (23) for blue. Anything above the lowest 24 bits
    // is dropped.
    return Rgb{static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
               static_cast<uint8_t>(value)};
}

// Rows are filled by position, so the values must follow the member order of Theme; swapping two
// of the strings would still compile. Keep theme_count in step with the rows: one row too many is
// a compile error, but one too few leaves a default-filled entry at the end that callers would
// still see. In every row slots 11 to 13 repeat slots 7 to 9, so a change to one of those colours
// usually belongs in both places.
constexpr Theme catalogue[theme_count] = {
    {"github-dark",
     "GitHub Dark",
     "GitHub Primer dark; most-installed VS Code color theme family.",
     true,
     {hex(0x0D1117), hex(0xE6EDF3), hex(0x161B22), hex(0x2F81F7), hex(0x1F6FEB), hex(0x30363D),
      hex(0x8B949E), hex(0x3FB950), hex(0xD29922), hex(0xF85149), hex(0x2F81F7), hex(0x3FB950),
      hex(0xD29922), hex(0xF85149), hex(0xBC8CFF), hex(0x39C5CF), hex(0xDB6D28), hex(0xF778BA)}},
    {"one-dark",
     "One Dark",
     "Atom One Dark blue-grey dark theme.",
     true,
     {hex(0x282C34), hex(0xABB2BF), hex(0x21252B), hex(0x61AFEF), hex(0x3E4451), hex(0x4B5263),
      hex(0x828997), hex(0x98C379), hex(0xE5C07B), hex(0xE06C75), hex(0x61AFEF), hex(0x98C379),
      hex(0xE5C07B), hex(0xE06C75), hex(0xC678DD), hex(0x56B6C2), hex(0xD19A66), hex(0xABB2BF)}},
    {"dracula",
     "Dracula",
     "Dark purple-grey with candy-bright pink, purple, green and cyan.",
     true,
     {hex(0x282A36), hex(0xF8F8F2), hex(0x343746), hex(0xBD93F9), hex(0x44475A), hex(0x44475A),
      hex(0x6272A4), hex(0x50FA7B), hex(0xF1FA8C), hex(0xFF5555), hex(0xBD93F9), hex(0x50FA7B),
      hex(0xF1FA8C), hex(0xFF5555), hex(0xFF79C6), hex(0x8BE9FD), hex(0xFFB86C), hex(0xF8F8F2)}},
    {"monokai",
     "Monokai",
     "Sublime-era olive-black with hot pink, lime and orange.",
     true,
     {hex(0x272822), hex(0xF8F8F2), hex(0x3E3D31), hex(0x66D9EF), hex(0x49483E), hex(0x75715E),
      hex(0xA59F85), hex(0xA6E22E), hex(0xE6DB74), hex(0xF92672), hex(0x66D9EF), hex(0xA6E22E),
      hex(0xE6DB74), hex(0xF92672), hex(0xAE81FF), hex(0xA1EFE4), hex(0xFD971F), hex(0xF8F8F2)}},
    {"tokyo-night",
     "Tokyo Night",
     "Deep blue-black city-night palette with neon blue and violet.",
     true,
     {hex(0x1A1B26), hex(0xC0CAF5), hex(0x24283B), hex(0x7AA2F7), hex(0x292E42), hex(0x3B4261),
      hex(0x9AA5CE), hex(0x9ECE6A), hex(0xE0AF68), hex(0xF7768E), hex(0x7AA2F7), hex(0x9ECE6A),
      hex(0xE0AF68), hex(0xF7768E), hex(0xBB9AF7), hex(0x7DCFFF), hex(0xFF9E64), hex(0x73DACA)}},
    {"catppuccin-mocha",
     "Catppuccin Mocha",
     "Soothing pastel dark flavour of Catppuccin.",
     true,
     {hex(0x1E1E2E), hex(0xCDD6F4), hex(0x313244), hex(0xCBA6F7), hex(0x45475A), hex(0x585B70),
      hex(0xA6ADC8), hex(0xA6E3A1), hex(0xF9E2AF), hex(0xF38BA8), hex(0x89B4FA), hex(0xA6E3A1),
      hex(0xF9E2AF), hex(0xF38BA8), hex(0xCBA6F7), hex(0x94E2D5), hex(0xFAB387), hex(0xF5C2E7)}},
    {"nord",
     "Nord",
     "Arctic north-bluish polar-night and frost palette.",
     true,
     {hex(0x2E3440), hex(0xECEFF4), hex(0x3B4252), hex(0x88C0D0), hex(0x434C5E), hex(0x4C566A),
      hex(0xD8DEE9), hex(0xA3BE8C), hex(0xEBCB8B), hex(0xBF616A), hex(0x88C0D0), hex(0xA3BE8C),
      hex(0xEBCB8B), hex(0xBF616A), hex(0xB48EAD), hex(0x8FBCBB), hex(0xD08770), hex(0x81A1C1)}},
    {"solarized-dark",
     "Solarized Dark",
     "CIELAB-designed low-contrast teal-on-navy classic.",
     true,
     {hex(0x002B36), hex(0x93A1A1), hex(0x073642), hex(0x268BD2), hex(0x073642), hex(0x586E75),
      hex(0x839496), hex(0x859900), hex(0xB58900), hex(0xDC322F), hex(0x268BD2), hex(0x859900),
      hex(0xB58900), hex(0xDC322F), hex(0x6C71C4), hex(0x2AA198), hex(0xCB4B16), hex(0xD33682)}},
    {"gruvbox-dark",
     "Gruvbox Dark",
     "Warm retro-groove browns, cream, mustard and orange.",
     true,
     {hex(0x282828), hex(0xEBDBB2), hex(0x3C3836), hex(0x83A598), hex(0x504945), hex(0x665C54),
      hex(0xBDAE93), hex(0xB8BB26), hex(0xFABD2F), hex(0xFB4934), hex(0x83A598), hex(0xB8BB26),
      hex(0xFABD2F), hex(0xFB4934), hex(0xD3869B), hex(0x8EC07C), hex(0xFE8019), hex(0xEBDBB2)}},
    {"github-light",
     "GitHub Light",
     "GitHub Primer light; familiar white and blue-grey.",
     false,
     {hex(0xFFFFFF), hex(0x1F2328), hex(0xF6F8FA), hex(0x0969DA), hex(0xDDF4FF), hex(0xD0D7DE),
      hex(0x59636E), hex(0x1A7F37), hex(0x9A6700), hex(0xCF222E), hex(0x0969DA), hex(0x1A7F37),
      hex(0x9A6700), hex(0xCF222E), hex(0x8250DF), hex(0x1B7C83), hex(0xBC4C00), hex(0xBF3989)}},
    {"catppuccin-latte",
     "Catppuccin Latte",
     "Pastel light flavour of Catppuccin.",
     false,
     {hex(0xEFF1F5), hex(0x4C4F69), hex(0xE6E9EF), hex(0x8839EF), hex(0xCCD0DA), hex(0xBCC0CC),
      hex(0x5C5F77), hex(0x2F8A20), hex(0xDF8E1D), hex(0xD20F39), hex(0x1E66F5), hex(0x2F8A20),
      hex(0xDF8E1D), hex(0xD20F39), hex(0x8839EF), hex(0x179299), hex(0xFE640B), hex(0xEA76CB)}},
    {"solarized-light",
     "Solarized Light",
     "Ink-on-cream Solarized counterpart sharing the accent set.",
     false,
     {hex(0xFDF6E3), hex(0x586E75), hex(0xEEE8D5), hex(0x268BD2), hex(0xEEE8D5), hex(0x93A1A1),
      hex(0x657B83), hex(0x6B7F00), hex(0xB58900), hex(0xDC322F), hex(0x268BD2), hex(0x6B7F00),
      hex(0xB58900), hex(0xDC322F), hex(0x6C71C4), hex(0x2AA198), hex(0xCB4B16), hex(0xD33682)}},
};

} // namespace

// The span points into an array with static storage, so it and references to its entries stay
// valid for the whole run and can be kept without copying.
std::span<const Theme> theme_catalogue() {
    // The span takes its length from the array's type, so it follows theme_count without a
    // separate size to maintain.
    return catalogue;
}

} // namespace orrery
