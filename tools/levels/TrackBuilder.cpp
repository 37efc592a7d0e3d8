/*
 * Turns a track that has already been read and checked into the JSON of its level scene, and a
 * theme's colours into material files. Scene drives the work: it puts the cameras first, copies
 * the light, the render settings and the scenery out of the base scene and recolours them, then
 * asks Layout for the track pieces, the props and the road parts. Layout holds no state that
 * changes; it reads the track and returns JSON nodes. Objects refer to each other by name paths
 * and to materials by resource paths, so a name written in one method must match the path built in
 * another. The crossings must come sorted along the road and the multiplier row must not be empty,
 * since nothing here checks either.
 */
#include "TrackBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "rules/GateOperation.h"

namespace cw::levels {

namespace {

using Json = TrackBuilder::Json;
using Mat3 = std::array<std::array<double, 3>, 3>;

constexpr double kRoadHeight = 1.5;  // a road's depth below its top

// Rounds to three decimals, so 0.12345 becomes 0.123. A small negative such as -0.0004 rounds to
// negative zero, which compares equal to 0 and is therefore replaced by a plain 0.0.
double R3(double v) {
  const double r = std::round(v * 1000.0) / 1000.0;
  return r == 0 ? 0.0 : r;  // no "-0.0" in the file
}

Json Vec(double x, double y, double z) { return Json::array({R3(x), R3(y), R3(z)}); }
// A theme colour has three channels; the fourth, alpha, is fixed at 1 here. The channels are not
// rounded, unlike the coordinates in Vec.
Json Colour(const Themes::Colour& c) { return Json::array({c[0], c[1], c[2], 1}); }
Json Asset(const std::string& path) { return Json{{"asset", path}}; }
// The path is made of object names from the scene's root down, as in "Track/Finish/RowTop".
// Renaming any object on the way means changing the path too.
Json Ref(const std::string& path) { return Json{{"ref", path}}; }

class Layout {
 public:
  // The track is kept by reference and must outlive the Layout. Of the theme only the name is
  // used, to form the folder of its materials.
  Layout(const Track& t, const Themes::Theme& theme) : t_(t), themed_("Themes/" + theme.name + "/") {}

  // A point on the road's surface at z: dx shifts it sideways from the centre line, which bends
  // with the road, and dy lifts it above the top, which follows the hills. The result serves as a
  // scene position because the parents "Track" and "Props" are given no position of their own.
  Json At(double z, double dx = 0, double dy = 0) const { return Vec(t_.CentreX(z) + dx, t_.Top(z) + dy, z); }
  std::string Mat(const std::string& name) const { return themed_ + name; }

  // Lays one stretch of road from z0 to z1 as a path of nodes along its underside, the top less
  // the height. The body grows deeper by one step height for each step already climbed.
  Json Road(const std::string& name, double z0, double z1, int steps) const {
    const double height = kRoadHeight + steps * Track::kStepHeight;
    // About one span for every 6 units, and at least two: a stretch of 60 gets 10 spans and 11
    // nodes, a stretch of 5 still gets 2 spans and 3 nodes.
    const int n = std::max(2, static_cast<int>(std::lround((z1 - z0) / 6.0)));
    Json nodes = Json::array();
    for (int i = 0; i <= n; ++i) {
      // The double is multiplied before the division by n, so no integer division creeps in, and
      // the first and last nodes fall on z0 and z1.
      const double z = z0 + (z1 - z0) * i / n;
      nodes.push_back(Vec(t_.CentreX(z), t_.Top(z, steps) - height, z));
    }
    // NodeCount is cut to a whole number, not rounded: a length of 52 gives 83.2 and so 83. It is
    // independent of the number of path nodes above.
    Json fields = {{"NodeCount", static_cast<int>((z1 - z0) * 1.6)},
                   {"Width", 2 * Track::kRoadHalf},
                   {"Height", height},
                   {"LineWidth", 0.3},
                   {"LineLength", 5},
                   {"PathNodes", nodes},
                   {"TopMaterial", Asset(Mat("Top"))},
                   {"ForntMaterial", Asset(Mat("Front"))},
                   {"LeftMaterial", Asset(Mat("Right"))},
                   {"LineMaterial", Asset(Mat("Line"))}};
    return Json{{"name", name}, {"layer", "Road"}, {"components", Json::array({Json{{"type", "Road"}, {"fields", fields}}})}};
  }

