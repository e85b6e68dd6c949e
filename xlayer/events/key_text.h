// What each recent key event means: the keysym it reports, the key's two
// levels and the UTF-8 text it types (a release the same as its press).
// The window procedure records them when the key message arrives;
// XLookupString and XLookupKeysym read them back by the event's serial.
//
// Only a window of the most recent serials is kept (65536 by default, far
// more than any program keeps events waiting), so the table does not grow
// with the life of the process. Callers hold the layer lock.
#pragma once

#include "events/keysyms.h"

#include <X11/X.h>

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

namespace tarn::xlayer {

class LayerState;

struct KeyMeaning {
    KeySym keysym = NoSymbol; // as the modifiers of the event make it
    KeyLevels levels;         // index 0 and 1 (XLookupKeysym)
    std::string text;         // possibly empty
};

class KeyTextTable {
public:
    explicit KeyTextTable(uint32_t kept_serials = 65536) : kept_serials_(kept_serials) {}

    // Records the meaning of the event with `serial`, replacing an earlier
    // record of it, and forgets records `kept_serials` or more serials older.
    // Serials arrive in increasing order (modulo 2^32).
    void record(uint32_t serial, KeyMeaning meaning);
    // The meaning of the event with `serial`, or null when it is not known.
    const KeyMeaning* find(uint32_t serial) const;
    size_t size() const { return meanings_.size(); }

private:
    uint32_t kept_serials_;
    std::unordered_map<uint32_t, KeyMeaning> meanings_;
    std::deque<uint32_t> order_; // serials in the order recorded
};

KeyTextTable& key_text_table(LayerState& state);

} // namespace tarn::xlayer
