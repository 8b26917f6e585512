/*
 * Plays rows of timed key events into a fresh HeldKeys and checks which presses count as new and
 * whether a key is still down at the end. A held key repeats as bare presses or as release and
 * press pairs, so a press right after its release is taken for a repeat: 2 ms after the release at
 * 660 it does not count, but 12 ms after the one at 690 it does. The same holds across the wrap of
 * the clock, where 0xFFFFFFFF to 1 is also 2 ms. Checks stand for releases that never arrived.
 */
#include "held_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Event {
    enum Kind { Press, Release, CheckFindsUp, CheckFindsDown } kind;
    HeldKeys::KeyCode code;
    HeldKeys::Time time;  // unused by the checks
};

struct HeldCase {
    const char* name;
    std::vector<Event> events;
    // Compared whole and in order, so a repeat let through fails the row just as a lost press
    // does.
    std::vector<HeldKeys::Time> acted;  // the times of the presses that count
    bool down_at_end;
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

constexpr HeldKeys::KeyCode k9 = 18;
constexpr HeldKeys::KeyCode k1 = 10;
using E = Event;

// The repeat timings are the X server's defaults: the first after 660 ms, then every 40 ms.
const HeldCase kHeldCases[] = {
    {"bare_repeats_while_held",
     {{E::Press, k9, 0}, {E::Press, k9, 660}, {E::Press, k9, 700}, {E::Release, k9, 730}},
     {0},
     false},
    {"repeats_as_release_press_pairs",
     {{E::Press, k9, 0},
      {E::Release, k9, 660},
      {E::Press, k9, 660},
      {E::Release, k9, 700},
      {E::Press, k9, 700},
      {E::Release, k9, 730}},
     {0},
     false},
    {"pair_stamped_across_a_millisecond",
     {{E::Press, k9, 0}, {E::Release, k9, 660}, {E::Press, k9, 662}},
     {0},
     true},
    {"two_quick_presses",
     {{E::Press, k9, 0}, {E::Release, k9, 30}, {E::Press, k9, 60}, {E::Release, k9, 90}},
     {0, 60},
     false},
    {"pressed_again_soon_after_a_held_press",
     {{E::Press, k9, 0},
      {E::Release, k9, 660},
      {E::Press, k9, 660},
      {E::Release, k9, 690},
      {E::Press, k9, 702}},
     {0, 702},
     true},
    {"two_keys_held_together",
     {{E::Press, k9, 0},
      {E::Press, k1, 5},
      {E::Press, k9, 665},
      {E::Release, k9, 680},
      {E::Press, k1, 685},
      {E::Press, k9, 690}},
     {0, 5, 690},
     true},
    {"release_of_a_key_never_pressed", {{E::Release, k9, 100}, {E::Press, k9, 100}}, {100}, true},
    {"pair_across_the_clock_wrap",
     {{E::Press, k9, 0xFFFFFF00u}, {E::Release, k9, 0xFFFFFFFFu}, {E::Press, k9, 1}},
     {0xFFFFFF00u},
     true},
    {"lost_release_found_by_a_check",
     {{E::Press, k9, 0}, {E::CheckFindsUp, 0, 0}, {E::Press, k9, 3000}},
     {0, 3000},
     true},
    {"check_while_still_held",
     {{E::Press, k9, 0}, {E::CheckFindsDown, 0, 0}, {E::Press, k9, 700}},
     {0},
     true},
    {"check_after_a_lost_release_leaves_no_pair",
     {{E::Press, k9, 0},
      {E::Release, k9, 500},
      {E::Press, k9, 500},
      {E::CheckFindsUp, 0, 0},
      {E::Press, k9, 501}},
     {0, 501},
     true},
};

class HeldKeysTable : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldKeysTable, OnePressOneAction) {
    const HeldCase& c = GetParam();
    HeldKeys held;
    std::vector<HeldKeys::Time> acted;
    for (const Event& e : c.events) {
        switch (e.kind) {
            case E::Press:
                if (held.press(e.code, e.time)) acted.push_back(e.time);
                break;
            case E::Release:
                held.release(e.code, e.time);
                break;
            case E::CheckFindsUp:
            case E::CheckFindsDown:
                // The answer is the same for whichever key is asked about. True leaves the key
                // held, so the press at 700 is still a repeat; false drops it, so the press at
                // 3000 counts. Dropping it also ends the pairing with an earlier release: after
                // one at 500, the press at 501 counts.
                held.forget_released(
                    [&](HeldKeys::KeyCode) { return e.kind == E::CheckFindsDown; });
                break;
        }
    }
    EXPECT_EQ(acted, c.acted);
    EXPECT_EQ(held.any_down(), c.down_at_end);
}

// The row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Sequences, HeldKeysTable, ::testing::ValuesIn(kHeldCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
