// Sending messages: to a window of the calling thread the procedure runs at
// once; to a window of another thread the message waits in that thread's
// queue until the thread looks at it. Called without the lock.
#pragma once

#include <windows.h>

namespace tarn::user {

// Runs the procedure of `hwnd`, on this thread or, for a window of another
// thread, there, waiting for the result while running what other threads
// send to this one (so that two threads sending to each other do not
// deadlock). 0 with ERROR_INVALID_WINDOW_HANDLE for an unknown window, 0
// when the window's thread ends first.
LRESULT send_message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// As send_message, but does not wait for a window of another thread.
void send_notify(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the messages other threads sent to the calling thread; returns
// whether it ran any.
bool run_sent_messages();

} // namespace tarn::user
