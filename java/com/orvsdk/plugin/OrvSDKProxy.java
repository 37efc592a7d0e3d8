package com.orvsdk.plugin;

import com.orvsdk.gameAdapter.listener.OrvRpEventListener;
import com.orvsdk.plugin.listener.OrvProxyADListener;
import com.orvsdk.plugin.listener.OrvProxyNativeListener;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.time.Instant;
import java.time.temporal.ChronoUnit;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.TimeUnit;

/**
 * Desktop stand-in for the publisher's ads SDK. It shows nothing; it keeps the SDK's promises
 * to the game and answers from a thread of its own, as the real SDK does:
 * videos and interstitials become ready after orv.readyDelayMs (500) milliseconds, every shown
 * video ends in exactly one onRewarded (orv.rewardEarned, default true) and onVideoClosed, an
 * interstitial show ends in onShowInterSuccess then onClosedInter, the next
 * orv.nativeLoadFailures native loads and orv.nativeRenderFailures renders fail (counted again
 * whenever the option changes), and trackEvent
 * appends a JSON line to &lt;charmwalk.dataDir&gt;/events/sdk.jsonl. Options are system properties,
 * read at each call.
 */
public final class OrvSDKProxy {
    private static final ScheduledExecutorService callbacks = Executors.newSingleThreadScheduledExecutor(r -> {
        Thread t = new Thread(r, "orv-sdk-callbacks");
        t.setDaemon(true);
        return t;
    });
    private static final Object lock = new Object();

    private static OrvProxyADListener adListener;
    private static OrvProxyNativeListener nativeListener;
    private static OrvRpEventListener rpListener;
    private static boolean videoReady;
    private static boolean interReady;
    private static boolean videoLoading;
    private static boolean interLoading;
    private static boolean nativeRendered;
    // Failures still to come, and the option text they were counted from: setting the option
    // again (to a new value) starts a new count.
    private static long loadFailuresLeft;
    private static String loadFailuresOption;
    private static long renderFailuresLeft;
    private static String renderFailuresOption;
    private static boolean bannerVisible;
    private static String lastRpGameInfo = "";

    private OrvSDKProxy() {}

    private static long readyDelayMs() {
        return Math.max(0, longProperty("orv.readyDelayMs", 500));
    }

    private static long longProperty(String key, long fallback) {
        try {
            return Long.parseLong(System.getProperty(key, Long.toString(fallback)).trim());
        } catch (NumberFormatException e) {
            return fallback;
        }
    }

    private static boolean rewardEarned() {
        String v = System.getProperty("orv.rewardEarned", "true").trim();
        return !(v.equalsIgnoreCase("false") || v.equals("0") || v.equalsIgnoreCase("no"));
    }

    // Runs on the callback thread; a listener that throws does not stop later callbacks.
    private static void later(long delayMs, Runnable r) {
        callbacks.schedule(() -> {
            try {
                r.run();
            } catch (Throwable t) {
                System.err.println("orv stand-in: listener failed: " + t);
            }
        }, delayMs, TimeUnit.MILLISECONDS);
    }

    private static void soon(Runnable r) {
        later(0, r);
    }

    private static void loadVideo() {
        synchronized (lock) {
            if (videoReady || videoLoading) return;
            videoLoading = true;
        }
        later(readyDelayMs(), () -> {
            OrvProxyADListener l;
            synchronized (lock) {
                videoLoading = false;
                videoReady = true;
                l = adListener;
            }
            if (l != null) l.onRequestVideoSuccess();
        });
    }

    private static void loadInter() {
        synchronized (lock) {
            if (interReady || interLoading) return;
            interLoading = true;
        }
        later(readyDelayMs(), () -> {
            OrvProxyADListener l;
            synchronized (lock) {
                interLoading = false;
                interReady = true;
                l = adListener;
            }
            if (l != null) l.onRequestInterSuccess();
        });
    }

    public static void setProxyADListener(OrvProxyADListener listener) {
        final boolean video;
        final boolean inter;
        synchronized (lock) {
            adListener = listener;
            video = videoReady;
            inter = interReady;
        }
        // A new listener hears of what is ready already; the rest it hears when loaded.
        if (listener != null && video) soon(listener::onRequestVideoSuccess);
        if (listener != null && inter) soon(listener::onRequestInterSuccess);
        loadVideo();
        loadInter();
    }

    public static boolean isInterReady() {
        synchronized (lock) {
            return interReady;
        }
    }

    public static boolean isRewardVideoReady() {
        synchronized (lock) {
            return videoReady;
        }
    }

    public static void showInter() {
        final boolean ready;
        final OrvProxyADListener l;
        synchronized (lock) {
            ready = interReady;
            interReady = false;
            l = adListener;
        }
        if (l == null) return;
        if (!ready) {
            soon(() -> l.onShowInterFailure("1002", "no interstitial ready"));
            return;
        }
        soon(l::onShowInterSuccess);
        soon(() -> l.onClosedInter(true));
        soon(OrvSDKProxy::loadInter);
    }

