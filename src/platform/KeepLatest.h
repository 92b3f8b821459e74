#pragma once
// Recorders (sounds played, pulses, links, log lines) keep what a test or the driver reads,
// but a long session must not grow them without end. After each addition:
//   played_.push_back(p);  KeepLatest(played_, kMaxRecorded);
// drops the oldest quarter once the list passes `cap`, so it never holds more than `cap`
// entries and the cost of a drop is spread over many additions.
#include <cstddef>
#include <iterator>

namespace pl {

// How many entries a recorder keeps: far more than a test or one driver step reads.
inline constexpr std::size_t kMaxRecorded = 1024;

template <class List>
void KeepLatest(List& list, std::size_t cap) {
    if (list.size() <= cap) return;
    const std::size_t drop = list.size() - cap + cap / 4;
    list.erase(list.begin(), std::next(list.begin(), std::ptrdiff_t(drop)));
}

}  // namespace pl
