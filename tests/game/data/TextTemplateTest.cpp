#include "data/TextTemplate.h"
#include <gtest/gtest.h>

namespace {

TEST(TextTemplate, FillsNumberPlacesInOrder) {
    struct Case {
        const char* tmpl;
        std::initializer_list<long long> values;
        const char* out;
    } cases[] = {
        {"+%d%% value", {25}, "+25% value"}, {"sells for %d, grade %d", {10, 2}, "sells for 10, grade 2"},
        {"%d and %d", {7}, "7 and %d"},     // too few numbers: the rest stays as written
        {"no places", {1, 2}, "no places"}, // too many: ignored
        {"%s %n %x %d", {3}, "%s %n %x 3"}, // only %d is filled; nothing is read from elsewhere
        {"ends with %", {1}, "ends with %"}, {"", {}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(fillTemplate(c.tmpl, c.values), c.out) << c.tmpl;
}

} // namespace
