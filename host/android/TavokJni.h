#pragma once
#include <jni.h>
#include <string>

// The Android side of the host channel. Requests from the game call static methods of the host
// activity: {"method":"showVideo"} → sShowVideo()V, {"method":"openUrl","url":U} → sOpenUrl(String)V.
// Messages from the activity arrive through its native javaCallCpp(String).
class TavokJni {
public:
    static constexpr const char* kActivityClass = "org/tavok/game/AppActivity";

    // Keeps the VM and the activity class and routes the game's requests to it.
    static bool attach(JavaVM* vm, JNIEnv* env);
    static void detach();
    // One request from the game; a method the activity does not have is dropped.
    static void sendRequest(const std::string& json);
    // Java text (UTF-16) as UTF-8; unpaired surrogates become U+FFFD.
    static std::string toUtf8(JNIEnv* env, jstring text);
};
