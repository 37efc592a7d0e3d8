package com.orvsdk.plugin.listener;

/** Native-ad notifications of the ads SDK. */
public interface OrvProxyNativeListener {
    void onRequestNativeSuccess();
    void onRequestNativeFailure(String code, String msg);
    void onRenderSuccess();
    void onRenderFailure(String code, String msg);
    void onShowNativeSuccess();
    void onShowNativeFailure(String code, String msg);
    void onNativeClose();
    void onNativeClicked();
}
