#pragma once
#include "framework/StorePage.h"

// The store's coin page: cash for coins.
class CoinLayr : public StorePage {
public:
    static tk::RefPtr<CoinLayr> create() { return tk::makeRef<CoinLayr>(kStoreCoinPage); }

protected:
    bool buy(int price, const StoreItem& item) override;
};
