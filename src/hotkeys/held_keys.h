// Tells the first press of a grabbed key from the presses the X server repeats while the key stays
// down, so that holding a hot key acts once. The server sends repeats in one of two ways: as bare
// presses (detectable autorepeat), or as a release and a press carrying the same time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

class HeldKeys {
public:
    using KeyCode = unsigned;
    using Time = std::uint32_t;  // the server's millisecond clock, which wraps

    // A repeat press may trail the release it is paired with by this much: the server stamps the
    // two separately and can cross a millisecond between them. No finger is that quick.
    static constexpr Time kRepeatPairSlack = 2;

    // Whether this press is a new one to act on; false for a repeat of a key already down.
    bool press(KeyCode code, Time time);
    void release(KeyCode code, Time time);

    // Forgets every key that is_down no longer reports down. A release can fail to reach the
    // grabbing client (its grab was ended early); without this the key would stay dead.
    void forget_released(const std::function<bool(KeyCode)>& is_down);

    // Whether some key is taken to be down.
    bool any_down() const;

private:
    struct Key {
        bool down = false;
        bool released_once = false;
        Time released_at = 0;
    };
    std::map<KeyCode, Key> keys_;
};
