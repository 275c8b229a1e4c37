package org.tavok.game;

import java.util.ArrayList;
import java.util.List;

// Stands in for the host activity: the static methods the game calls, recorded, and the native entry.
public class AppActivity {
    public static final List<String> calls = new ArrayList<>();

    public static synchronized void sShowVideo() { calls.add("sShowVideo"); }

    public static synchronized void sOpenUrl(String url) { calls.add("sOpenUrl " + url); }

    public static native void javaCallCpp(String message);
}
