/*
 * Sizes a scene to the director's visible area, which is read once, in init.
 */
#include "engine/scene/Scene.h"
#include "engine/core/Director.h"

namespace tk {

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

} // namespace tk
