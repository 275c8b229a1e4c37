/*
 * Carries the game's requests out to static methods of the Java activity and brings the activity's
 * messages in as UTF-8. JNI_OnLoad calls attach, which stores the VM and the class and then
 * installs sendRequest as the channel's sink. Each request is parsed first, then takes the lock,
 * gets an env for its own thread and goes through callStatic. Incoming messages use none of this
 * shared state: they are converted by toUtf8 and passed to the bridge.
 */
#include "TavokJni.h"

#include "engine/base/JsonParse.h"
#include "engine/base/Log.h"
#include "engine/platform/HostChannel.h"
#include "framework/PlatfromBridge.h"

#include <mutex>
#include <rapidjson/document.h>
#include <vector>

namespace {

// Guards gVm and gActivity. sendRequest holds it through the whole Java call, so detach cannot
// release the class in the middle of one. It is not recursive: nothing called under it may take it
// again on the same thread.
std::mutex gMutex;
JavaVM* gVm = nullptr;
// A global reference, because a local one ends with the native call that made it and is bound to
// one thread. Keeping it also spares FindClass on attached native threads, where the application's
// classes are not found.
jclass gActivity = nullptr;

// The env of this thread, attaching it to the VM when the game calls from a thread Java never saw.
JNIEnv* threadEnv() {
    if (!gVm) return nullptr;
    void* env = nullptr;
    if (gVm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) return static_cast<JNIEnv*>(env);
    JNIEnv* attached = nullptr;
    if (gVm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) return nullptr;
    return attached;
}

void callStatic(JNIEnv* env, const char* name, const char* signature, const std::string* argument) {
    jmethodID method = env->GetStaticMethodID(gActivity, name, signature);
    // A failed lookup leaves a Java exception pending, which has to be cleared before further JNI
    // calls.
    if (!method) {
        env->ExceptionClear(); // the activity does not offer it: the request is dropped
        return;
    }
    if (argument) {
        jstring text = env->NewStringUTF(argument->c_str());
        env->CallStaticVoidMethod(gActivity, method, text);
        // A natively attached thread has no return to Java that would free local references, so
        // they would pile up with each request.
        env->DeleteLocalRef(text);
    } else {
        env->CallStaticVoidMethod(gActivity, method);
    }
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        tk::logError(std::string("android: ") + name + " threw");
    }
}

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace

bool TavokJni::attach(JavaVM* vm, JNIEnv* env) {
    jclass local = env->FindClass(kActivityClass);
    if (!local) {
        env->ExceptionClear();
        tk::logError(std::string("android: no activity class ") + kActivityClass);
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(gMutex);
        gVm = vm;
        gActivity = static_cast<jclass>(env->NewGlobalRef(local));
    }
    env->DeleteLocalRef(local);
    // Installed last, so that a request arriving at once already finds the VM and the class.
    tk::HostChannel::getInstance().setRequestSink(sendRequest);
    return true;
}

void TavokJni::detach() {
    std::lock_guard<std::mutex> lock(gMutex);
    // threadEnv needs gVm, so the reference is deleted before the pointers are cleared. Requests
    // that come later find no env and return.
    if (JNIEnv* env = threadEnv(); env && gActivity) env->DeleteGlobalRef(gActivity);
    gActivity = nullptr;
    gVm = nullptr;
}

void TavokJni::sendRequest(const std::string& json) {
    rapidjson::Document doc;
    std::string error;
    if (!tk::parseJson(doc, json, error) || !doc.IsObject() || !doc.HasMember("method") ||
        !doc["method"].IsString()) {
        tk::logError("android: request without a method: " + json);
        return;
    }
    std::lock_guard<std::mutex> lock(gMutex);
    JNIEnv* env = threadEnv();
    if (!env || !gActivity) return;
    std::string method = doc["method"].GetString();
    if (method == "showVideo") {
        callStatic(env, "sShowVideo", "()V", nullptr);
    } else if (method == "openUrl") {
        std::string url = doc.HasMember("url") && doc["url"].IsString() ? doc["url"].GetString() : "";
        callStatic(env, "sOpenUrl", "(Ljava/lang/String;)V", &url);
    }
}

// Reads the UTF-16 units itself because JNI's own UTF calls give modified UTF-8, which writes
// characters above U+FFFF as two three-byte surrogates.
std::string TavokJni::toUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    jsize n = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<size_t>(n));
    env->GetStringRegion(text, 0, n, units.data());
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // D83D DE00 becomes 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The extra ++i then steps
            // over the low half.
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00u));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    TavokJni::attach(vm, env);
    return JNI_VERSION_1_6;
}

// The activity's native entry for messages; ignored until the game created its bridge.
extern "C" JNIEXPORT void JNICALL Java_org_tavok_game_AppActivity_javaCallCpp(JNIEnv* env, jclass,
                                                                              jstring message) {
    std::string text = TavokJni::toUtf8(env, message);
    if (auto* bridge = PlatfromBridge::existingInstance()) bridge->javaCallCpp(text);
}