  // A gap ends one road and the next begins beyond it; a step ends one and a raised one begins.
  std::vector<Json> Roads() const {
    // z0 and steps carry over from one crossing to the next. With a gap of 5 at 50 and a high road
    // at 100, Road ends at 50, Road2 runs from 55 to 100 and Road3 starts at 100 one step up.
    // Crossings out of order would make a stretch run backwards.
    std::vector<Json> out;
    double z0 = t_.RoadStart();
    int steps = 0;
    // The name depends on how many roads are already in the list, and it is worked out before the
    // new one is pushed: "Road", then "Road2", "Road3".
    auto name = [&] { return out.empty() ? std::string("Road") : "Road" + std::to_string(out.size() + 1); };
    for (const Track::Crossing& c : t_.crossings) {
      out.push_back(Road(name(), z0, c.z, steps));
      if (c.kind == Track::CrossingKind::Gap) {
        z0 = c.z + c.length;
      } else {
        z0 = c.z;
        ++steps;
      }
    }
    // The last stretch is laid after the loop, so a track without crossings still gets its one
    // road.
    out.push_back(Road(name(), z0, t_.RoadEnd(), steps));
    return out;
  }

  // One gate of a pair; side is -1 for the left and 1 for the right. The template's own look stays
  // unless the operation counts as a loss, which swaps the materials of its panel and frame.
  Json Gate(const std::string& name, double z, int side, const Track::Operation& op) const {
    // The lookup may find no rule; CurItem is then written as an empty text and the gate keeps the
    // template's materials.
    const rules::GateOperation* rule = rules::FindGateOperation(op.op);
    Json overrides = Json::array({Json{{"type", "ColliderEntity"},
                                       {"fields", {{"CurItem", rule ? std::string(rule->name) : std::string()}, {"Value", op.value}}}}});
    if (rule && rule->loss) {
      overrides.push_back(Json{{"child", "Panel"}, {"type", "MeshRenderer"},
                               {"fields", {{"material", Asset("Track/Materials/GateLoss")}}}});
      overrides.push_back(Json{{"child", "Frame"}, {"type", "MeshRenderer"},
                               {"fields", {{"material", Asset("Track/Materials/FrameLoss")}}}});
    }
    return Json{{"template", "Track/Gate"}, {"name", name}, {"position", At(z, side * Track::kGateX)}, {"overrides", overrides}};
  }

