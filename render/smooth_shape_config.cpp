/*
 * Holds the process-wide settings record that callers read and change by reference.
 */
#include "render/smooth_shape_config.h"

namespace orrery {

namespace {
constinit SmoothShapeConfig config{};
} // namespace

SmoothShapeConfig& smooth_shape_config() {
    return config;
}

} // namespace orrery
