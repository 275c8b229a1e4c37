/*
 * Decides taps and prices orders from the values passed in, keeping no state, so the caller
 * applies each result itself.
 */
#include "shift/PhoneRules.h"

#include <algorithm>
#include <numeric>

PhoneMark phoneMark(bool marked, uint32_t phoneUsed, uint32_t phoneMax, bool delivering) {
    if (marked) return phoneUsed > 0 ? PhoneMark::Unmark : PhoneMark::Refuse;
    if (delivering || phoneUsed >= phoneMax) return PhoneMark::Refuse;
    return PhoneMark::Mark;
}

int phoneOrderSum(const std::vector<int>& markedPrices) {
    return std::accumulate(markedPrices.begin(), markedPrices.end(), 0);
}

int phoneOrderAmount(int sum, bool express) {
    return express ? sum + kExpressFee : sum;
}

bool phoneCanPay(int sum, bool express, int shiftMoney, uint32_t money) {
    if (sum <= 0) return false;
    int amount = phoneOrderAmount(sum, express);
    // Compared in 64 bits, so a balance above the int range does not turn negative.
    if (express && static_cast<int64_t>(money) < amount) return false;
    return shiftMoney >= amount;
}

float phoneFillPercent(int stock) {
    // Stock 3 gives 6 / 9 * 100, about 66.7; stock above 9 clamps to 0.
    float used = static_cast<float>(kRestockPortions - stock) / kRestockPortions * 100;
    return std::clamp(used, 0.f, 100.f);
}
