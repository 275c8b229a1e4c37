#pragma once
#include "engine/scene/Node.h"
#include <sys/types.h>

namespace tk {

// One row (or column) of a table view; the view sets its index while it is in use.
class TableViewCell : public Node {
public:
    static constexpr ssize_t INVALID_INDEX = -1;
    static RefPtr<TableViewCell> create() { return makeRef<TableViewCell>(); }
    ssize_t getIdx() const { return idx_; }
    void setIdx(ssize_t idx) { idx_ = idx; }
    // Called when the cell goes back to the free list.
    virtual void reset() { idx_ = INVALID_INDEX; }

private:
    ssize_t idx_ = INVALID_INDEX;
};

} // namespace tk
