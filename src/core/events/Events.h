// Events: the names of every bus event, the shared vocabulary of the game. Lookups are exact
// and case-sensitive, so each value is used exactly as written (note "event_update_Coin").
#pragma once

namespace cw {

// Supplies the string keys that link those who raise an event to those who listen for it. Both
// sides should use the same constant, since EventManager compares the text and reports a name
// nobody registered only by returning false. The values follow no single casing rule, so a value
// cannot be worked out from its constant's name.
struct Events {
  static constexpr const char* Event_Refresh_Coin = "event_refresh_Coin";
  static constexpr const char* Event_Refresh_PoolCoin = "event_refresh_PoolCoin";
  // Ends in a lower-case "money", while the coin names keep a capital C.
  static constexpr const char* Event_Refresh_Money = "event_refresh_money";
  // This value and the next two start with a capital E; "event_refresh_level" would be a different
  // event.
  static constexpr const char* Event_Refresh_Level = "Event_Refresh_Level";
  static constexpr const char* Event_Refresh_RedPacket_Queue = "Event_Refresh_RedPacket_Queue";
  static constexpr const char* Event_Receive_Online_Coin = "Event_Receive_Online_Coin";
  static constexpr const char* Event_AskAdsReady = "event_askadsready";
  static constexpr const char* Event_AdsReady_Result = "event_adsready_result";
  static constexpr const char* Event_Loading_Show = "event_loading_show";
  static constexpr const char* Event_AdsVideo_End = "event_adsvideo_end";
  static constexpr const char* Event_AdsVideo_Close = "event_adsvideo_close";
  static constexpr const char* Event_Ads_Show = "event_ads_show";
  // The spelling "sucess" is part of the key, so a raise of "event_adsload_success" would not
  // reach its listeners.
  static constexpr const char* Event_AdsLoad_Sucess = "event_adsload_sucess";
  static constexpr const char* Event_AdsShow_Result = "event_adsshow_result";
  static constexpr const char* Event_AdsShow_Banner = "event_adsshow_banner";
  // Raised by GameData::UpdateCoin; a listener for "event_refresh_Coin" is not called by it.
  static constexpr const char* Event_Update_Coin = "event_update_Coin";
  static constexpr const char* Event_Update_Keys = "event_update_Keys";
  static constexpr const char* Event_ShakeCamera = "event_shakecamera";
  // Has a capital G, unlike "event_start_guide" below.
  static constexpr const char* Event_Guide = "event_Guide";
  static constexpr const char* Event_Game_Pause = "event_game_pause";
  static constexpr const char* Event_Bgm_Sound = "event_bgm_sound";
  static constexpr const char* Event_Video_Show = "event_video_show";
  static constexpr const char* Event_Inter_Show = "event_inter_show";
  static constexpr const char* Event_Inter_Close = "event_inter_close";
  static constexpr const char* Event_Check_Complete = "event_check_complete";
  static constexpr const char* Event_Update_Time = "event_update_time";
  static constexpr const char* Event_Update_LevelSlider = "event_update_levelslider";
  static constexpr const char* Event_Go_Next = "event_go_next";
  static constexpr const char* Event_Start_Guide = "event_start_guide";
  // "anster" is spelled the same way in this value and the next, and must be matched as it stands.
  static constexpr const char* Event_Update_AnsterTime = "event_update_anstertime";
  static constexpr const char* Event_Update_AnsterInfo = "event_update_ansterinfo";
  static constexpr const char* Event_Update_Point = "event_update_point";
  static constexpr const char* Event_ActiveKeyBoard = "event_activekeyboard";
  static constexpr const char* Event_Input_Result = "event_input_result";
  static constexpr const char* Event_InputChange = "event_inputchange";
  static constexpr const char* Event_ClickOk = "event_clickok";
  static constexpr const char* Event_Start_PlayRole = "event_start_playrole";
};

}  // namespace cw
