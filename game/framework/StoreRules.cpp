/*
 * Holds the two exchange tables and the stateless checks the store screens rely on. storeItem
 * searches both tables by tag, so a tag must be unique across them.
 */
#include "framework/StoreRules.h"
#include "framework/ScreenTags.h"

#include <charconv>
#include <limits>

namespace {

// The row order is the order on the page, and StorePage also builds each item's picture name from
// the row index.
constexpr StoreItem kCoinItems[] = {
    {202, 60, 6000, nullptr},
    {203, 300, 30000, nullptr},
    {204, 600, 60000, nullptr},
    {205, 1000, 113700, "cz_percent_12.png"},
    {206, 2000, 250000, "cz_percent_20.png"},
};
constexpr StoreItem kPowerItems[] = {
    {302, 10, 3, nullptr},
    {303, 20, 6, nullptr},
    {304, 25, 15, "cz_percent_50.png"},
};

} // namespace

// The spans view constant tables, so they and the pointers from storeItem stay valid throughout
// the program.
std::span<const StoreItem> storeItems(int page) {
    if (page == kStoreCoinPage) return kCoinItems;
    if (page == kStorePowerPage) return kPowerItems;
    return {};
}

const StoreItem* storeItem(int tag) {
    for (int page : {kStoreCoinPage, kStorePowerPage})
        for (const StoreItem& item : storeItems(page))
            if (item.tag == tag) return &item;
    return nullptr;
}

int storePage(int requested) {
    return requested == kStorePowerPage ? kStorePowerPage : kStoreCoinPage;
}

int storePriceFromText(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so "60x" leaves ptr before end
    // and is refused; a number too large for int sets ec.
    if (text.empty() || ec != std::errc() || ptr != end || value <= 0) return kStoreMissingPrice;
    return value;
}

bool canBuyCoins(int price, uint32_t cash, uint32_t money, int coins) {
    // The sign is tested before the cast, because -1 would turn into 4294967295.
    if (price <= 0 || coins < 0 || uint32_t(price) > cash) return false;
    // Subtracting avoids a sum that could itself wrap: for 6000 coins the highest balance accepted
    // is 4294967295 - 6000 = 4294961295.
    return money <= std::numeric_limits<uint32_t>::max() - uint32_t(coins);
}

bool canBuyPower(int price, uint32_t cash, int power, int powerMax) {
    return price > 0 && cash >= uint32_t(price) && power != powerMax;
}

std::optional<StoreReturn> storeReturn(int returnLayer, int level) {
    if (returnLayer < ScreenTags::kKitchenUpgrade || returnLayer > ScreenTags::kEvent) return std::nullopt;
    const int z = returnLayer == ScreenTags::kCapsuleMachine ? 16 : 10;
    return StoreReturn{returnLayer, z, returnLayer == ScreenTags::kPreview ? level : 0};
}
