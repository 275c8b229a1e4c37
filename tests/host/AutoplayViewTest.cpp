#include "host/autoplay/AutoplayView.h"
#include "engine/scene/Node.h"
#include <cstddef>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <vector>

namespace {

// A node that says what it shows, and says when that changes, as sprites, labels and buttons do.
class Sign : public tk::Node {
public:
    void show(const std::string& image) {
        image_ = image;
        noteChange();
    }
    void say(const std::string& text) {
        text_ = text;
        noteChange();
    }
    void describe(tk::NodeInfo& info) const override {
        info.image = image_;
        info.text = text_;
    }

private:
    std::string image_, text_;
};

// One slot of memory that node after node takes, as the allocator may give a new node the address of
// one just freed.
alignas(std::max_align_t) unsigned char gSlot[2048];
bool gSlotTaken = false;

template <class Base> class OnSlot : public Base {
public:
    static void* operator new(size_t size) {
        if (gSlotTaken || size > sizeof gSlot) return ::operator new(size);
        gSlotTaken = true;
        return gSlot;
    }
    static void operator delete(void* p) {
        if (p == gSlot)
            gSlotTaken = false;
        else
            ::operator delete(p);
    }
};

} // namespace

namespace slot {
class Sign : public OnSlot<::Sign> {};
class Guest : public OnSlot<tk::Node> {};
} // namespace slot