  // Collects the placed things under one "Track" object. Each kind is numbered from 1 in the order
  // of its list, and those names are part of the paths that Ref builds.
  Json Pieces() const {
    Json items = Json::array();
    int n = 0;
    // Each gate entry yields three objects. The post is 3.4 high and placed 1.7 above the road,
    // half its height, so its foot rests on the surface.
    for (const Track::Gate& g : t_.gates) {
      const std::string name = "Gate" + std::to_string(++n);
      items.push_back(Gate(name + "_L", g.z, -1, g.left));
      items.push_back(Gate(name + "_R", g.z, 1, g.right));
      // A post between the pair: the two gates leave a gap a little wider than she is.
      items.push_back(Json{{"name", name + "_Divider"}, {"position", At(g.z, 0, 1.7)}, {"scale", Vec(0.22, 3.4, 0.22)},
                           {"components", Json::array({Json{{"type", "MeshFilter"}, {"fields", {{"primitive", "Cube"}}}},
                                                       Json{{"type", "MeshRenderer"},
                                                            {"fields", {{"material", Asset("Track/Materials/Post")}}}}})}});
    }
    static const char* const kMen[] = {"Track/ManSpot", "Track/ManSpot2", "Track/ManSpot3"};
    int men = 0, couples = 0, queens = 0;
    for (const Track::Character& c : t_.characters) {
      if (c.kind == Track::Kind::Man) {
        // The count before the increment picks the template and the count plus one makes the name:
        // the fourth man has index 3, so he gets "Track/ManSpot" again and the name "Man4".
        items.push_back(Json{{"template", kMen[men % 3]}, {"name", "Man" + std::to_string(men + 1)}, {"position", At(c.z, c.x)}});
        ++men;
      } else if (c.kind == Track::Kind::Couple) {
        const std::string name = "Couple" + std::to_string(++couples);
        items.push_back(Json{{"template", "Track/CoupleSpot"}, {"name", name}, {"position", At(c.z, c.x)},
                             {"overrides", Json::array({Json{{"child", "Couple/CoupleWoman"}, {"type", "NpcController"},
                                                             {"fields", {{"NpcHearts", c.hearts}}}}})}});
      } else {
        const std::string name = "Queen" + std::to_string(++queens);
        Json members = Json::array();
        // The references name the members who come along. With an entourage of 2, queen 1 points
        // at "Track/Queen1/Entourage1" and "Track/Queen1/Entourage2", and the loop below switches
        // the members from 3 on off, so the two loops must split at the same number.
        for (int i = 0; i < c.entourage; ++i) members.push_back(Ref("Track/" + name + "/Entourage" + std::to_string(i + 1)));
        Json overrides = Json::array({Json{{"child", "Queen"}, {"type", "NpcController"},
                                           {"fields", {{"NpcHearts", c.hearts}, {"NpcTrs", members}}}}});
        // The members she leaves at home are not in the level at all.
        for (int i = c.entourage; i < Track::kMaxEntourage; ++i)
          overrides.push_back(Json{{"child", "Entourage" + std::to_string(i + 1)}, {"active", false}});
        // A queen stands on the centre line: her position takes z alone and passes over c.x, which
        // the reader sets to 0.
        items.push_back(Json{{"template", "Track/QueenSpot"}, {"name", name}, {"position", At(c.z)}, {"overrides", overrides}});
      }
    }
    int gaps = 0, highs = 0;
    for (const Track::Crossing& c : t_.crossings) {
      if (c.kind == Track::CrossingKind::Gap) {
        const std::string name = "BrokenRoad" + std::to_string(++gaps);
        Json fields = {{"NpcCount", c.followers}, {"Value", c.followers}};
        // The object's origin is placed kGapLead before the near edge, so z positions inside it
        // count from there and not from the gap.
        Json item = {{"template", "Track/BrokenRoad"}, {"name", name}, {"position", At(c.z - Track::kGapLead)}};
        // An exact comparison of doubles works here because an omitted length is a copy of this
        // same constant. A gap of the standard length keeps the template's own end.
        if (c.length != Track::kGapLength) {
          // The template's end lies beyond a gap of 5: this one's end trigger is laid here.
          const double endZ = Track::kGapLead + c.length + Track::kGapEnd;
          // The box is 4 high and centred 2 above its object, so it reaches from kGapEnd below the
          // road to 4 units above that. It spans the full width of the road.
          item["children"] = Json::array(
              {Json{{"name", "GapEnd"}, {"position", Vec(0, -Track::kGapEnd, endZ)},
                    {"components", Json::array({Json{{"type", "BoxCollider"},
                                                     {"fields", {{"isTrigger", true}, {"center", Vec(0, 2, 0)},
                                                                 {"size", Vec(2 * Track::kRoadHalf, 4, 1)}}}}})}}});
          // Set before fields goes into the overrides below, since the JSON is copied there and a
          // later change would not reach it.
          fields["EndTr"] = Ref("Track/" + name + "/GapEnd");
        }
        item["overrides"] = Json::array({Json{{"child", "Trigger"}, {"type", "ColliderEntity"}, {"fields", fields}}});
        items.push_back(item);
      } else {
        const std::string name = "HighRoad" + std::to_string(++highs);
        items.push_back(Json{{"template", "Track/HighRoad"}, {"name", name}, {"position", At(c.z - Track::kStepLead)},
                             {"overrides", Json::array({Json{{"child", "Trigger"}, {"type", "ColliderEntity"},
                                                             {"fields", {{"NpcCount", c.followers}, {"Value", c.followers}}}}})}});
      }
    }
    items.push_back(Finish());
    items.push_back(Row());
    // "Track" is the first part of the paths built for the queens, the gap ends and the finish
    // line; renaming it would leave them pointing at nothing.
    return Json{{"name", "Track"}, {"children", items}};
  }

  // The height of block i: 1.0, 1.9, 2.8 and so on, up to 7.3 for the eighth. Finish and Row both
  // take their heights from here, so the stair's top and the blocks stay level with each other.
  static double RowHeight(int i) { return std::round((1.0 + 0.9 * i) * 100.0) / 100.0; }

