#include "AutoplayRecipeBook.h"
#include "data/ContentTables.h"
#include <algorithm>

// Turns the game's content tables into recipes keyed by dish id and looks them up.
AutoplayRecipeBook AutoplayRecipeBook::fromContent() {
    AutoplayRecipeBook book;
    for (const ContentTables::Dish& d : ContentTables::get().dishes) {
        // Table numbers become ids here: dish 4 is stored as 1004, kitchenware 3 as 5003.
        Recipe r{d.ingredients, 5000 + d.kitchenware};
        std::sort(r.ingredients.begin(), r.ingredients.end());
        book.add(1000 + d.number, std::move(r));
    }
    return book;
}

const AutoplayRecipeBook::Recipe* AutoplayRecipeBook::find(int dishId) const {
    auto it = recipes_.find(dishId);
    return it == recipes_.end() ? nullptr : &it->second;
}
