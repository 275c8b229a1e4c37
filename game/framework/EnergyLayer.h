#pragma once
#include "framework/StorePage.h"

// The store's power page: cash for power, which may end above the maximum.
class EnergyLayer : public StorePage {
public:
    static tk::RefPtr<EnergyLayer> create() { return tk::makeRef<EnergyLayer>(kStorePowerPage); }

protected:
    bool buy(int price, const StoreItem& item) override;
};
