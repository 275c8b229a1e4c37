// Test-only natives: let the Java host drive the game's bridge the way screens do.
#include "TavokJni.h"
#include "data/GameData.h"
#include "framework/PlatfromBridge.h"

#include <jni.h>
#include <thread>

extern "C" {

// The thread that makes this call is the one handed over as the main thread, so the host must call
// it from the thread it wants in that role.
JNIEXPORT void JNICALL Java_org_tavok_game_JniProbe_startGame(JNIEnv*, jclass) {
    GameData::reset();
    PlatfromBridge::getInstance()->setMainThread(std::this_thread::get_id());
}

JNIEXPORT void JNICALL Java_org_tavok_game_JniProbe_requestVideo(JNIEnv*, jclass) {
    PlatfromBridge::getInstance()->showVideoAd();
}

JNIEXPORT void JNICALL Java_org_tavok_game_JniProbe_requestUrl(JNIEnv*, jclass, jint kind) {
    PlatfromBridge::getInstance()->openUrl(kind);
}

JNIEXPORT jboolean JNICALL Java_org_tavok_game_JniProbe_rewardPending(JNIEnv*, jclass) {
    return GameData::getInstance()->videoRewardPending ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_tavok_game_JniProbe_clearReward(JNIEnv*, jclass) {
    GameData::getInstance()->videoRewardPending = false;
}

// A result of -1 means there is no bridge at all, which the host can tell apart from 0 for an
// empty queue.
JNIEXPORT jint JNICALL Java_org_tavok_game_JniProbe_queued(JNIEnv*, jclass) {
    auto* bridge = PlatfromBridge::existingInstance();
    return bridge ? static_cast<jint>(bridge->queuedCount()) : -1;
}

JNIEXPORT void JNICALL Java_org_tavok_game_JniProbe_frame(JNIEnv*, jclass) {
    PlatfromBridge::getInstance()->processQueued();
}

// Hands the converted bytes back as an array instead of a string, because a trip through
// NewStringUTF would read them as modified UTF-8 and could hide a difference.
JNIEXPORT jbyteArray JNICALL Java_org_tavok_game_JniProbe_utf8Of(JNIEnv* env, jclass, jstring text) {
    std::string bytes = TavokJni::toUtf8(env, text);
    jbyteArray out = env->NewByteArray(static_cast<jsize>(bytes.size()));
    // jbyte is signed, so the cast keeps the bits but Java sees 0xC3 as -61.
    env->SetByteArrayRegion(out, 0, static_cast<jsize>(bytes.size()),
                            reinterpret_cast<const jbyte*>(bytes.data()));
    return out;
}

} // extern "C"
