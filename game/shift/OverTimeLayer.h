#pragma once
#include "engine/scene/Layer.h"
#include "framework/PopupLayer.h"
#include <array>
#include <functional>

// The overtime offer of a shift that missed a goal: 10 more seconds for 6 cash or 20 for 10 cash,
// or close. Modal while it is shown; reports the choice (0 closed, 1 or 2 bought) once.
class OverTimeLayer : public PopupLayer {
public:
    static constexpr std::array<int, 2> kExtraSeconds{10, 20};
    static constexpr std::array<int, 2> kPrice{6, 10};
    static constexpr int kCloseTag = 0, kShortTag = 1, kLongTag = 2;

    static tk::RefPtr<OverTimeLayer> create(std::function<void(int)> choice) {
        auto layer = tk::makeRef<OverTimeLayer>();
        if (layer && !layer->initSkin(std::move(choice))) return nullptr;
        return layer;
    }
    bool initSkin(std::function<void(int)> choice);
    void onEnter() override;
    void menuCallback(tk::Ref* sender);
    // The offer's buttons by tag; the close button is tag 0.
    void choose(int tag);

    tk::Layer* content() const { return content_; }

private:
    void inCallback() override;
    void close(int choice);
    std::function<void(int)> choice_;
    tk::Layer* content_ = nullptr;
    bool entered_ = false;
    bool chosen_ = false;
};
