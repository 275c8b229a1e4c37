#pragma once
#include "engine/scene/Node.h"

namespace tk {

// A full-screen container; children are placed against its origin.
class Layer : public Node {
public:
    static RefPtr<Layer> create() { return makeRef<Layer>(); }
    bool init() override;
};

} // namespace tk
