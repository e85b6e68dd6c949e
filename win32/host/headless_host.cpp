// The default host: no desktop, one primary screen of 1920 x 1080.
#include "host/host.h"

namespace tarn::host {

namespace {

class HeadlessHost final : public Host {
public:
    Screen primary_screen() const override { return Screen{1920, 1080}; }
};

} // namespace

Host& current_host() {
    static HeadlessHost host;
    return host;
}

} // namespace tarn::host
