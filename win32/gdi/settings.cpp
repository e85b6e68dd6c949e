/*
 * Holds two process-wide settings, the object quota and the batch mode. Each begins as unread and
 * takes its value from the environment when first needed, unless a setter has stored one before;
 * after that the environment is not consulted again.
 */
#include "gdi/settings.h"
#include "gdi/batch.h"
#include "gdi/handle_table.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tarn::gdi {
namespace {

constexpr int unread = -1;
constexpr long max_quota = 1 << 24; // as many objects as the handle table holds

int quota_setting = unread;

// A plain decimal number; anything else leaves the default.
int quota_from_environment() {
    const char* text = std::getenv("TARN_GDI_QUOTA");
    if (!text || !*text) {
        return default_object_quota;
    }
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    // Rejects overflow (errno), trailing characters as in "12x", and values out of range.
    if (errno != 0 || *end != '\0' || value < 0 || value > max_quota) {
        return default_object_quota;
    }
    return static_cast<int>(value);
}

} // namespace

int object_quota() {
    if (quota_setting == unread) {
        quota_setting = quota_from_environment();
    }
    return quota_setting;
}

void set_object_quota(int quota) {
    GdiLock lock;
    // Raising negatives to 0 also keeps -1, the unread mark, from being stored as a quota.
    quota_setting = quota < 0 ? 0 : quota;
}

constinit setting::Mode setting::mode = setting::Mode::unread;

BatchMode setting::read_batch_mode() {
    const char* text = std::getenv("TARN_GDI_BATCH");
    // Only the exact word counts; unset or different text means immediate.
    bool strict = text && std::strcmp(text, "strict") == 0;
    mode = strict ? Mode::strict : Mode::immediate;
    return strict ? BatchMode::strict : BatchMode::immediate;
}

void set_batch_mode(BatchMode mode) {
    GdiLock lock;
    if (mode == BatchMode::immediate) {
        // Flushes before the mode changes, under the same lock.
        flush_all(lock);
    }
    setting::mode = mode == BatchMode::strict ? setting::Mode::strict : setting::Mode::immediate;
}

} // namespace tarn::gdi
