#pragma once

// The composition root: the one place that knows every screen. It registers with the ScreenRegistry
// the makers of the screens opened by tag (the store, settings, the collections, the level preview
// (70002, argument the level), the event list (70010), the hint (70011, argument the type), the food
// menu (70004, argument a dish to introduce or 0), the tutorial pointer (2007, argument the guide
// state)) and hands the level map its hooks (notice banners, food-menu records). Start-up calls it
// once per run; the director's reset empties the registry again.
void registerScreens();
