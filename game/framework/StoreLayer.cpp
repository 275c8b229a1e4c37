/*
 * Shows the coin and power exchange pages behind two tabs in a popup. init builds only the frame
 * and the close button; initMulitplex must follow to add the pages and tabs. Tab taps and page
 * requests from elsewhere both end in changeMulitplex, which keeps page_, the lit tab and the
 * visible page in step. Closing runs from outAction through the slide to outCallback, which may
 * put a covered popup back on the map according to returnLayer in GameData.
 */
#include "framework/StoreLayer.h"

#include "data/GameData.h"
#include "engine/core/Director.h"
#include "engine/scene/MenuItemSprite.h"
#include "framework/ActionUtil.h"
#include "framework/CoinLayr.h"
#include "framework/EnergyLayer.h"
#include "framework/ImageControl.h"
#include "framework/NumberFormat.h"
#include "framework/ScreenRegistry.h"
#include "framework/ScreenTags.h"
#include "framework/SoundData.h"
#include "framework/StoreRules.h"
#include "framework/TopInformation.h"
#include "framework/Utils.h"

namespace {

constexpr int kSheet = 25, kPublicSheet = 35;
constexpr float kTabY = 985;
constexpr float kTabX[2] = {320, 517};
// The tab pictures number the store's three original tabs; coins and power are the second and third.
constexpr int kTabPicture[2] = {2, 3};

// Index shared by pages_, tabs_ and kTabX: power is 1, and any other number falls to the coin slot
// 0.
size_t slot(int page) {
    return page == kStorePowerPage ? 1 : 0;
}

// For the power tab in language 0 the lit picture is cz_bqy_3_1_0.png and the unlit one
// cz_bqy_3_0_0.png.
std::string tabLabel(size_t tab, bool on) {
    // The lit tab carries the "_1_" words.
    return formatNumber(on ? "cz_bqy_%d_1_%d.png" : "cz_bqy_%d_0_%d.png", kTabPicture[tab],
                        GameData::getInstance()->language);
}

} // namespace

bool StoreLayer::openOnMap(int page) {
    tk::Node* map = TopInformation::mapLayer();
    if (!map) return false;
    // Reusing a store already on the map keeps this path from stacking a second one under the same
    // tag.
    if (auto* open = dynamic_cast<StoreLayer*>(map->getChildByTag(kTag))) {
        open->changeMulitplex(page);
        return true;
    }
    auto store = create();
    if (!store) return false;
    // create runs only init, which leaves multiplex_ null; without this call the store would have
    // no pages, and changeMulitplex would return at once.
    store->initMulitplex(page);
    map->addChild(store, kZ, kTag);
    return true;
}

bool StoreLayer::init() {
    if (!PopupLayer::init()) return false;
    ImageControl::initImageResourse(kSheet);
    ImageControl::initImageResourse(kPublicSheet); // the close button

    content_ = tk::Layer::create();
    addChild(content_, kContentZ);
    Utils* u = Utils::getInstance();
    auto background = u->addSpriteFrame("cz_bg.png", Utils::setAbsolutePos(320, 630), content_, 0);
    background_ = background;
    auto close = u->addMenuFrame(
        "public_ui_close.png", "", "", [this](tk::Ref* s) { menuCallback(s); }, kClose,
        Utils::setAbsolutePos(586, 1078), content_, kTabZ);
    close_ = close;
    setPanel(content_, background_, {close_});
    return true;
}

void StoreLayer::initMulitplex(int page) {
    // A repeated call only turns the page, so the pages and tabs are not built twice.
    if (multiplex_) {
        changeMulitplex(page);
        return;
    }
    // Normalised first because page_ picks both the starting page and the tab lit below: a request
    // for page 0 becomes the coin page, 1.
    page_ = storePage(page);
    pages_[0] = CoinLayr::create();
    pages_[1] = EnergyLayer::create();
    auto multiplex =
        tk::LayerMultiplex::create(tk::RefPtr<tk::Node>(pages_[0]), tk::RefPtr<tk::Node>(pages_[1]));
    multiplex_ = multiplex;
    content_->addChild(multiplex, kPagesZ);
    multiplex_->switchTo(int(slot(page_)));

    std::vector<tk::RefPtr<tk::MenuItem>> items;
    for (size_t tab = 0; tab < tabs_.size(); ++tab) {
        // Builds one face of a toggle, the tab frame with its label centred on it.
        auto state = [tab](bool on) {
            auto button = tk::Sprite::createWithSpriteFrameName(on ? "cz_bq_1.png" : "cz_bq_0.png");
            // An empty sprite stands in for a missing frame, so that the size and label steps
            // below still have a node to work on.
            if (!button) button = tk::Sprite::create();
            const tk::Size s = button->getContentSize();
            Utils::getInstance()->addSpriteFrame(tabLabel(tab, on), {0.5f * s.width, 0.5f * s.height}, button,
                                                 1);
            return tk::RefPtr<tk::MenuItem>(tk::MenuItemSprite::create(button, nullptr));
        };
        // State 0 is the dark face and state 1 the lit one, so a selected index of 1 means that
        // this tab's page is showing.
        auto toggle = tk::MenuItemToggle::createWithCallback([this](tk::Ref* s) { toggleCallback(s); },
                                                             state(false), state(true));
        const int tabPage = tab == 0 ? kStoreCoinPage : kStorePowerPage;
        // toggleCallback reads the page number back from this tag, so it must be the page and not
        // the tab index.
        toggle->setTag(tabPage);
        toggle->setSelectedIndex(tabPage == page_ ? 1 : 0);
        tabs_[tab] = toggle;
        auto menu = tk::Menu::createWithArray({tk::RefPtr<tk::MenuItem>(toggle)});
        menu->setPosition(Utils::setAbsolutePos(kTabX[tab], kTabY));
        content_->addChild(menu, kTabZ, tabPage);
    }
    inAction();
}

