package com.orvsdk.gameAdapter.listener;

/** Reward-packet notifications of the ads SDK. */
public interface OrvRpEventListener {
    void show(String taskType);
    void close(String taskType, int rewardStatus);
}
