package com.orvsdk.plugin.listener;

/** Ad notifications of the ads SDK. */
public interface OrvProxyADListener {
    void onRequestBannerSuccess();
    void onRequestBannerFailure(String code, String msg);
    void onShowBannerSuccess();
    void onShowBannerFailure(String code, String msg);
    void onRefreshBannerSuccess();
    void onRefreshBannerFailure(String code, String msg);
    void onClickBanner(String code);
    void onRequestInterSuccess();
    void onRequestInterFailure(String code, String msg);
    void onShowInterSuccess();
    void onShowInterFailure(String code, String msg);
    void onShowInterVideoSuccess();
    void onShowInterVideoFailure(String code, String msg);
    void onClosedInter(boolean isClosed);
    void onClickInter();
    void onRequestVideoSuccess();
    void onRequestVideoFailure(String code, String msg);
    void onShowVideoSuccess();
    void onShowVideoFailure(String code, String msg);
    void onShowVideoEnd();
    void onRewarded(boolean reward);
    void onVideoClosed();
    void onVideoClick();
}
