package org.tavok.game;

import java.nio.charset.StandardCharsets;

// Loads the module's JNI library into a real JVM and checks both directions of the bridge.
// Arguments: library path, this app's store page, the maker's page.
public class JniRoundTrip {
    static int failures = 0;

    static void check(boolean ok, String what) {
        if (!ok) {
            System.err.println("FAIL: " + what);
            failures++;
        } else {
            System.out.println("ok: " + what);
        }
    }

    static void deliverFromAnotherThread(String message) throws InterruptedException {
        Thread t = new Thread(() -> AppActivity.javaCallCpp(message));
        t.start();
        t.join();
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        String appPage = args[1], developerPage = args[2];

        AppActivity.javaCallCpp("{\"cmd\":\"videoCallback\"}");
        check(JniProbe.queued() == -1, "a message before the bridge exists is ignored");

        JniProbe.startGame();
        check(!JniProbe.rewardPending(), "no reward at start");

        JniProbe.requestVideo();
        JniProbe.requestUrl(0);
        JniProbe.requestUrl(3);
        check(AppActivity.calls.size() == 3, "three static calls reached the activity: " + AppActivity.calls);
        check("sShowVideo".equals(AppActivity.calls.get(0)), "showVideo calls sShowVideo()");
        check(("sOpenUrl " + appPage).equals(AppActivity.calls.get(1)), "kind 0 opens this app's page");
        check(("sOpenUrl " + developerPage).equals(AppActivity.calls.get(2)), "other kinds open the maker's page");

        AppActivity.javaCallCpp("{\"cmd\":\"videoCallback\"}");
        check(JniProbe.rewardPending(), "videoCallback on the main thread sets the reward at once");

        JniProbe.clearReward();
        for (String bad : new String[] {"{\"cmd\":", "{}", "{\"cmd\":\"other\"}", "[1,2]", ""}) {
            AppActivity.javaCallCpp(bad);
        }
        AppActivity.javaCallCpp(null);
        check(!JniProbe.rewardPending(), "bad JSON, no cmd, other commands and null change nothing");

        deliverFromAnotherThread("{\"cmd\":\"videoCallback\",\"note\":\"\u65e5\u672c \ud83d\ude00\"}");
        check(JniProbe.queued() == 1, "a message from another thread waits in the queue");
        check(!JniProbe.rewardPending(), "and changes nothing before the next frame");
        JniProbe.frame();
        check(JniProbe.queued() == 0 && JniProbe.rewardPending(), "the next frame handles it");

        // Messages reach the game as real UTF-8, not the JVM's modified form.
        String text = "a\u00e9\u65e5\ud83d\ude00\u0000z";
        check(java.util.Arrays.equals(JniProbe.utf8Of(text), text.getBytes(StandardCharsets.UTF_8)),
              "text with accents, CJK, an emoji and NUL arrives as UTF-8");
        check(java.util.Arrays.equals(JniProbe.utf8Of("x\ud83dy"),
                                      new byte[] {'x', (byte) 0xEF, (byte) 0xBF, (byte) 0xBD, 'y'}),
              "an unpaired surrogate becomes U+FFFD");

        if (failures > 0) {
            System.err.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("JNI round trip passed");
    }
}
