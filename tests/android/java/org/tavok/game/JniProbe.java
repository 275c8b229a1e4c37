package org.tavok.game;

// Natives of the test library that act as the game's screens would.
public class JniProbe {
    public static native void startGame();
    public static native void requestVideo();
    public static native void requestUrl(int kind);
    public static native boolean rewardPending();
    public static native void clearReward();
    public static native int queued();
    public static native void frame();
    public static native byte[] utf8Of(String text);
}
