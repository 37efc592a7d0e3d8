// UmengEvent: the analytics event names shared with the publisher. Each value is its own name,
// except funnel_loading, which the publisher knows as "First_tarvek".
#pragma once

namespace cw {

// Gives the analytics event names as compile-time strings, so that callers share one spelling
// instead of repeating literals. It has no state and no methods. The text of each constant is what
// counts outside the program: a member can be renamed along with its uses, but a changed value is
// a different event to the publisher. Odd spellings are therefore part of the names. The members
// are plain character pointers, so two names must be compared by their text and not with ==.
struct UmengEvent {
  static constexpr const char* Banner_R = "Banner_R";
  static constexpr const char* Banner_S = "Banner_S";
  static constexpr const char* Banner_Load_Fail = "Banner_Load_Fail";
  // "Reflash" is the spelling in the shared name and has to stay as it is.
  static constexpr const char* Banner_Reflash_Fail = "Banner_Reflash_Fail";
  static constexpr const char* Banner_click_first = "Banner_click_first";
  static constexpr const char* Banner_click_game = "Banner_click_game";
  static constexpr const char* Banner_click_victory = "Banner_click_victory";
  static constexpr const char* Banner_click_fail = "Banner_click_fail";
  static constexpr const char* Banner_click_skin = "Banner_click_skin";
  // The R, S, C and F names of this family begin with "Insert_", while the load and show names
  // around them begin with "Inter_"; a search for one prefix misses the other.
  static constexpr const char* Insert_R_level = "Insert_R_level";
  // The closing underscore belongs to the value. With "skip" appended it spells the same text as
  // DV_R_skip below.
  static constexpr const char* DV_R_ = "DV_R_";
  static constexpr const char* Inter_Timer_Space = "Inter_Timer_Space";
  // "Sucess" has one c here and in the other names that share it, but Loading_success has two.
  static constexpr const char* Inter_Load_Sucess = "Inter_Load_Sucess";
  static constexpr const char* Inter_Load_Failed = "Inter_Load_Failed";
  static constexpr const char* Inter_Load_Failed_After_Request = "Inter_Load_Failed_After_Request";
  static constexpr const char* Inter_Show_Start = "Inter_Show_Start";
  static constexpr const char* Insert_S_level = "Insert_S_level";
  static constexpr const char* Inter_Show_Sucess = "Inter_Show_Sucess";
  static constexpr const char* Inter_ShowVideo_Sucess = "Inter_ShowVideo_Sucess";
  static constexpr const char* Insert_C_level = "Insert_C_level";
  static constexpr const char* Insert_F_level = "Insert_F_level";
  // A name of its own beside Insert_R_level; S, C and F have no such second form.
  static constexpr const char* Insert_R_level_2 = "Insert_R_level_2";
  // From here the names come in sets of four, R, S, C and F, with the same ending in each set.
  static constexpr const char* DV_R_Vclaim = "DV_R_Vclaim";
  static constexpr const char* DV_S_Vclaim = "DV_S_Vclaim";
  static constexpr const char* DV_C_Vclaim = "DV_C_Vclaim";
  static constexpr const char* DV_F_Vclaim = "DV_F_Vclaim";
  static constexpr const char* DV_R_skip = "DV_R_skip";
  static constexpr const char* DV_S_skip = "DV_S_skip";
  static constexpr const char* DV_C_skip = "DV_C_skip";
  static constexpr const char* DV_F_skip = "DV_F_skip";
  static constexpr const char* DV_R_key = "DV_R_key";
  static constexpr const char* DV_S_key = "DV_S_key";
  static constexpr const char* DV_C_key = "DV_C_key";
  static constexpr const char* DV_F_key = "DV_F_key";
  static constexpr const char* DV_R_Cretry = "DV_R_Cretry";
  static constexpr const char* DV_S_Cretry = "DV_S_Cretry";
  static constexpr const char* DV_C_Cretry = "DV_C_Cretry";
  static constexpr const char* DV_F_Cretry = "DV_F_Cretry";
  static constexpr const char* DV_R_vgold = "DV_R_vgold";
  static constexpr const char* DV_S_vgold = "DV_S_vgold";
  static constexpr const char* DV_C_vgold = "DV_C_vgold";
  static constexpr const char* DV_F_vgold = "DV_F_vgold";
  static constexpr const char* Video_Load_Sucess = "Video_Load_Sucess";
  static constexpr const char* Video_Load_Failed = "Video_Load_Failed";
  // The last set of four, set apart from the others by the two video load names.
  static constexpr const char* DV_R_all = "DV_R_all";
  static constexpr const char* DV_S_all = "DV_S_all";
  static constexpr const char* DV_C_all = "DV_C_all";
  static constexpr const char* DV_F_all = "DV_F_all";
  static constexpr const char* Ads_total = "Ads_total";
  static constexpr const char* Ads_total2 = "Ads_total2";
  static constexpr const char* App_start = "App_start";
  static constexpr const char* Loading_success = "Loading_success";
  static constexpr const char* Loading_time = "Loading_time";
  static constexpr const char* network = "network";
  static constexpr const char* network2 = "network2";
  // Text built from the member's name would not match here, so the event has to be sent through
  // the constant.
  static constexpr const char* funnel_loading = "First_tarvek";
  static constexpr const char* funnel_start = "funnel_start";
  static constexpr const char* funnel_guide_addcolor = "funnel_guide_addcolor";
  static constexpr const char* funnel_guide_addbase = "funnel_guide_addbase";
  static constexpr const char* funnel_guide_complete = "funnel_guide_complete";
  static constexpr const char* funnel_guide_shake = "funnel_guide_shake";
  static constexpr const char* funnel_victory1 = "funnel_victory1";
  static constexpr const char* funnel_claim1 = "funnel_claim1";
  // The second guide numbers its two addcolor steps and has no addbase step, so its names cannot
  // be formed from the first guide's by adding a 2.
  static constexpr const char* funnel_guide2_addcolor1 = "funnel_guide2_addcolor1";
  static constexpr const char* funnel_guide2_addcolor2 = "funnel_guide2_addcolor2";
  static constexpr const char* funnel_guide2_complete = "funnel_guide2_complete";
  static constexpr const char* funnel_guide2_shake = "funnel_guide2_shake";
  static constexpr const char* funnel_victory2 = "funnel_victory2";
  static constexpr const char* funnel_claim2 = "funnel_claim2";
  static constexpr const char* skin_enter = "skin_enter";
  static constexpr const char* skin_unlock = "skin_unlock";
  static constexpr const char* lottery_enter = "lottery_enter";
  static constexpr const char* lottery_exit = "lottery_exit";
  static constexpr const char* level_start = "level_start";
  // Ends without a y, unlike Banner_click_victory and funnel_victory1.
  static constexpr const char* level_victor = "level_victor";
  static constexpr const char* level_fail = "level_fail";
  static constexpr const char* level_resurgence = "level_resurgence";
  static constexpr const char* gold_get = "gold_get";
  static constexpr const char* gold_cost = "gold_cost";
  static constexpr const char* rolePower_get = "rolePower_get";
  static constexpr const char* roleAward_get = "roleAward_get";
  static constexpr const char* challenge_level_start = "challenge_level_start";
  // Says "complete" where the plain level name says "victor"; putting "challenge_" before a level
  // name works for start and fail only.
  static constexpr const char* challenge_level_complete = "challenge_level_complete";
  static constexpr const char* challenge_level_fail = "challenge_level_fail";
  // This is an event name, not the channel value that OrvConfigGetter sends with its requests.
  static constexpr const char* channel = "channel";
  static constexpr const char* lv_count = "lv_count";
  static constexpr const char* total_time = "total_time";
  static constexpr const char* top_color = "top_color";
};

}  // namespace cw
