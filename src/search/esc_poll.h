// Esc for the long loops of search, replace, bracket matching and the
// function list.  The physical key is asked for at most every few
// milliseconds (asking pumps the input), the first time at once.  When it
// is down, every key stroke waiting in the queue is dropped, for the edit
// window and the dialogs alike, so the Esc that stopped the loop acts on
// nothing else.
#pragma once

#include <chrono>

class EscPoll {
public:
    bool Requested();

private:
    std::chrono::steady_clock::time_point next_{};
};