    public static void showRewardVideo() {
        final boolean ready;
        final OrvProxyADListener l;
        synchronized (lock) {
            ready = videoReady;
            videoReady = false;
            l = adListener;
        }
        if (l == null) return;
        if (!ready) {
            soon(() -> l.onShowVideoFailure("1001", "no rewarded video ready"));
            return;
        }
        final boolean earned = rewardEarned();
        soon(l::onShowVideoSuccess);
        soon(l::onShowVideoEnd);
        soon(() -> l.onRewarded(earned));
        soon(l::onVideoClosed);
        soon(OrvSDKProxy::loadVideo);
    }

    public static void loadBanner() {
        OrvProxyADListener l;
        synchronized (lock) {
            l = adListener;
        }
        if (l != null) soon(l::onRequestBannerSuccess);
    }

    public static void showBanner() {
        OrvProxyADListener l;
        synchronized (lock) {
            bannerVisible = true;
            l = adListener;
        }
        if (l != null) soon(l::onShowBannerSuccess);
    }

    public static void visibleBanner() {
        synchronized (lock) {
            bannerVisible = true;
        }
    }

    public static void goneBanner() {
        synchronized (lock) {
            bannerVisible = false;
        }
    }

    public static void loadNativeAd(int width, int height, OrvProxyNativeListener listener) {
        final boolean fail;
        synchronized (lock) {
            nativeListener = listener;
            nativeRendered = false;
            String option = System.getProperty("orv.nativeLoadFailures", "0");
            if (!option.equals(loadFailuresOption)) {
                loadFailuresOption = option;
                loadFailuresLeft = longProperty("orv.nativeLoadFailures", 0);
            }
            fail = loadFailuresLeft > 0;
            if (fail) loadFailuresLeft--;
        }
        if (listener == null) return;
        if (fail) {
            soon(() -> listener.onRequestNativeFailure("2001", "no native ad to fill " + width + "x" + height));
        } else {
            soon(listener::onRequestNativeSuccess);
        }
    }

    public static void renderNativeAd() {
        final boolean fail;
        final OrvProxyNativeListener l;
        synchronized (lock) {
            l = nativeListener;
            String option = System.getProperty("orv.nativeRenderFailures", "0");
            if (!option.equals(renderFailuresOption)) {
                renderFailuresOption = option;
                renderFailuresLeft = longProperty("orv.nativeRenderFailures", 0);
            }
            fail = renderFailuresLeft > 0;
            if (fail) renderFailuresLeft--;
            nativeRendered = !fail && l != null;
        }
        if (l == null) return;
        if (fail) {
            soon(() -> l.onRenderFailure("2002", "native ad render failed"));
        } else {
            soon(l::onRenderSuccess);
        }
    }

    public static void showNativeAd(int x, int y) {
        final boolean rendered;
        final OrvProxyNativeListener l;
        synchronized (lock) {
            rendered = nativeRendered;
            l = nativeListener;
        }
        if (l == null) return;
        if (rendered) {
            soon(l::onShowNativeSuccess);
        } else {
            soon(() -> l.onShowNativeFailure("2003", "no rendered native ad"));
        }
    }

    public static void destroyNativeAd() {
        synchronized (lock) {
            nativeRendered = false;
            nativeListener = null;
        }
    }

    public static void setOrvRPEventListener(OrvRpEventListener listener) {
        synchronized (lock) {
            rpListener = listener;
        }
    }

    public static void syncRPGameInfo(String json) {
        synchronized (lock) {
            lastRpGameInfo = json == null ? "" : json;
        }
    }

    public static String getUserId() {
        String id = System.getProperty("orv.userId", "");
        return id.isEmpty() ? "orv-desktop-user" : id;
    }

    public static void trackEvent(String eventId, String paramsJson) {
        String dir = System.getProperty("charmwalk.dataDir", "");
        if (dir.isEmpty()) return;
        StringBuilder line = new StringBuilder();
        line.append("{\"time\":");
        quote(line, Instant.now().truncatedTo(ChronoUnit.MILLIS).toString());
        line.append(",\"call\":\"trackEvent\",\"eventId\":");
        quote(line, eventId == null ? "" : eventId);
        line.append(",\"params\":");
        quote(line, paramsJson == null ? "" : paramsJson);
        line.append("}\n");
        File file = new File(new File(dir, "events"), "sdk.jsonl");
        synchronized (lock) {
            file.getParentFile().mkdirs();
            try (Writer w = new OutputStreamWriter(new FileOutputStream(file, true), StandardCharsets.UTF_8)) {
                w.write(line.toString());
            } catch (IOException e) {
                System.err.println("orv stand-in: cannot write " + file + ": " + e.getMessage());
            }
        }
    }

    // A JSON string literal.
    private static void quote(StringBuilder out, String s) {
        out.append('"');
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            switch (c) {
                case '"': out.append("\\\""); break;
                case '\\': out.append("\\\\"); break;
                case '\n': out.append("\\n"); break;
                case '\r': out.append("\\r"); break;
                case '\t': out.append("\\t"); break;
                default:
                    if (c < 0x20) out.append(String.format("\\u%04x", (int) c));
                    else out.append(c);
            }
        }
        out.append('"');
    }
}
