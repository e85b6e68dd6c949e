/*
 * Settles the theme from the arguments and the environment. The arguments are first scanned into a
 * choice, in which a name wins over a request for the list; the environment counts only when
 * neither is present. The resulting name must equal a catalogue id exactly, and an unknown one is
 * reported together with the list on the error stream.
 */
#include "app/theme_select.h"

#include "app/theme_catalogue.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace orrery {

namespace {

struct CommandLineChoice {
    bool has_name = false;
    std::string name;
    bool list_requested = false;
    bool equals_form_used = false;
};

bool starts_with(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

CommandLineChoice scan_arguments(int argc, const char* const* argv) {
    CommandLineChoice choice;
    int i = 1;
    while (i < argc) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--theme") == 0) {
            if (i == argc - 1) {
                choice.list_requested = true;
                break;
            }
            const char* next = argv[i + 1];
            // A request for the list does not end the scan: "--theme --theme=x" asks for the list,
            // then records x, and the name wins.
            if (starts_with(next, "--")) {
                // The next argument is an option of its own: examine it normally.
                choice.list_requested = true;
                i += 1;
                continue;
            }
            choice.has_name = true;
            // Overwrites a name found earlier, so the last one on the command line counts.
            choice.name = next;
            i += 2;
            continue;
        }
        if (starts_with(arg, "--theme=")) {
            choice.has_name = true;
            // The prefix has eight characters: "--theme=x" leaves "x", and "--theme=" alone leaves
            // an empty name.
            choice.name = arg + 8;
            choice.equals_form_used = true;
        }
        i += 1;
    }
    return choice;
}

ThemeSelection report_unknown(const std::string& name, FILE* err) {
    std::fprintf(err, "error: unknown theme '%s'\n", name.c_str());
    print_theme_list(err);
    return ThemeSelection::unknown_theme;
}

} // namespace

void print_theme_list(FILE* stream) {
    std::fputs("Available themes (--theme <name> or TARN_THEME=<name>):\n", stream);
    for (const Theme& theme : theme_catalogue()) {
        std::fprintf(stream, "  %-20s %s (%s)\n", theme.id, theme.description,
                     theme.dark ? "dark" : "light");
    }
}

ThemeSelection select_theme_with(int argc, const char* const* argv, const char* env_theme,
                                 FILE* out, FILE* err) {
    const CommandLineChoice choice = argc < 2 ? CommandLineChoice{} : scan_arguments(argc, argv);

    std::string name;
    if (choice.has_name) {
        name = choice.name;
    } else if (choice.list_requested) {
        print_theme_list(out);
        return ThemeSelection::list_printed;
    } else if (env_theme == nullptr) {
        return ThemeSelection::go_on;
    } else {
        name = env_theme;
    }

    // An empty TARN_THEME, or an empty argument after "--theme", leaves the current theme alone;
    // once the equals form was used, an empty name is reported as unknown.
    if (name.empty()) {
        return choice.equals_form_used ? report_unknown(name, err) : ThemeSelection::go_on;
    }
    for (const Theme& theme : theme_catalogue()) {
        if (name == theme.id) {
            set_current_theme(&theme);
            return ThemeSelection::go_on;
        }
    }
    return report_unknown(name, err);
}

ThemeSelection select_theme(int argc, char** argv) {
    return select_theme_with(argc, argv, std::getenv("TARN_THEME"), stdout, stderr);
}

} // namespace orrery
