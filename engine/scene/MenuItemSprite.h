#pragma once
#include "engine/scene/MenuItem.h"

namespace tk {

// A button drawn by up to three nodes: normal, selected (pressed) and disabled. Only one shows at a
// time; a missing selected or disabled node leaves the normal one showing. The item is as large as
// its normal node.
class MenuItemSprite : public MenuItem {
public:
    static RefPtr<MenuItemSprite> create(RefPtr<Node> normal, RefPtr<Node> selected,
                                         ccMenuCallback callback = nullptr);
    static RefPtr<MenuItemSprite> create(RefPtr<Node> normal, RefPtr<Node> selected, RefPtr<Node> disabled,
                                         ccMenuCallback callback = nullptr);
    bool initWithNormalSprite(RefPtr<Node> normal, RefPtr<Node> selected, RefPtr<Node> disabled,
                              ccMenuCallback callback);

    void setNormalImage(RefPtr<Node> image);
    void setSelectedImage(RefPtr<Node> image);
    void setDisabledImage(RefPtr<Node> image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void describe(NodeInfo& info) const override;

protected:
    void replaceImage(RefPtr<Node>& slot, RefPtr<Node> image, int z);
    void updateImagesVisibility();
    // The name shown in dumps: the normal image's file or frame.
    virtual std::string normalImageName() const;

    RefPtr<Node> normal_, selectedImage_, disabled_;
};

} // namespace tk
