/*
 * Runs a popup whose three tabs switch the pages of one multiplex. setCurrentTab has to come
 * before addPages, which opens on current_ and stores what later taps need. A tap goes through
 * PopupMotion::selectTab, and the sparkle follows only when that returns true.
 */
#include "framework/TabbedPopup.h"

#include "framework/Utils.h"

namespace {
// Under the three tabs, which stand alike on every tabbed panel.
constexpr float kSparkleX[3] = {125, 320, 515};
} // namespace

void TabbedPopup::addPages(tk::Node* content, std::vector<tk::RefPtr<tk::Node>> pages,
                           const PopupMotion::TabStrip& strip, float sparkleY) {
    content_ = content;
    sparkleY_ = sparkleY;
    auto multiplex = tk::LayerMultiplex::createWithArray(pages);
    multiplex_ = multiplex;
    content->addChild(multiplex, kMultiplexZ);
    multiplex_->switchTo(current_);
    PopupMotion::addTabs(
        strip, current_, [this](tk::Ref* s) { toggleCallback(s); }, content, kTabZ, tabs_);
}

void TabbedPopup::toggleCallback(tk::Ref* sender) {
    if (isLeaving()) return;
    // A sender that is not a toggle arrives in selectTab as null.
    if (!PopupMotion::selectTab(tabs_, dynamic_cast<tk::MenuItemToggle*>(sender), current_, multiplex_))
        return;
    Utils::getInstance()->addParticle("lz/particle_dianjishicai3.plist",
                                      Utils::setAbsolutePos(kSparkleX[current_], sparkleY_), content_,
                                      kParticleZ);
}
