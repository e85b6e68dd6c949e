/*
 * Keeps the sampled corner columns of shapes that are drawn repeatedly. row_profile_for() only
 * counts a shape's first request and returns null; the next one builds the profile, and later ones
 * find it in the table. Keys hold geometry and shadow opacity but no colours, so forms that differ
 * in colour share a profile. The tables are process-wide and unlocked, so calls must not overlap
 * between threads, and a returned pointer lasts until the profiles are next emptied.
 */
#include "render/row_profile.h"

#include "render/shape_compose.h"
#include "render/shape_plan.h"
#include "render/shape_sample.h"

#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace orrery {

namespace {

constexpr int max_counted_shapes = 512; // more empties the request counts
constexpr int max_profiles = 127;       // more empties the profiles before an insertion
constexpr int palette_slots = 1024;
constexpr int max_hashed_palette = 699; // beyond, the palette is searched in order
constexpr int reserved_palette = 128;

// The geometric part of a form. The shadow's opacity is kept as the rules
// use it, so that equal keys have equal bit patterns (-0 and +0 alike).
struct ProfileKey {
    int32_t width, height, radius, outline_width, shadow_offset, shadow_blur;
    double shadow_alpha;

    friend bool operator==(const ProfileKey&, const ProfileKey&) = default;
};

ProfileKey profile_key(const ShapeSpec& form) {
    // Turning -0.0 into 0.0 below matters to ProfileKeyHash, which reads the bits: equal keys
    // would otherwise hash differently.
    const double alpha = effective_shadow_alpha(form);
    return ProfileKey{form.width,
                      form.height,
                      form.radius,
                      form.outline_width,
                      form.shadow_offset,
                      form.shadow_blur,
                      alpha == 0 ? 0.0 : alpha};
}

constexpr uint64_t fnv_offset = 14695981039346656037ull;
constexpr uint64_t fnv_prime = 1099511628211ull;

struct ProfileKeyHash {
    // FNV-1a style, but with one multiplication per whole field instead of per byte.
    size_t operator()(const ProfileKey& key) const {
        uint64_t h = fnv_offset;
        for (int32_t field : {key.width, key.height, key.radius, key.outline_width,
                              key.shadow_offset, key.shadow_blur}) {
            h = (h ^ static_cast<uint64_t>(int64_t{field})) * fnv_prime;
        }
        h = (h ^ std::bit_cast<uint64_t>(key.shadow_alpha)) * fnv_prime;
        return static_cast<size_t>(h);
    }
};

struct ProfileTables {
    // Held by pointer so that a profile's address survives rehashing of the table.
    std::unordered_map<ProfileKey, std::unique_ptr<RowProfile>, ProfileKeyHash> profiles;
    std::unordered_map<ProfileKey, int32_t, ProfileKeyHash> requests;
};

ProfileTables& tables() {
    static ProfileTables instance;
    return instance;
}

bool is_empty(const ShapeSample& s) {
    return s.coverage <= 0 && s.shadow <= 0;
}
// Trailing columns of this kind are painted by the rasterizer as plain opaque fill, without
// reading the sample.
bool is_pure_interior(const ShapeSample& s) {
    return s.coverage >= 1 && s.mix < 0;
}
bool is_pure_shadow(const ShapeSample& s) {
    return s.coverage <= 0 && s.shadow > 0;
}

// The distinct shadow values of one profile, found through an open-addressed
// table while the palette is small enough to keep it sparse.
class PaletteBuilder {
public:
    explicit PaletteBuilder(RowProfile& profile) : profile_(profile) {
        profile_.palette.reserve(reserved_palette);
        profile_.palette_opacity.reserve(reserved_palette);
    }

    int32_t index_of(double value) {
        // The last hashed insertion happens at size 699, so at most 700 of the 1024 slots fill up
        // and the probing below always meets its value or a free slot.
        if (profile_.palette.size() > static_cast<size_t>(max_hashed_palette)) {
            for (size_t i = 0; i < profile_.palette.size(); ++i) {
                if (profile_.palette[i] == value) {
                    return static_cast<int32_t>(i);
                }
            }
            return append(value);
        }
        const uint64_t u = std::bit_cast<uint64_t>(value);
        const uint32_t mixed = static_cast<uint32_t>(u) ^ static_cast<uint32_t>(u >> 33);
        // Shadow values are positive, so no value has the free pattern 0.
        for (uint32_t slot = (mixed * 21u) % palette_slots;; slot = (slot + 1) % palette_slots) {
            Slot& entry = slots_[slot];
            if (entry.bits == u) {
                return entry.index;
            }
            // A free slot ends the probe chain, so the value is new; nothing is ever removed,
            // which keeps chains unbroken.
            if (entry.bits == 0) {
                entry.bits = u;
                entry.index = append(value);
                return entry.index;
            }
        }
    }

private:
    struct Slot {
        uint64_t bits = 0;
        int32_t index = -1;
    };

    int32_t append(double value) {
        profile_.palette.push_back(value);
        profile_.palette_opacity.push_back(opacity_byte(value));
        return static_cast<int32_t>(profile_.palette.size() - 1);
    }

