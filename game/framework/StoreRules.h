#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The arithmetic of the store, apart from its screen: the exchange items, what a purchase needs,
// and which popup the store gives the map back when it closes.

inline constexpr int kStoreCoinPage = 1, kStorePowerPage = 2;
// What a tap costs when its button shows no readable price: more cash than anyone holds.
inline constexpr int kStoreMissingPrice = -1;

struct StoreItem {
    int tag;
    int cash;          // the price
    int amount;        // coins or power given
    const char* bonus; // the ribbon's percent picture, or null
};

// The items of a page in display order; empty for an unknown page.
std::span<const StoreItem> storeItems(int page);
// The item with the button tag, or null.
const StoreItem* storeItem(int tag);
// The page an opener asks for: the power page for 2, the coin page for anything else (the hint for
// missing cash asks for page 0, which has no exchange of its own).
int storePage(int requested);
// A price label's text, "%.0f" of the price; kStoreMissingPrice unless a whole positive number.
int storePriceFromText(const std::string& text);
// Coins for cash: enough cash, and the coin count must not wrap.
bool canBuyCoins(int price, uint32_t cash, uint32_t money, int coins);
// Power for cash: enough cash and power not exactly full (above full sells again).
bool canBuyPower(int price, uint32_t cash, int power, int powerMax);

// The popup the store reopens on the map when it closes: its tag, z-order and the argument its
// maker takes (the level for the preview, the first page for the others).
struct StoreReturn {
    int tag, z, arg;
};
// Nothing for the map itself (70000) or a number that names no popup.
std::optional<StoreReturn> storeReturn(int returnLayer, int level);
