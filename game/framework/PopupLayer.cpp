#include "framework/PopupLayer.h"

#include "data/GameData.h"
#include "engine/core/Director.h"
#include "framework/ActionUtil.h"
#include "framework/PopupMotion.h"
#include "framework/ScreenTags.h"
#include "framework/Utils.h"

bool PopupLayer::init() {
    if (!Layer::init()) return false;
    swallowTouches();
    return true;
}

void PopupLayer::swallowTouches() {
    if (swallow_) return;
    swallow_ = tk::EventListenerTouchOneByOne::create();
    swallow_->setSwallowTouches(true);
    swallow_->onTouchBegan = [](tk::Touch*, tk::Event*) { return true; };
    tk::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow_, this);
}

void PopupLayer::claimReturnLayer(int tag) {
    claimed_ = true;
    GameData::getInstance()->returnLayer = tag;
}

tk::LayerColor* PopupLayer::addDimming() {
    auto dim = tk::LayerColor::create(kDimColor);
    addChild(dim, 0);
    return dim.get();
}

void PopupLayer::slideIn(tk::Node* content, Bar bar, std::function<void()> arrived) {
    if (bar == Bar::Moves) {
        PopupMotion::slideIn(content, std::move(arrived));
        return;
    }
    content->setPosition(0, tk::Director::getInstance()->getVisibleSize().height);
    ActionUtil::getInstance()->layerAction(content, {0, 0}, std::move(arrived));
}

void PopupLayer::slideOut(tk::Node* content, Bar bar, std::function<void()> gone) {
    if (bar == Bar::Moves) {
        PopupMotion::slideOut(content, std::move(gone));
        return;
    }
    ActionUtil::getInstance()->layerAction(content, {0, tk::Director::getInstance()->getVisibleSize().height},
                                           std::move(gone));
}

bool PopupLayer::beginLeaving() {
    if (leaving_) return false;
    leaving_ = true;
    return true;
}

void PopupLayer::close() {
    if (claimed_) GameData::getInstance()->returnLayer = ScreenTags::kMap;
    tk::RefPtr<tk::Node> keep(this);
    removeFromParent();
}
