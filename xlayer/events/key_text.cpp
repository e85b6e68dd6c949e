#include "events/key_text.h"
#include "display/layer_state.h"

namespace tarn::xlayer {

void KeyTextTable::record(uint32_t serial, KeyMeaning meaning) {
    const auto [it, inserted] = meanings_.insert_or_assign(serial, std::move(meaning));
    (void)it;
    // A replaced record already has its place in order_; a second entry would break the one-to-one
    // match with meanings_.
    if (inserted) {
        order_.push_back(serial);
    }
    // Unsigned subtraction gives the age even across the wrap: serial 2 less 0xFFFFFFFF is 3.
    while (!order_.empty() && uint32_t(serial - order_.front()) >= kept_serials_) {
        meanings_.erase(order_.front());
        order_.pop_front();
    }
}

const KeyMeaning* KeyTextTable::find(uint32_t serial) const {
    const auto it = meanings_.find(serial);
    return it == meanings_.end() ? nullptr : &it->second;
}

// Kept for the process: a key event read after its display closed keeps
// its meaning.
KeyTextTable& key_text_table(LayerState& state) {
    return state.process_part<KeyTextTable>();
}

} // namespace tarn::xlayer
