#pragma once

// Hands the level map what it opens by tag or asks through its hooks: the tutorial pointer (2007,
// argument the guide state), the preview (70002, argument the level), the hint (70011, argument the
// type), the event list (70010), the food menu (70004, argument a dish to introduce or 0), the
// notice banners and the food-menu records. Start-up calls it once.
void registerPreviewScreens();