  // The finish line; its stair climbs from the foot to the top of the row's last block, so that
  // its length makes one stair position per block.
  Json Finish() const {
    // The row needs at least one block; an empty one would make last -1.
    const int last = static_cast<int>(t_.row.size()) - 1;
    // Counted from the finish line, while Row counts from the stair's foot; adding kFinishFoot
    // makes this the same place as the row's last block.
    const double topZ = Track::kFinishFoot + Track::kRowFirst + Track::kRowStep * last;
    return Json{{"template", "Track/Finish"}, {"name", "Finish"}, {"position", At(t_.finish)},
                {"children", Json::array({Json{{"name", "RowTop"}, {"position", Vec(0, RowHeight(last), topZ)}}})},
                {"overrides", Json::array({Json{{"child", "Line"}, {"type", "ColliderEntity"},
                                                {"fields", {{"EndEndTr", Ref("Track/Finish/RowTop")}}}}})}};
  }

  // The multiplier row at the stair's foot: block i under stair position i, as high as it; a
  // podium beyond the last takes a complete stair. Before the first block, flush with the road,
  // the dance floor where she stops with no follower: no block under her, x1.
  Json Row() const {
    // The tints repeat after eight blocks, through the remainder taken in the loop. A change to
    // the number of entries must change that remainder too.
    static const double kRainbow[][3] = {{1.0, 0.45, 0.45}, {1.0, 0.64, 0.36}, {1.0, 0.86, 0.38}, {0.60, 0.90, 0.45},
                                         {0.38, 0.85, 0.80}, {0.42, 0.66, 1.0},  {0.64, 0.52, 1.0},  {0.95, 0.50, 0.92}};
    const double width = 9.0;
    // The floor lies wholly before the row's origin: its centre is half its depth back, so it runs
    // from -kFloorDepth to 0. It is 0.04 thick and centred on the road's surface, which leaves
    // 0.02 showing.
    Json blocks = Json::array(
        {Json{{"name", "DanceFloor"}, {"position", Vec(0, 0, -Track::kFloorDepth / 2)}, {"scale", Vec(width, 0.04, Track::kFloorDepth)},
              {"components", Json::array({Json{{"type", "MeshFilter"}, {"fields", {{"primitive", "Cube"}}}},
                                          Json{{"type", "MeshRenderer"},
                                               {"fields", {{"material", Asset("Track/Materials/Pillar")},
                                                           {"tint", Json::array({1.0, 0.93, 0.75, 1})}}}}})}}});
    for (size_t i = 0; i < t_.row.size(); ++i) {
      const double h = RowHeight(static_cast<int>(i));
      const auto& c = kRainbow[i % 8];
      const int m = t_.row[i];
      // The cube is centred at half its height so that it stands on the road: block 1 is 1.9 high,
      // centred at 0.95, and spans 0 to 1.9. Its depth is 0.06 less than kRowDepth, 0.03 off
      // either face.
      Json cube = {{"name", "Cube"}, {"position", Vec(0, h / 2, 0)}, {"scale", Vec(width, h, Track::kRowDepth - 0.06)},
                   {"components", Json::array({Json{{"type", "MeshFilter"}, {"fields", {{"primitive", "Cube"}}}},
                                               Json{{"type", "MeshRenderer"},
                                                    {"fields", {{"material", Asset("Track/Materials/Pillar")},
                                                                {"tint", Json::array({c[0], c[1], c[2], 1})}}}},
                                               Json{{"type", "BoxCollider"},
                                                    {"fields", {{"isTrigger", true}, {"center", Vec(0, 0, 0)}, {"size", Vec(1, 1, 1)}}}}})}};
      // The label sits 0.07 before the cube's front face, which lies at -kRowDepth / 2 + 0.03, so
      // the text is not buried in the block. The two escaped bytes are the UTF-8 multiplication
      // sign: a multiplier of 3 reads as a space and ×3.
      Json label = {{"name", "Label"}, {"position", Vec(0, h - 0.45, -Track::kRowDepth / 2 - 0.04)},
                    {"components", Json::array({Json{{"type", "TextMesh"},
                                                     {"fields", {{"text", " \xC3\x97" + std::to_string(m)}, {"fontSize", 96},
                                                                 {"characterSize", 0.1}, {"anchor", 4}, {"alignment", 1},
                                                                 {"color", Json::array({1, 1, 1, 1})}}}}})}};
      blocks.push_back(Json{{"name", "Block" + std::to_string(i)},
                            {"position", Vec(0, 0, Track::kRowFirst + Track::kRowStep * static_cast<double>(i))},
                            {"components", Json::array({Json{{"type", "StageEndMultiple"}, {"fields", {{"Multiple", m}}}}})},
                            {"children", Json::array({cube, label})}});
    }
    const int last = static_cast<int>(t_.row.size()) - 1;
    const double top = RowHeight(last);
    const double lastZ = Track::kRowFirst + Track::kRowStep * last;
    // The podium is 7 deep and its centre is moved on by 3.5, half of that, so its near edge meets
    // the end of the last block's depth. It is as high as that block.
    blocks.push_back(Json{{"name", "Podium"}, {"position", Vec(0, top / 2, lastZ + Track::kRowDepth / 2 + 3.5)},
                          {"scale", Vec(width, top, 7)},
                          {"components", Json::array({Json{{"type", "MeshFilter"}, {"fields", {{"primitive", "Cube"}}}},
                                                      Json{{"type", "MeshRenderer"},
                                                           {"fields", {{"material", Asset("Track/Materials/Pillar")},
                                                                       {"tint", Json::array({1.0, 0.93, 0.75, 1})}}}}})}});
    return Json{{"name", "MultiplierRow"}, {"position", At(t_.finish + Track::kFinishFoot)}, {"children", blocks}};
  }

