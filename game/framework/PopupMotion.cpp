#include "framework/PopupMotion.h"

#include "engine/core/Director.h"
#include "engine/scene/LayerMultiplex.h"
#include "engine/scene/MenuItemToggle.h"
#include "framework/ActionUtil.h"
#include "framework/SoundData.h"
#include "framework/TopInformation.h"

namespace PopupMotion {

void slideIn(tk::Node* content, std::function<void()> arrived) {
    TopInformation::getInstance()->topInfoAct();
    content->setPosition(0, tk::Director::getInstance()->getVisibleSize().height);
    ActionUtil::getInstance()->layerAction(content, {0, 0}, std::move(arrived));
}

void slideOut(tk::Node* content, std::function<void()> gone) {
    TopInformation::getInstance()->topInfoAct();
    ActionUtil::getInstance()->layerAction(content, {0, tk::Director::getInstance()->getVisibleSize().height},
                                           std::move(gone));
}

bool selectTab(const std::array<tk::MenuItemToggle*, 3>& tabs, tk::MenuItemToggle* tapped, int& current,
               tk::LayerMultiplex* multiplex) {
    if (!tapped) return false;
    const int tab = tapped->getTag();
    if (tab < 0 || tab >= int(tabs.size())) return false;
    for (tk::MenuItemToggle* t : tabs)
        if (t) t->setSelectedIndex(t == tapped ? 1 : 0);
    if (tab == current) return false;
    current = tab;
    if (multiplex) multiplex->switchTo(tab);
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    return true;
}

} // namespace PopupMotion
