#pragma once
#include "data/FinishModel.h"
#include "engine/scene/Sprite.h"
#include <array>
#include <vector>

// The mood animations of a guest's figure.
enum PERSON_ACTION_TYPE : int {
    PERSON_ACTION_ARRIVE = 0,
    PERSON_ACTION_CALM = 1,
    PERSON_ACTION_CALM2 = 2,
    PERSON_ACTION_IMPATIENT = 3,
    PERSON_ACTION_ANGRY = 4,
    PERSON_ACTION_HAPPY = 5,
};

// What the order box shows: two pictures, or the dish alone.
enum NEED_STATE : int { NEED_TWO = 1, NEED_ONE = 2 };

// One customer at a seat: chooses its look and wants from the stage's lists when created, walks in,
// shows its order box with five hearts, loses a point of patience a second and changes its mood,
// and leaves happy once served or is taken away by the scene when its patience runs out.
class Guest : public tk::Node {
public:
    static tk::RefPtr<Guest> create() { return tk::makeRef<Guest>(); }
    // Type and wants are drawn here from GameData's needOtherVec, levelFoodVec and needFoodVec.
    bool init() override;

    // Arrival at a seat: the question mark, the figure walking in, the order box 0.5 s later.
    void createRoundabout(int seatNumber, bool withBox);
    void createPerson();
    void roundaboutCallback();
    void createBox();
    void createNeed(int state);

    // The per-second patience step: hearts, the urgent look and the mood.
    void waitting();
    // Restores n hearts of patience (12 a heart, never above 60).
    void eatSnack(int n);
    // Marks delivered wants; a non-zero id ticks its picture.
    void setNeedOk(int mainId, int secondId);
    // Plays one mood animation; 5 is the happy leaving sequence.
    void updataPersonAction(int type);

    int guestType = 1;
    FinishModel orderRecord;
    int mainWant = 0;
    int secondWant = 0;
    int hearts = 0;
    int seat = 0;
    int patience = 63;
    float bill = 0;
    float basePay = 0;
    bool servable = false;
    bool mainDone = false, secondDone = false;
    bool leaving = false;
    bool boxGone = false;
    bool urgent = false;
    float seatX = 0;
    tk::Sprite* personSprite = nullptr;
    tk::Sprite* orderBox = nullptr;
    tk::Sprite* mainIcon = nullptr;
    tk::Sprite* secondIcon = nullptr;
    tk::Sprite* mainTick = nullptr;
    tk::Sprite* secondTick = nullptr;
    std::vector<tk::Sprite*> fullHearts, emptyHearts;
    std::array<int, 20> moodSteps{};

    // x of a seat on a screen of this visible width.
    static float seatXFor(int seat, float visibleWidth);
    // The figure's frame name: "guest_%02d_%02d.png".
    static std::string frameName(int type, int frame);

private:
    // Hearts, heart row and urgent look for the current patience.
    void refreshHearts();
    void refreshUrgent();
    void leave();
};