  // Both arrays are indexed by the value of PropKind, so their order must follow the enumerators,
  // and a new kind needs an entry in each.
  Json Props() const {
    static const char* const kTemplates[] = {"Track/Props/Pinwheel", "Track/Props/Balloon", "Track/Props/SwingSign"};
    static const char* const kNames[] = {"Pinwheel", "Balloon", "SwingSign"};
    Json children = Json::array();
    int n = 0;
    for (const Track::Prop& p : t_.props) {
      const int k = static_cast<int>(p.kind);
      // One counter runs through the three kinds, which gives names such as Pinwheel1, Balloon2,
      // Pinwheel3.
      children.push_back(Json{{"template", kTemplates[k]}, {"name", std::string(kNames[k]) + std::to_string(++n)},
                              {"position", At(p.z, p.x)}});
    }
    return Json{{"name", "Props"}, {"children", children}};
  }

 private:
  const Track& t_;
  // Ends with a slash, so a material's name can be appended directly.
  std::string themed_;
};

// Euler degrees (about z, then x, then y) as a rotation matrix, and back.
Mat3 Mul(const Mat3& a, const Mat3& b) {
  // The product turns a vector by b first and then by a. The result must start zeroed, because the
  // loop adds into it.
  Mat3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r[i][j] += a[i][k] * b[k][j];
  return r;
}

// For a rotation the transpose is also the inverse, which Cameras uses to go from the scene's axes
// into those of the main camera.
Mat3 Transpose(const Mat3& a) {
  Mat3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] = a[j][i];
  return r;
}

Mat3 Rot(double ex, double ey, double ez) {
  const double d = std::numbers::pi / 180.0;
  const double x = ex * d, y = ey * d, z = ez * d;
  const Mat3 rx = {{{1, 0, 0}, {0, std::cos(x), -std::sin(x)}, {0, std::sin(x), std::cos(x)}}};
  const Mat3 ry = {{{std::cos(y), 0, std::sin(y)}, {0, 1, 0}, {-std::sin(y), 0, std::cos(y)}}};
  const Mat3 rz = {{{std::cos(z), -std::sin(z), 0}, {std::sin(z), std::cos(z), 0}, {0, 0, 1}}};
  return Mul(ry, Mul(rx, rz));
}

// Reads the angles back out of the product Rot forms, where r[1][2] is -sin x, r[0][2] and r[2][2]
// hold sin y and cos y times cos x, and r[1][0] and r[1][1] hold sin z and cos z times cos x. The
// clamp stops a rounding error just past 1 from making asin return NaN. Near x = 90 or -90 degrees
// cos x vanishes and y and z can no longer be told apart.
Json Euler(const Mat3& r) {
  const double d = 180.0 / std::numbers::pi;
  const double x = std::asin(std::clamp(-r[1][2], -1.0, 1.0)) * d;
  const double y = std::atan2(r[0][2], r[2][2]) * d;
  const double z = std::atan2(r[1][0], r[1][1]) * d;
  return Vec(x, y, z);
}

// The follow camera behind and above her; the finish view, its child, lower, behind her and to
// the right, looking at her chest.
Json Cameras(const Themes::Theme& theme) {
  // The same position and rotation are written out again in the returned Main Camera; change both
  // together, or the finish view computed from these will be off.
  const double pos[3] = {0, 7, -10}, rot[3] = {25, 0, 0};
  const double endPos[3] = {5.0, 3.4, -10.0}, endLook[3] = {0, 1.8, 0};
  const double d[3] = {endLook[0] - endPos[0], endLook[1] - endPos[1], endLook[2] - endPos[2]};
  const double deg = 180.0 / std::numbers::pi;
  // With d = (-5, -1.6, 10) the yaw is about -26.6 degrees and the pitch about 8.1. A positive
  // pitch looks down, hence the minus before d[1].
  const double yaw = std::atan2(d[0], d[2]) * deg;
  const double pitch = std::atan2(-d[1], std::hypot(d[0], d[2])) * deg;
  const Mat3 parent = Rot(rot[0], rot[1], rot[2]);
  const Mat3 pt = Transpose(parent);
  // The finish view is a child, so its wanted rotation has to be expressed relative to the parent:
  // the parent's inverse times the wanted one.
  const Json localRot = Euler(Mul(pt, Rot(pitch, yaw, 0)));
  // The offset between the two cameras, (5, -3.6, 0), is turned into the parent's axes in the same
  // way and comes out at about (5, -3.263, 1.521).
  double local[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) local[i] += pt[i][k] * (endPos[k] - pos[k]);
  auto camera = [&](int fov, bool main) {
    return Json{{"fieldOfView", fov},          {"nearClipPlane", 0.3}, {"farClipPlane", 600}, {"clearFlags", 0},
                {"isMain", main},              {"skyTopColor", Colour(theme.sky)},
                {"skyHorizonColor", Colour(theme.horizon)}};
  };
  // The finish camera begins disabled and is not the main one, so the follow camera is the one in
  // force at the start.
  Json end = {{"name", "EndCamera"}, {"position", Vec(local[0], local[1], local[2])}, {"rotation", localRot},
              {"components", Json::array({Json{{"type", "Camera"}, {"enabled", false}, {"fields", camera(55, false)}}})}};
  return Json{{"name", "Main Camera"}, {"position", Json::array({0, 7, -10})}, {"rotation", Json::array({25, 0, 0})},
              {"components", Json::array({Json{{"type", "Camera"}, {"fields", camera(58, true)}},
                                          Json{{"type", "PlayerCamera"}, {"fields", {{"smoothSpeed", 0.1}}}},
                                          Json{{"type", "AudioListener"}}})},
              {"children", Json::array({end})}};
}

// The base's scenery materials become the theme's.
void Retint(Json& j, const std::string& themed) {
  // Walks the whole tree and edits it in place. An object holding nothing but an "asset" text is
  // taken as a resource reference and ends the descent; with theme "meadow", "Materials/Grass"
  // becomes "Themes/meadow/Grass". Assets that are not in ThemedMaterials keep their path.
  if (j.is_object()) {
    if (j.size() == 1 && j.contains("asset") && j["asset"].is_string()) {
      const std::string a = j["asset"].get<std::string>();
      for (const std::string& m : TrackBuilder::ThemedMaterials())
        if (a == "Materials/" + m || a == m) j["asset"] = themed + m;
      return;
    }
    for (auto& [key, value] : j.items()) Retint(value, themed);
  } else if (j.is_array()) {
    for (Json& v : j) Retint(v, themed);
  }
}

// Returns the first component of that type, or null when there is none. The pointer leads into the
// object passed in, so it holds only while that object's component list is left alone.
Json* FindComponent(Json& object, const std::string& type) {
  if (!object.contains("components")) return nullptr;
  for (Json& c : object["components"])
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

}  // namespace

// These names must stay in step with the ones Materials writes: Retint sends scenery to the
// theme's folder for each name here, and a name without a material there would point at nothing.
const std::vector<std::string>& TrackBuilder::ThemedMaterials() {
  static const std::vector<std::string> names = {"Top", "Front", "Right", "Line", "Ground", "Sand", "Grass", "Tree"};
  return names;
}

std::vector<std::pair<std::string, Json>> TrackBuilder::Materials(const Themes::Theme& theme) {
  auto lit = [](const Themes::Colour& c) { return Json{{"shader", "Lit"}, {"color", Colour(c)}}; };
  // Multiplies each channel and keeps it within 0 to 1: a channel of 0.5 gives 0.575 at 1.15 and
  // 0.425 at 0.85, and 0.9 at 1.15 stops at 1.
  auto scaled = [](const Themes::Colour& c, double k) {
    Themes::Colour r{};
    for (int i = 0; i < 3; ++i) r[i] = R3(std::clamp(c[i] * k, 0.0, 1.0));
    return r;
  };
  const std::string dir = "Themes/" + theme.name + "/";
  // The road's left face is the side colour a little lighter, shading to a little darker.
  Json right = {{"shader", "Lit"}, {"color", Colour(scaled(theme.side, 1.15))}, {"secondColor", Colour(scaled(theme.side, 0.85))}};
  Json line = {{"shader", "UnlitTexture"}, {"color", Colour(theme.line)}, {"texture", "Textures/RoadLine"}, {"transparent", true}};
  // The paths carry no file ending and are the same ones that Layout's Mat and Retint write into
  // the scene.
  return {{dir + "Top", lit(theme.road)},     {dir + "Front", lit(theme.side)},   {dir + "Right", right},
          {dir + "Line", line},               {dir + "Ground", lit(theme.ground)}, {dir + "Sand", lit(theme.sand)},
          {dir + "Grass", lit(theme.grass)},   {dir + "Tree", lit(theme.tree)}};
}

Json TrackBuilder::Scene(const Track& track, const Themes::Theme& theme, const Json& base) {
  const Layout layout(track, theme);
  const std::string themed = "Themes/" + theme.name + "/";
  Json objects = Json::array();
  objects.push_back(Cameras(theme));
  // Stays null until the base's scenery is found, and is held back so that it can be added after
  // the roads.
  Json environment;
  if (base.contains("objects") && base["objects"].is_array()) {
    // Matched objects are copied before they are recoloured, so the base stays as loaded and can
    // serve another track. Objects with any other name are dropped.
    for (const Json& o : base["objects"]) {
      const std::string name = o.value("name", "");
      if (name == "Directional Light") {
        Json light = o;
        // Without such a component the object still goes into the scene, in its own colour. The
        // render settings below are treated alike.
        if (Json* c = FindComponent(light, "Light")) (*c)["fields"]["color"] = Colour(theme.light);
        objects.push_back(light);
      } else if (name == "Render Settings") {
        Json settings = o;
        if (Json* c = FindComponent(settings, "RenderSettings")) {
          (*c)["fields"]["fogColor"] = Colour(theme.fog);
          (*c)["fields"]["ambientSkyColor"] = Colour(theme.ambient);
        }
        objects.push_back(settings);
      } else if (name == "Environment") {
        environment = o;
        Retint(environment, themed);
      }
    }
  }
  Json player = {{"template", "Prefab/Player"}, {"name", "Player"}, {"position", Json::array({0, 0, 0})},
                 {"overrides", Json::array({Json{{"type", "PlayerController"}, {"fields", {{"InitHeartVal", track.hearts}}}}})}};
  objects.push_back(player);
  objects.push_back(layout.Pieces());
  objects.push_back(layout.Props());
  // The returned list lives until the loop ends, so each road can be moved out of it without a
  // copy.
  for (Json& road : layout.Roads()) objects.push_back(std::move(road));
  if (!environment.is_null()) objects.push_back(environment);
  // An empty object the game passes over; the check reads it as the track's leave to play itself.
  if (track.handsOff) objects.push_back(Json{{"name", Track::kHandsOffMarker}});
  return Json{{"name", track.scene}, {"objects", objects}};
}

}  // namespace cw::levels