    RowProfile& profile_;
    std::array<Slot, palette_slots> slots_{};
};

std::unique_ptr<RowProfile> build_profile(const ShapeSpec& form, int32_t margin, bool straight_rows,
                                          int32_t first_straight, int32_t last_straight,
                                          int32_t corner_columns) {
    auto profile = std::make_unique<RowProfile>();
    const int32_t block_end = form.height + margin; // one past the last shape row of the block
    // With height 40, margin 5 and straight rows 10 to 29, the stored rows are -5 to 9 and 30 to
    // 44. Without straight rows both limits become 45 and the first loop below covers the whole
    // block.
    if (straight_rows && first_straight <= last_straight) {
        profile->top_end = first_straight;
        profile->bottom_start = last_straight;
    } else {
        profile->top_end = block_end;
        profile->bottom_start = block_end;
    }
    const int32_t k = corner_columns;
    profile->samples_per_row = k;
    const size_t row_count = static_cast<size_t>(profile->top_end + margin) +
                             static_cast<size_t>(block_end - 1 - profile->bottom_start);
    profile->rows.reserve(row_count);
    profile->samples.reserve(row_count * static_cast<size_t>(k));

    const ShapePlan plan = plan_shape(form);
    PaletteBuilder palette(*profile);
    auto add_row = [&](int32_t y) {
        ProfileRow row;
        // Column k, the first one past the stored part, stands for the middle run.
        row.middle = sample_shape(form, k - margin, y);
        row.uniform = middle_run_uniform(form, plan, row.middle, y);
        const size_t first = profile->samples.size();
        for (int32_t i = 0; i < k; ++i) {
            profile->samples.push_back(sample_shape(form, i - margin, y));
        }
        // Taken after the row's samples are in, because push_back() may move the array.
        ShapeSample* samples = profile->samples.data() + first;
        // For k = 6 with two empty columns, one of shadow, one edge pixel and two interior ones,
        // lead is 2 and run_end 4, and column 2 gets a palette index. An all-empty row ends with
        // both equal to k.
        row.lead = k;
        for (int32_t i = 0; i < k; ++i) {
            if (!is_empty(samples[i])) {
                row.lead = i;
                break;
            }
        }
        row.run_end = k;
        while (row.run_end > row.lead && is_pure_interior(samples[row.run_end - 1])) {
            --row.run_end;
        }
        for (int32_t i = row.lead; i < row.run_end; ++i) {
            if (is_pure_shadow(samples[i])) {
                samples[i].palette_index = palette.index_of(samples[i].shadow);
            }
        }
        profile->rows.push_back(row);
    };
    // row_index() relies on this order: top rows first, then the bottom ones, with no gap.
    for (int32_t y = -margin; y < profile->top_end; ++y) {
        add_row(y);
    }
    for (int32_t y = profile->bottom_start + 1; y < block_end; ++y) {
        add_row(y);
    }
    return profile;
}

} // namespace

int32_t RowProfile::row_index(int32_t y, int32_t margin) const {
    int64_t index;
    if (y < top_end) {
        index = int64_t{y} + margin;
    } else if (y <= bottom_start) {
        return -1;
    } else {
        // Skips the straight rows: with top_end 10, bottom_start 29 and margin 5, row 9 has index
        // 14 and row 30 has 30 + 5 + 10 - 29 - 1 = 15.
        index = int64_t{y} + margin + top_end - bottom_start - 1;
    }
    if (index < 0 || index >= static_cast<int64_t>(rows.size())) {
        return -1;
    }
    return static_cast<int32_t>(index);
}

const RowProfile* row_profile_for(const ShapeSpec& form, int32_t margin, bool straight_rows,
                                  int32_t first_straight, int32_t last_straight,
                                  int32_t corner_columns, int32_t half) {
    // A NaN opacity never equals itself, so its key could not be found again and each request
    // would add one more count.
    if (form.width <= 0 || form.height <= 0 || margin < 0 || corner_columns <= 0 ||
        corner_columns >= half || std::isnan(form.shadow_alpha)) {
        return nullptr;
    }
    ProfileTables& t = tables();
    const ProfileKey key = profile_key(form);
    if (auto found = t.profiles.find(key); found != t.profiles.end()) {
        return found->second.get();
    }
    const int32_t count = ++t.requests[key];
    if (count == 1) {
        // Emptying also drops the count just made, so this shape needs two more requests.
        if (t.requests.size() > static_cast<size_t>(max_counted_shapes)) {
            t.requests.clear();
        }
        return nullptr;
    }
    t.requests.erase(key);
    std::unique_ptr<RowProfile> profile =
        build_profile(form, margin, straight_rows, first_straight, last_straight, corner_columns);
    // This destroys profiles handed out earlier, so a caller must not keep one across a later
    // call.
    if (t.profiles.size() > static_cast<size_t>(max_profiles)) {
        t.profiles.clear();
    }
    return t.profiles.emplace(key, std::move(profile)).first->second.get();
}

RowProfileCounts row_profile_counts() {
    const ProfileTables& t = tables();
    return RowProfileCounts{static_cast<int>(t.profiles.size()),
                            static_cast<int>(t.requests.size())};
}

void clear_row_profiles() {
    tables().profiles.clear();
    tables().requests.clear();
}

} // namespace orrery
