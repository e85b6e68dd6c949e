// One theme for every component test: each slot a colour no built-in
// default has, so a pixel tells which slot it came from.
#pragma once

#include "components/framework/theme.h"

inline const orrery::Theme& test_theme() {
    using orrery::ThemeSlot;
    static const orrery::Theme theme = [] {
        orrery::Theme t{};
        t.id = "test";
        t.name = "Test";
        t.description = "distinct colours for tests";
        t.colors[static_cast<int>(ThemeSlot::bg)] = {11, 12, 13};
        t.colors[static_cast<int>(ThemeSlot::fg)] = {230, 231, 232};
        t.colors[static_cast<int>(ThemeSlot::surface)] = {30, 40, 50};
        t.colors[static_cast<int>(ThemeSlot::accent)] = {200, 60, 70};
        t.colors[static_cast<int>(ThemeSlot::border)] = {90, 91, 92};
        t.colors[static_cast<int>(ThemeSlot::muted)] = {140, 141, 142};
        return t;
    }();
    return theme;
}
