#pragma once

namespace tk {

// Something with a fill percentage (0..100) that ProgressTo and ProgressFromTo can drive.
class PercentageTarget {
public:
    virtual ~PercentageTarget() = default;
    virtual void setPercentage(float percentage) = 0;
    virtual float getPercentage() const = 0;
};

} // namespace tk
