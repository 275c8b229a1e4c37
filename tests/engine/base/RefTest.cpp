#include "engine/base/Ref.h"
#include <gtest/gtest.h>
#include <type_traits>
#include <vector>

using tk::makeRef;
using tk::RefPtr;

namespace {

// Counts how many of its kind are alive, so a leak or a double release shows as a wrong count.
struct Counted : tk::Ref {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    bool init() { return true; }
    bool init(bool ok) { return ok; }
};
struct Derived : Counted {};

// A temporary handle must not turn into a raw pointer (it would dangle); a named one may.
static_assert(!std::is_convertible_v<RefPtr<Counted>&&, Counted*>);
static_assert(std::is_convertible_v<RefPtr<Counted>&, Counted*>);
static_assert(std::is_convertible_v<RefPtr<Derived>, RefPtr<Counted>>);
static_assert(!std::is_convertible_v<RefPtr<Counted>, bool>, "only explicit tests for null");

class RefTest : public testing::Test {
protected:
    void SetUp() override { Counted::alive = 0; }
    void TearDown() override { EXPECT_EQ(Counted::alive, 0) << "an object outlived its last handle"; }
};

TEST_F(RefTest, LastHandleDeletesAndCopiesShareOneCount) {
    RefPtr<Counted> a(new Counted());
    EXPECT_EQ(a->getReferenceCount(), 1);
    {
        RefPtr<Counted> b = a;
        RefPtr<Counted> c;
        c = b;
        EXPECT_EQ(a->getReferenceCount(), 3);
        EXPECT_TRUE(c == a);
    }
    EXPECT_EQ(a->getReferenceCount(), 1);
    EXPECT_EQ(Counted::alive, 1);
    a.reset();
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_FALSE(a);
}

TEST_F(RefTest, MovesSelfAssignmentAndDerivedHandlesKeepTheCountRight) {
    RefPtr<Derived> d(new Derived());
    RefPtr<Counted> base = d; // copy to the base type
    EXPECT_EQ(d->getReferenceCount(), 2);
    RefPtr<Counted> moved = std::move(base);
    EXPECT_FALSE(base);
    EXPECT_EQ(d->getReferenceCount(), 2);
    RefPtr<Counted> fromDerived = std::move(d); // move to the base type
    EXPECT_FALSE(d);
    EXPECT_EQ(moved->getReferenceCount(), 2);
    auto& self = moved;
    moved = self;
    EXPECT_EQ(moved->getReferenceCount(), 2);
    moved = std::move(fromDerived); // same object: one handle gives up its count
    EXPECT_EQ(moved->getReferenceCount(), 1);
    std::vector<RefPtr<Counted>> many(5, moved);
    EXPECT_EQ(moved->getReferenceCount(), 6);
    many.clear();
    moved = nullptr;
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(RefTest, DetachHandsTheReferenceToTheCaller) {
    RefPtr<Counted> a(new Counted());
    Counted* raw = a.detach();
    EXPECT_FALSE(a);
    EXPECT_EQ(raw->getReferenceCount(), 1);
    EXPECT_EQ(Counted::alive, 1);
    raw->release();
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(RefTest, TwoPhaseCreationGivesNullAndFreesTheObjectWhenInitFails) {
    auto ok = makeRef<Counted>(true);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->getReferenceCount(), 1);
    auto failed = makeRef<Counted>(false);
    EXPECT_FALSE(failed);
    EXPECT_EQ(Counted::alive, 1) << "the object whose init failed is gone";
}

} // namespace