void StoreLayer::changeMulitplex(int page) {
    if (!multiplex_) return;
    page = storePage(page);
    const size_t s = slot(page);
    // Both toggles are set even when the page stays the same, so one whose index has changed
    // through its own tap is brought back in step with page_.
    for (size_t tab = 0; tab < tabs_.size(); ++tab) tabs_[tab]->setSelectedIndex(tab == s ? 1 : 0);
    if (page != page_) {
        page_ = page;
        multiplex_->switchTo(int(s));
    }
    Utils::getInstance()->addParticle("lz/particle_dianjishicai3.plist",
                                      Utils::setAbsolutePos(kTabX[s], kTabY), content_, kParticleZ);
}

void StoreLayer::toggleCallback(tk::Ref* sender) {
    auto* tapped = dynamic_cast<tk::MenuItemToggle*>(sender);
    if (!tapped || isLeaving()) return;
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    changeMulitplex(tapped->getTag());
}

void StoreLayer::menuCallback(tk::Ref* sender) {
    auto* item = dynamic_cast<tk::Node*>(sender);
    if (!item || isLeaving() || item->getTag() != kClose) return;
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    outAction();
}

// Any number is accepted: storePage turns unknown ones into the coin page. The result is null
// until initMulitplex has built the pages.
StorePage* StoreLayer::page(int p) const {
    return pages_[slot(storePage(p))].get();
}

tk::MenuItemToggle* StoreLayer::tab(int p) const {
    return tabs_[slot(storePage(p))];
}

void StoreLayer::outAction() {
    // When beginLeaving refuses, nothing below runs, so the buttons are not disabled again and no
    // further slide starts.
    if (!beginLeaving()) return;
    close_->setEnabled(false);
    for (tk::MenuItemToggle* t : tabs_)
        if (t) t->setEnabled(false);
    for (auto& p : pages_) {
        if (!p) continue;
        // The timer has to go as well as the flag: a pending "ready" would set the flag back to
        // true within half a second and let a buy tap through during the slide.
        p->unschedule("ready");
        p->ready = false;
    }
    slideOut(content_, [this] { outCallback(); });
}

void StoreLayer::outCallback() {
    // Holds a reference to this layer until the function ends, since removeFromParent drops the
    // parent's and that may be the last one.
    tk::RefPtr<tk::Node> keep(this);
    tk::Node* parent = getParent();
    GameData* gd = GameData::getInstance();
    // Only the map covers popups; in the shift there is nothing to give back.
    if (parent && parent == TopInformation::mapLayer()) {
        // A returnLayer that names no popup gives nothing here and is left unchanged. For the
        // preview the argument is the current level, so at level 12 its maker receives 12.
        if (auto back = storeReturn(gd->returnLayer, gd->level)) {
            if (auto popup = ScreenRegistry::make(back->tag, back->arg))
                parent->addChild(popup, back->z, back->tag);
            else
                gd->returnLayer = ScreenTags::kMap; // nothing to reopen: the map is in front again
        }
    }
    removeFromParent();
}

void registerStoreScreen() {
    // The maker hands out a store with its pages already built, so the caller only has to add it
    // to a parent.
    ScreenRegistry::add(StoreLayer::kTag, [](int page) -> tk::RefPtr<tk::Node> {
        auto store = StoreLayer::create();
        if (store) store->initMulitplex(page);
        return store;
    });
    // The switcher receives a plain node, so the cast makes it ignore anything that is not a
    // store.
    ScreenRegistry::setStorePageSwitcher([](tk::Node* store, int page) {
        if (auto* s = dynamic_cast<StoreLayer*>(store)) s->changeMulitplex(page);
    });
}