namespace {

// Everything a look reads, item by item, against a fresh look at the same tree.
void expectSameView(const AutoplayView& got, const AutoplayView& fresh, const std::string& step) {
    ASSERT_EQ(got.size(), fresh.size()) << step;
    for (int i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(step + ", item " + std::to_string(i));
        const AutoplayView::Item& g = got[i];
        const AutoplayView::Item& f = fresh[i];
        EXPECT_EQ(g.className(), f.className());
        EXPECT_EQ(g.tag, f.tag);
        EXPECT_EQ(g.image, f.image);
        EXPECT_EQ(g.text, f.text);
        EXPECT_EQ(g.font, f.font);
        EXPECT_EQ(g.enabled, f.enabled);
        EXPECT_EQ(g.selected, f.selected);
        EXPECT_EQ(g.percentage, f.percentage);
        EXPECT_EQ(g.x, f.x);
        EXPECT_EQ(g.y, f.y);
        EXPECT_EQ(g.box.origin.x, f.box.origin.x);
        EXPECT_EQ(g.box.origin.y, f.box.origin.y);
        EXPECT_EQ(g.box.size.width, f.box.size.width);
        EXPECT_EQ(g.box.size.height, f.box.size.height);
        EXPECT_EQ(g.opacity, f.opacity);
        EXPECT_EQ(g.visible, f.visible);
        EXPECT_EQ(g.parent, f.parent);
        EXPECT_EQ(got.subtreeEnd(i), fresh.subtreeEnd(i));
    }
    for (size_t c = 0; c < size_t(AutoplayClass::Count); ++c)
        EXPECT_EQ(got.ofClass(AutoplayClass(c)), fresh.ofClass(AutoplayClass(c))) << step << ", class " << c;
}

template <class T> tk::RefPtr<T> make(int tag, float x = 0) {
    tk::RefPtr<T> n(new T());
    n->setTag(tag);
    n->setContentSize({10, 6});
    n->setPosition(x, 2 * x);
    return n;
}

// One view looks again and again at a tree that changes in every way a screen does; each time it must
// see exactly what a fresh look sees, though it reads only what changed.
TEST(AutoplayView, ALookAgainSeesWhatAFreshLookSees) {
    auto root = make<tk::Node>(0);
    auto panel = make<tk::Node>(1, 5);
    auto list = make<tk::Node>(2, 7);
    auto guest = make<slot::Guest>(3, 11); // takes the slot first
    root->addChild(panel);
    root->addChild(list);
    root->addChild(guest);
    auto picture = make<Sign>(10, 1), label = make<Sign>(11, 2);
    picture->show("plate.png");
    label->say("01:30");
    panel->addChild(picture);
    panel->addChild(label);
    guest->addChild(make<Sign>(12, 3));
    // a list longer than a look searches ahead for a child it knew
    std::vector<tk::Node*> rows;
    for (int i = 0; i < 12; ++i) {
        auto row = make<Sign>(100 + i, float(i));
        row->show("row_" + std::to_string(i) + ".png");
        rows.push_back(row.get());
        list->addChild(row, 10 * i);
    }
    tk::Node* guestAt = guest.get();
    guest.reset();

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"nothing changed", [] {}},
        {"a picture deep down", [&] { picture->show("soup.png"); }},
        {"a label's text", [&] { label->say("01:29"); }},
        {"a parent moves its children", [&] { panel->setPosition(30, 40); }},
        {"a parent hides its children", [&] { panel->setVisible(false); }},
        {"and shows them again", [&] { panel->setVisible(true); }},
        {"a fade cascades", [&] { panel->setOpacity(100); }},
        {"the whole screen moves", [&] { root->setPosition(3, 4); }},
        {"a row removed from the middle", [&] { rows[5]->removeFromParent(); }},
        {"a row added in the middle", [&] { list->addChild(make<Sign>(200, 1), 55); }},
        {"the first row removed", [&] { rows[0]->removeFromParent(); }},
        {"a row added in front", [&] { list->addChild(make<Sign>(201, 2), -1); }},
        {"more rows added in front than a look searches ahead",
         [&] {
             for (int i = 0; i < 10; ++i) list->addChild(make<Sign>(300 + i, float(i)), -2);
         }},
        {"a row drawn last now", [&] { rows[1]->setLocalZOrder(1000); }},
        {"a row drawn first now", [&] { rows[11]->setLocalZOrder(-1000); }},
        {"a node changed since the last look joins",
         [&] {
             auto late = make<Sign>(202, 4);
             late->show("late.png");
             list->addChild(late, 56);
         }},
        {"a picture moves to another parent",
         [&] {
             tk::RefPtr<tk::Node> keep(picture.get());
             picture->removeFromParent();
             guestAt->addChild(keep);
         }},
        {"a subtree moves to another parent with its children",
         [&] {
             tk::RefPtr<tk::Node> keep(panel.get());
             panel->removeFromParent();
             list->addChild(keep, 57);
         }},
        {"a changed child of a moved subtree", [&] { label->say("01:28"); }},
        // new nodes straight from the allocator: nothing but joining the tree tells they are new
        {"a node replaced by another at its address",
         [&] {
             guestAt->removeFromParent(); // the last reference: the slot is free
             tk::RefPtr<slot::Sign> sign(new slot::Sign());
             ASSERT_EQ(static_cast<tk::Node*>(sign.get()), guestAt);
             root->addChild(sign);
         }},
        {"and by one of another class, all else the same",
         [&] {
             guestAt->removeFromParent();
             tk::RefPtr<slot::Guest> again(new slot::Guest());
             ASSERT_EQ(static_cast<tk::Node*>(again.get()), guestAt);
             root->addChild(again);
         }},
        {"a tag changes", [&] { rows[3]->setTag(103); }},
        {"every row removed", [&] { list->removeAllChildren(); }},
    };
    AutoplayView view;
    for (const Step& step : steps) {
        step.change();
        view.recapture(*root);
        expectSameView(view, AutoplayView::capture(*root), step.what);
    }
    EXPECT_EQ(view.findClass(AutoplayClass::Guest), view.size() - 1) << "the new guest ends the list";
}

// A look at another tree reads it whole, and a look back at the first one as well: nothing of one
// tree's items stands for the other's.
TEST(AutoplayView, ALookAtAnotherTreeReadsItWhole) {
    auto first = make<tk::Node>(1), second = make<tk::Node>(2);
    auto a = make<Sign>(10), b = make<Sign>(20);
    a->show("first.png");
    b->show("second.png");
    first->addChild(a);
    second->addChild(b);
    AutoplayView view;
    for (tk::Node* root : {first.get(), second.get(), first.get()}) {
        view.recapture(*root);
        expectSameView(view, AutoplayView::capture(*root), "tree " + std::to_string(root->getTag()));
    }
}

} // namespace
