#pragma once
#include "engine/scene/Node.h"

namespace tk {

// Root of a running tree; sized to the visible design area.
class Scene : public Node {
public:
    static RefPtr<Scene> create() { return makeRef<Scene>(); }
    bool init() override;
};

} // namespace tk
