/*
 * Shrinks labels to fit a given room, wrapping first when asked and scaling by the tighter side.
 */
#include "framework/LabelFit.h"

#include <algorithm>

float fitScale(float width, float room) {
    if (width <= room || width <= 0) return 1;
    return room > 0 ? room / width : 0;
}

void fitLabel(tk::Label* label, tk::Size room, bool wrap) {
    if (!label) return;
    label->setScale(1);
    if (wrap && room.width > 0 && label->getContentSize().width > room.width) {
        label->setHorizontalAlignment(tk::TextHAlignment::CENTER);
        label->setDimensions(room.width, 0);
    }
    // Measured after any wrapping; a size of 300 by 80 in a 200 by 60 room gives min(0.667, 0.75)
    // = 0.667.
    tk::Size size = label->getContentSize();
    float scale = fitScale(size.width, room.width > 0 ? room.width : size.width);
    if (room.height > 0) scale = std::min(scale, fitScale(size.height, room.height));
    label->setScale(scale);
}
