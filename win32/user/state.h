// USER's process-wide state: every record the window manager keeps, in one
// object reached only with USER's lock held.
//
// The object is made on first use and never destroyed: threads that end
// after main still release their queues and windows through it.
#pragma once

#include "user/input/cursor.h"
#include "user/input/focus.h"
#include "user/input/input_state.h"
#include "user/lock.h"
#include "user/messages/queue.h"
#include "user/paint/paint.h"
#include "user/windows/window_class.h"
#include "user/windows/window_list.h"

namespace tarn::user {

struct UserState {
    WindowList windows;
    ClassList classes;
    QueueTable queues;
    Focus focus;
    InputState input;
    Cursor cursor;
    LooseDcs loose_dcs;
};

UserState& user_state(const UserLock& lock);

} // namespace tarn::user
