// Looking up registered window classes.
#pragma once

#include "user/state.h"

namespace tarn::user {

// The class of a name or of an atom (MAKEINTATOM); null when unknown.
// Callers hold the lock.
std::shared_ptr<WindowClass> find_class(State& s, LPCWSTR name);

} // namespace tarn::user
