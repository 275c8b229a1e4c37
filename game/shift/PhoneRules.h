#pragma once
#include <cstdint>
#include <vector>

// The arithmetic of phone orders, apart from the screen.

inline constexpr int kExpressFee = 30;
inline constexpr int kRestockPortions = 9;
inline constexpr int kPhoneCells = 18;

// What a tap on a cell does: take a free line, give one back, or nothing (the refusal sound).
enum class PhoneMark { Mark, Unmark, Refuse };
// A station whose delivery is still on its way cannot be ordered again: the second order would be paid
// and replace the first one's portions, and its line would never be freed.
PhoneMark phoneMark(bool marked, uint32_t phoneUsed, uint32_t phoneMax, bool delivering);

// The restock prices of the marked stations, added up.
int phoneOrderSum(const std::vector<int>& markedPrices);
// What the order costs: the sum, plus the fee for express.
int phoneOrderAmount(int sum, bool express);
// Whether an order can be paid from the shift's earnings; express also needs the player's own coins
// to cover the amount. An order with nothing in it is never paid.
bool phoneCanPay(int sum, bool express, int shiftMoney, uint32_t money);

// The cell's fill bar in percent for a stock of portions: the share of the 9 that is used up.
float phoneFillPercent(int stock);
