#pragma once
#include "engine/scene/MenuItem.h"
#include <vector>

namespace tk {

// A button cycling through sub items (for example off/on). Tapping advances the selected index, then
// calls the callback, which reads getSelectedIndex(). Dumps show selected = (index != 0).
class MenuItemToggle : public MenuItem {
public:
    static RefPtr<MenuItemToggle> createWithCallback(ccMenuCallback callback,
                                                     const std::vector<RefPtr<MenuItem>>& items);
    template <class... Items>
    static RefPtr<MenuItemToggle> createWithCallback(ccMenuCallback callback, RefPtr<MenuItem> first,
                                                     Items... more) {
        return createWithCallback(std::move(callback),
                                  std::vector<RefPtr<MenuItem>>{first, RefPtr<MenuItem>(more)...});
    }
    bool initWithItems(ccMenuCallback callback, const std::vector<RefPtr<MenuItem>>& items);

    void addSubItem(RefPtr<MenuItem> item);
    const std::vector<RefPtr<MenuItem>>& getSubItems() const { return items_; }
    // Out-of-range indexes are ignored.
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return index_; }
    MenuItem* getSelectedItem() const { return items_.empty() ? nullptr : items_[index_].get(); }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void describe(NodeInfo& info) const override;

protected:
    void showCurrent();

    std::vector<RefPtr<MenuItem>> items_;
    unsigned index_ = 0;
    Node* shown_ = nullptr;
};

} // namespace tk
