/*
 * Tells the time either from the system clock or from a stored count of microseconds, chosen by
 * one flag. Both now and localDate rest on nowMicros, so they switch together: now splits its
 * result into seconds and microseconds, and localDate turns those seconds into local calendar
 * fields. useFake starts the stored count from a text that parseLocalTime accepts; a rejected text
 * leaves the clock as it was.
 */
#include "engine/platform/Clock.h"
#include <chrono>
#include <cstdio>

namespace tk {

Clock& Clock::getInstance() {
    static Clock clock;
    return clock;
}

void Clock::useReal() {
    fake_ = false;
}

bool Clock::useFake(const std::string& localTime) {
    int64_t seconds = 0;
    if (!parseLocalTime(localTime, seconds)) return false;
    useFakeEpoch(seconds * 1'000'000);
    return true;
}

void Clock::useFakeEpoch(int64_t epochMicros) {
    fake_ = true;
    fakeMicros_ = epochMicros;
}

void Clock::advance(int64_t micros) {
    // Ignored while the clock is real, so a caller may advance it in either mode.
    if (fake_) fakeMicros_ += micros;
}

int64_t Clock::nowMicros() const {
    if (fake_) return fakeMicros_;
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

void Clock::now(int64_t& seconds, int64_t& micros) const {
    int64_t t = nowMicros();
    // Integer division truncates toward zero: t = -1 gives 0 and -1, which the step below turns
    // into second -1 and microsecond 999999.
    seconds = t / 1'000'000;
    micros = t % 1'000'000;
    if (micros < 0) { // before the epoch: keep micros in [0, 1e6) like gettimeofday
        micros += 1'000'000;
        --seconds;
    }
}

std::tm Clock::localDate() const {
    int64_t s = 0, us = 0;
    now(s, us);
    std::time_t t = static_cast<std::time_t>(s);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

bool Clock::parseLocalTime(const std::string& text, int64_t& epochSeconds) {
    // Exactly "YYYY-MM-DD HH:MM:SS": sscanf alone would also take spaces and missing separators.
    static constexpr char kShape[] = "dddd-dd-dd dd:dd:dd";
    if (text.size() != sizeof(kShape) - 1) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return false;
    }
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6)
        return false;
    if (static_cast<size_t>(used) != text.size()) return false;
    if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s > 59)
        return false;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // With -1, mktime works out from the local zone's rules whether daylight saving applies on
    // that date; 0 would declare that it does not.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return false;
    // mktime rolls 2026-02-30 over into March; such a date is a typo, not a time.
    if (tm.tm_mday != d || tm.tm_mon != mo - 1 || tm.tm_year != y - 1900) return false;
    epochSeconds = static_cast<int64_t>(t);
    return true;
}

} // namespace tk
