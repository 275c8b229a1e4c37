#pragma once
#include <cstdint>
#include <ctime>
#include <string>

namespace tk {

// Wall clock and calendar. Real, or fake: the fake one moves only with simulated time and when the
// driver moves it, so headless runs are repeatable. Game code never reads the system clock.
class Clock {
public:
    static Clock& getInstance();
    void useReal();
    // Fake clock starting at a local time "YYYY-MM-DD HH:MM:SS"; false when the text does not parse.
    bool useFake(const std::string& localTime);
    void useFakeEpoch(int64_t epochMicros);
    bool isFake() const { return fake_; }
    void advance(int64_t micros); // fake only; frames advance it
    int64_t nowMicros() const;    // since the epoch
    int64_t nowSeconds() const { return nowMicros() / 1'000'000; }
    // gettimeofday-like pair
    void now(int64_t& seconds, int64_t& micros) const;
    std::tm localDate() const; // local calendar date and time of now
    static bool parseLocalTime(const std::string& text, int64_t& epochSeconds);

private:
    bool fake_ = false;
    int64_t fakeMicros_ = 0;
};

} // namespace tk
