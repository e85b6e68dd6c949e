/*
 * Checks how the pilot picks its theme from the command line and TARN_THEME, and the exact text it
 * prints about themes. One table drives select_theme_with, with the environment value passed as an
 * argument and both output streams captured in memory, so the real environment and the real stdout
 * stay out of it. The chosen theme is process-wide state, so it is cleared before each case and
 * after the last. The catalogue is checked separately for the ids and the order that the list
 * relies on.
 */
#include <gtest/gtest.h>

#include "app/theme_catalogue.h"
#include "app/theme_select.h"
#include "components/framework/theme.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace orrery;

namespace {

// Compared byte for byte as the list on the output stream, as the text after an error line and as
// the result of print_theme_list. A change to an id, a description or the order in the catalogue
// has to be made here too.
const char* const expected_list =
    "Available themes (--theme <name> or TARN_THEME=<name>):\n"
    "  github-dark          GitHub Primer dark; most-installed VS Code color theme family. (dark)\n"
    "  one-dark             Atom One Dark blue-grey dark theme. (dark)\n"
    "  dracula              Dark purple-grey with candy-bright pink, purple, green and cyan. "
    "(dark)\n"
    "  monokai              Sublime-era olive-black with hot pink, lime and orange. (dark)\n"
    "  tokyo-night          Deep blue-black city-night palette with neon blue and violet. (dark)\n"
    "  catppuccin-mocha     Soothing pastel dark flavour of Catppuccin. (dark)\n"
    "  nord                 Arctic north-bluish polar-night and frost palette. (dark)\n"
    "  solarized-dark       CIELAB-designed low-contrast teal-on-navy classic. (dark)\n"
    "  gruvbox-dark         Warm retro-groove browns, cream, mustard and orange. (dark)\n"
    "  github-light         GitHub Primer light; familiar white and blue-grey. (light)\n"
    "  catppuccin-latte     Pastel light flavour of Catppuccin. (light)\n"
    "  solarized-light      Ink-on-cream Solarized counterpart sharing the accent set. (light)\n";

// A stream whose bytes can be read back as a string.
class CapturedStream {
public:
    CapturedStream() : file_(open_memstream(&data_, &size_)) {}
    // Closing comes first, because the stream may still write to the buffer while it is open. The
    // buffer from open_memstream belongs to the caller and is freed separately.
    ~CapturedStream() {
        std::fclose(file_);
        std::free(data_);
    }
    FILE* file() { return file_; }
    std::string text() {
        // The pointer and size are only up to date after a flush, and the buffer may move as it
        // grows, so both are read afresh on each call.
        std::fflush(file_);
        return std::string(data_, size_);
    }

private:
    // These two must stay declared above the stream: members are initialised in this order, and
    // their initialisers would otherwise overwrite what open_memstream stored through their
    // addresses.
    char* data_ = nullptr;
    size_t size_ = 0;
    FILE* file_;
};

enum class Output { none, list_on_out, unknown_on_err };

struct Case {
    std::vector<const char*> args; // after the program name
    const char* env;               // TARN_THEME, null when unset
    ThemeSelection result;
    const char* theme; // id of the current theme afterwards, null for none
    Output output;
    // Empty is also a real expected value: the argument --theme= must be reported as unknown theme
    // ''.
    const char* bad_name = ""; // the name in the error line
};

// Brackets keep an empty argument visible as [], and an empty TARN_THEME is told apart from an
// unset one.
std::string describe(const Case& c) {
    std::string text = "args:";
    for (const char* arg : c.args) {
        text += std::string(" [") + arg + "]";
    }
    text += c.env ? std::string(" TARN_THEME=[") + c.env + "]" : " TARN_THEME unset";
    return text;
}

// An argument that names a theme beats TARN_THEME, and the last of several wins. A --theme at the
// end or before an argument starting with two dashes has no name: it asks for the list, even with
// TARN_THEME set, but counts for nothing once another argument names a theme.
TEST(SelectTheme, PrecedenceAndErrors) {
    constexpr ThemeSelection go_on = ThemeSelection::go_on;
    constexpr ThemeSelection listed = ThemeSelection::list_printed;
    constexpr ThemeSelection unknown = ThemeSelection::unknown_theme;
    // Names match by exact case, so Nord is unknown. An empty name depends on its form: --theme=
    // is an error, while --theme with an empty separate argument goes on without a theme and
    // overrides TARN_THEME, though it does not cancel an earlier --theme=. A single dash does not
    // end the option, so -x is taken as a name.
    const Case cases[] = {
        {{}, nullptr, go_on, nullptr, Output::none},
        {{"--theme", "nord"}, nullptr, go_on, "nord", Output::none},
        {{"--theme=nord"}, nullptr, go_on, "nord", Output::none},
        {{"--theme", "Nord"}, nullptr, unknown, nullptr, Output::unknown_on_err, "Nord"},
        {{"--theme=nord", "--theme", "dracula"}, nullptr, go_on, "dracula", Output::none},
        {{"--theme", "dracula", "--theme=nord"}, nullptr, go_on, "nord", Output::none},
        {{"--theme"}, nullptr, listed, nullptr, Output::list_on_out},
        {{"--theme"}, "nord", listed, nullptr, Output::list_on_out},
        {{"--theme", "--shot", "out.ppm"}, nullptr, listed, nullptr, Output::list_on_out},
        {{"--theme", "--theme=nord"}, nullptr, go_on, "nord", Output::none},
        {{"--theme=dracula", "--theme"}, nullptr, go_on, "dracula", Output::none},
        {{}, "gruvbox-dark", go_on, "gruvbox-dark", Output::none},
        {{"--shot", "x.ppm"}, "gruvbox-dark", go_on, "gruvbox-dark", Output::none},
        {{"--theme", "dracula"}, "nord", go_on, "dracula", Output::none},
        {{"--theme="}, "gruvbox-dark", unknown, nullptr, Output::unknown_on_err, ""},
        {{"--theme=nord", "--theme="}, nullptr, unknown, nullptr, Output::unknown_on_err, ""},
        {{"--theme=", "--theme", ""}, nullptr, unknown, nullptr, Output::unknown_on_err, ""},
        {{"--theme", ""}, "nord", go_on, nullptr, Output::none},
        {{}, "", go_on, nullptr, Output::none},
        {{}, "bogus", unknown, nullptr, Output::unknown_on_err, "bogus"},
        {{}, "Nord", unknown, nullptr, Output::unknown_on_err, "Nord"},
        {{"--themes=nord"}, nullptr, go_on, nullptr, Output::none},
        {{"--theme", "--"}, nullptr, listed, nullptr, Output::list_on_out},
        {{"--theme", "-x"}, nullptr, unknown, nullptr, Output::unknown_on_err, "-x"},
        {{"--theme", "nord", "--theme"}, nullptr, go_on, "nord", Output::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c));
        // A theme chosen by one case would still be current in the next, and the cases that expect
        // none would fail.
        set_current_theme(nullptr);
        std::vector<const char*> argv{"orrery-pilot"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // Two separate streams, so that text sent to the wrong one is noticed.
        CapturedStream out;
        CapturedStream err;
        const ThemeSelection result = select_theme_with(static_cast<int>(argv.size()), argv.data(),
                                                        c.env, out.file(), err.file());
        EXPECT_EQ(result, c.result);
        if (c.theme == nullptr) {
            EXPECT_EQ(current_theme(), nullptr);
        } else {
            // Fatal, because the next line dereferences the pointer.
            ASSERT_NE(current_theme(), nullptr);
            EXPECT_STREQ(current_theme()->id, c.theme);
        }
        switch (c.output) {
        case Output::none:
            EXPECT_EQ(out.text(), "");
            EXPECT_EQ(err.text(), "");
            break;
        case Output::list_on_out:
            EXPECT_EQ(out.text(), expected_list);
            EXPECT_EQ(err.text(), "");
            break;
        case Output::unknown_on_err:
            EXPECT_EQ(out.text(), "");
            EXPECT_EQ(err.text(),
                      "error: unknown theme '" + std::string(c.bad_name) + "'\n" + expected_list);
            break;
        }
    }
    set_current_theme(nullptr);
}

// The id column is fixed in width: github-dark has 11 characters, so 9 blanks of padding and one
// separator follow it.
TEST(ThemeList, BytesAreExact) {
    CapturedStream out;
    print_theme_list(out.file());
    const std::string text = out.text();
    EXPECT_EQ(text, expected_list);
    // Two spaces, the 16-character id padded to 20, one space, the
    // description, one space and the word in parentheses.
    EXPECT_NE(
        text.find("\n  catppuccin-mocha     Soothing pastel dark flavour of Catppuccin. (dark)\n"),
        std::string::npos);
}

TEST(ThemeCatalogue, IdsAreUniqueLowerCaseAndOrdered) {
    const auto themes = theme_catalogue();
    // Fatal, since the split checked at the end only makes sense for exactly twelve themes.
    ASSERT_EQ(themes.size(), 12u);
    for (size_t i = 0; i < themes.size(); ++i) {
        for (const char* p = themes[i].id; *p != '\0'; ++p) {
            // Lookup is case-sensitive, so a capital in an id would have to be typed exactly.
            EXPECT_TRUE((*p >= 'a' && *p <= 'z') || *p == '-') << themes[i].id;
        }
        // Starting at i + 1 compares each pair once and no id with itself.
        for (size_t j = i + 1; j < themes.size(); ++j) {
            EXPECT_STRNE(themes[i].id, themes[j].id);
        }
    }
    // Dark themes first, light ones last.
    for (size_t i = 0; i < themes.size(); ++i) {
        // Positions 0 to 8 must be dark and 9 to 11 light.
        EXPECT_EQ(themes[i].dark, i < 9) << themes[i].id;
    }
}

} // namespace
