// PlayerController, the finish: her followers build a stair over the multiplier blocks, she walks
// up it, the view moves to the finish camera, and she sits down among the followers left (a whole
// stair) or dances on the last step she reached; the win carries the multiplier of the blocks.
// Each stage starts when the tween of the one before completes.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "platform/math/Random.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Bounds.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TransformTweens.h"
#include "player/PlayerCamera.h"
#include "player/PlayerController.h"
#include "player/PlayerControllerInternal.h"
#include "player/PlayerMovePart.h"
#include "rules/Finish.h"
#include "track/ColliderEntity.h"
#include "track/NpcController.h"
#include "track/StageEndMultiple.h"

namespace cw {

using engine::Vector3;

namespace {

constexpr int kStairCode = 3;
constexpr float kBeyondTop = 5;
constexpr float kAloneWalk = rules::Finish::kAloneWalk;
constexpr float kAloneWalkTime = rules::Finish::kAloneWalkTime;
constexpr float kStairPop = 1.2f;
constexpr float kStairPopTime = 0.1f;
constexpr float kAsideDelay = 0.2f;
constexpr float kAsideTime = 0.1f;
constexpr float kAsideX = -1.4f;
constexpr float kTurnTime = 0.5f;
constexpr float kCameraMoveTime = 1;
constexpr float kGatherTime = 0.2f;
constexpr float kFaceTime = 0.1f;
constexpr float kRayLift = 15;
// The gathering round her seat, in the finish view's own terms (angles from the line behind her as
// the view sees her, to either side): a near rank beside her, then a far rank behind her, both
// narrow enough for an upright phone's picture and small enough for the podium.
struct GatherSpot {
  float radius;
  float angle;
};
constexpr GatherSpot kGatherSpots[] = {{1.9f, 45}, {1.9f, 65}, {1.9f, 85}, {3.1f, 30}, {3.1f, 14}, {3.1f, 46}};
// Each left-hand follower draws how far back the next ones stand, a little.
constexpr float kGatherJitter = 0.15f;
// The finish view clears the top of the finish arch by this much when it looks over it.
constexpr float kArchClearance = 0.6f;
// ... swinging up round her no further than this, in degrees above the level.
constexpr float kMaxViewElevation = 80;
// Where the finish view aims at her: about her chest.
constexpr float kViewAimHeight = 1.6f;

// The row of blocks: the StageEndMultiple siblings of the first one found, in child order.
std::vector<StageEndMultiple*> BlockRow() {
  // Step i of the stair takes its height from entry i, so the blocks' child order has to run from
  // the foot to the top. A first block without a parent makes a row of one, and no block gives an
  // empty row.
  std::vector<StageEndMultiple*> row;
  StageEndMultiple* first = player_detail::FindFirstInScenes<StageEndMultiple>();
  if (!first) return row;
  const engine::Transform* parent = first->transform().parent();
  if (!parent) return {first};
  for (engine::Transform* child : parent->children())
    if (auto* block = child->gameObject().GetComponent<StageEndMultiple>()) row.push_back(block);
  return row;
}

}  // namespace

void PlayerController::OnInEnd(ColliderEntity& entity) {
  finishing = true;
  if (PlayerMovePart* move = MovePart.Get()) move->CanMove = false;
  if (engine::GameObject* canvas = CanvasGo.Get()) canvas->SetActive(false);
  OnStopMove();
  PruneFollowers();

  engine::ObjectRef<PlayerController> self(this);
  const engine::Transform* foot = entity.EndStartTr.Get();
  const engine::Transform* top = entity.EndEndTr.Get();
  if (!FollowNps.empty() && (!foot || !top))
    LogOnce("stair ends", "the finish \"" + entity.gameObject().name() + "\" lacks EndStartTr or EndEndTr; no stair, she dances");
  if (FollowNps.empty() || !foot || !top) {
    player_detail::SetAnimatorValue(PAnimator.Get(), "walk", GetWalkId());
    engine::DOMoveZ(transform(), transform().position().z + kAloneWalk, kAloneWalkTime).OnComplete([self] {
      if (PlayerController* p = self.Get()) p->OnDance();
    });
    return;
  }

  const Vector3 start = foot->position();
  const Vector3 end = top->position();
  const float length = glm::distance(start, end);
  const Vector3 level = Vector3(end.x, start.y, end.z) - start;
  const Vector3 dir = glm::length(level) > engine::math::kEpsilon ? glm::normalize(level) : transform().forward();
  const int count = rules::Finish::StairSteps(length);
  const std::vector<StageEndMultiple*> blocks = BlockRow();
  const rules::Finish::Stand stand = rules::Finish::Where(static_cast<int>(FollowNps.size()), count, true);

  Vector3 pos = start;
  bool flip = false;
  for (int i = 0; i < stand.placed; ++i) {
    float y = start.y;
    if (i < static_cast<int>(blocks.size()))
      if (const engine::Transform* cube = blocks[i]->CubeTr.Get()) y += cube->localScale().y;
    pos += dir * rules::Finish::StepGap<float>(i);
    pos.y = y;

    NpcController* f = FollowNps.back().Get();
    FollowNps.pop_back();
    f->StartBridage(pos, kStairCode);
    engine::Transform& ft = f->transform();
    engine::DOScale(ft, Vector3(kStairPop), kStairPopTime);
    // Every second follower turns about and steps aside, so the stair reads as two files.
    if (flip) {
      engine::DOLocalRotate(ft, Vector3(0, 180, 0), kAsideTime, engine::RotateMode::LocalAxisAdd).SetDelay(kAsideDelay);
      engine::DOLocalMoveX(ft, kAsideX, kAsideTime).SetDelay(kAsideDelay);
    }
    flip = !flip;
  }

  const bool complete = stand.stop == rules::Finish::Stop::Top;
  Vector3 target = pos;
  if (complete) {
    // The finish row is centred on world x 0.
    const Vector3 beyond = end + transform().forward() * kBeyondTop;
    target = Vector3(0, beyond.y, beyond.z);
  }
  player_detail::SetAnimatorValue(PAnimator.Get(), "walk", GetWalkId());
  if (engine::Rigidbody* rb = Rb.Get()) rb->useGravity = false;
  const PlayerMovePart* move = MovePart.Get();
  const float speed = move && move->MoveSpeed > 0 ? move->MoveSpeed : 0;
  if (speed <= 0) LogOnce("MoveSpeed", "no forward speed (PlayerMovePart.MoveSpeed); she is put at the top at once");
  const float time = speed > 0 ? glm::distance(transform().position(), target) / speed : 0;
  engine::ObjectRef<ColliderEntity> line(&entity);
  engine::DOMove(transform(), target, time).OnComplete([self, complete, line] {
    PlayerController* p = self.Get();
    if (!p) return;
    p->MoveCameraToEnd(line.Get());
    if (complete) p->OnSitDown();
    else p->OnDance();
  });
}

void PlayerController::MoveCameraToEnd(const ColliderEntity* finish) {
  engine::Camera* endCam = EndCamera.Get();
  PlayerCamera* cam = PCamera.Get();
  if (!endCam || !cam) {
    LogOnce("finish view", "no finish camera or player camera; the view stays where it is");
    return;
  }
  endCam->transform().SetParent(nullptr, true);
  if (finish) LookOverTheArch(endCam->transform(), *finish);
  cam->MoveRotateTarget(endCam, nullptr, kCameraMoveTime);
}

// The finish view keeps its pose behind her, but one that stands before the finish line would see
// her through the arch and its banner when she stops on a low step: it then swings up round the
// point it aims at, keeping its distance and heading, until its line of sight to her feet passes
// over the arch (or it stands beyond the line).
void PlayerController::LookOverTheArch(engine::Transform& view, const ColliderEntity& finish) const {
  const engine::Transform& lineTr = finish.transform();
  const engine::Transform& root = lineTr.parent() ? *lineTr.parent() : lineTr;
  bool any = false;
  engine::Bounds arch;
  for (const engine::MeshRenderer* r : root.gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
    const engine::Bounds b = r->worldBounds();
    if (!any) arch = b;
    else {
      arch.Encapsulate(b.min());
      arch.Encapsulate(b.max());
    }
    any = true;
  }
  if (!any) return;

  Vector3 across = transform().forward();
  across.y = 0;
  if (glm::length(across) <= engine::math::kEpsilon) return;
  across = glm::normalize(across);
  const Vector3 line = lineTr.position();
  const Vector3 feet = transform().position();
  if (glm::dot(feet - line, across) <= 0) return;  // she has not passed the line

  auto seesHer = [&](const Vector3& at) {
    const float camSide = glm::dot(at - line, across);
    if (camSide >= kArchClearance) return true;  // beyond the line: nothing of the arch between
    const float t = camSide / (camSide - glm::dot(feet - line, across));
    const Vector3 cross = at + (feet - at) * t;
    return cross.x < arch.min().x || cross.x > arch.max().x || cross.y >= arch.max().y + kArchClearance;
  };
  const Vector3 start = view.position();
  if (seesHer(start)) return;

  const Vector3 aim = feet + Vector3(0, kViewAimHeight, 0);
  const Vector3 offset = start - aim;
  const float distance = glm::length(offset);
  Vector3 flat(offset.x, 0, offset.z);
  if (distance <= engine::math::kEpsilon || glm::length(flat) <= engine::math::kEpsilon) return;
  flat = glm::normalize(flat);
  const float from = glm::degrees(std::asin(std::clamp(offset.y / distance, -1.0f, 1.0f)));
  for (float elevation = from + 1; elevation <= kMaxViewElevation; elevation += 1) {
    const float e = glm::radians(elevation);
    const Vector3 at = aim + (flat * std::cos(e) + Vector3(0, std::sin(e), 0)) * distance;
    if (!seesHer(at) && elevation < kMaxViewElevation) continue;
    view.set_position(at);
    view.set_rotation(engine::math::LookRotation(glm::normalize(aim - at)));
    return;
  }
}

// Ends an unfinished stair or a walk alone. The model turns first, then her body is frozen and the
// win is counted; without an animator this happens at once.
void PlayerController::OnDance() {
  engine::ObjectRef<PlayerController> self(this);
  auto dance = [self] {
    PlayerController* p = self.Get();
    if (!p) return;
    if (engine::Rigidbody* rb = p->Rb.Get()) rb->constraints = engine::RigidbodyConstraints::FreezeAll;
    player_detail::SetAnimatorTrigger(p->PAnimator.Get(), "dance");
    p->SetWin(false);
  };
  // She turns back toward the camera first.
  if (engine::Animator* animator = PAnimator.Get())
    engine::DOLocalRotate(animator->transform(), Vector3(0, 180, 0), kTurnTime).OnComplete(dance);
  else
    dance();
}

void PlayerController::OnSitDown() {
  engine::ObjectRef<PlayerController> self(this);
  auto sit = [self] {
    PlayerController* p = self.Get();
    if (!p) return;
    if (engine::Rigidbody* rb = p->Rb.Get()) rb->constraints = engine::RigidbodyConstraints::FreezeAll;
    player_detail::SetAnimatorTrigger(p->PAnimator.Get(), "win");
    p->FanOutFollowers();
    p->SetWin(true);
  };
  if (engine::Animator* animator = PAnimator.Get())
    engine::DOLocalRotate(animator->transform(), Vector3(0, 180, 0), kTurnTime).OnComplete(sit);
  else
    sit();
}

void PlayerController::FanOutFollowers() {
  PruneFollowers();
  const Vector3 centre = transform().position();
  // Behind her as the finish view sees her, and its right: the view stands where the camera goes.
  Vector3 toView = engine::math::kForward * -1.0f;
  if (const engine::Camera* endCam = EndCamera.Get()) toView = endCam->transform().position() - centre;
  else if (const PlayerCamera* cam = PCamera.Get()) toView = cam->transform().position() - centre;
  toView.y = 0;
  if (glm::length(toView) <= engine::math::kEpsilon) toView = engine::math::kForward * -1.0f;
  const Vector3 back = -glm::normalize(toView);
  const Vector3 right = glm::normalize(glm::cross(engine::math::kUp, back));

  constexpr int kSpots = static_cast<int>(std::size(kGatherSpots));
  int onRight = 0;
  int onLeft = 0;
  float jitter = 0;
  for (std::size_t k = 0; k < FollowNps.size(); ++k) {
    NpcController* f = FollowNps[k].Get();
    float side = 1;
    int j = 0;
    if (k % 2 == 0) {
      j = onRight++;
    } else {
      side = -1;
      j = onLeft++;
      jitter = engine::Random::Range(0.0f, kGatherJitter);  // kept for the next ones until the next left-hand one
    }
    // Past the spots of both ranks the later ones share them.
    const GatherSpot& g = kGatherSpots[j % kSpots];
    const float a = glm::radians(g.angle);
    const Vector3 spot = centre + (right * (side * std::sin(a)) + back * std::cos(a)) * g.radius + back * jitter;
    f->IsFollow = false;
    engine::Transform& ft = f->transform();
    if (glm::length(spot - ft.position()) > engine::math::kEpsilon) ft.LookAt(spot);
    engine::ObjectRef<NpcController> ref(f);
    engine::DOMove(ft, spot, kGatherTime).OnComplete([ref, centre] {
      NpcController* n = ref.Get();
      if (!n) return;
      engine::Transform& t = n->transform();
      const Vector3 look = Vector3(centre.x, t.position().y, centre.z) - t.position();
      auto cheer = [ref] {
        if (NpcController* m = ref.Get())
          if (engine::Animator* an = m->PAnimator.Get()) an->SetInteger("end", engine::Random::Range(1, 4));
      };
      if (glm::length(look) > engine::math::kEpsilon)
        engine::DORotateQuaternion(t, engine::math::LookRotation(glm::normalize(look)), kFaceTime).OnComplete(cheer);
      else
        cheer();
    });
  }
}

// The score is the hearts she has left.
void PlayerController::SetWin(bool isEnd) { OnWin(heartVal, GetWinMultiple(isEnd)); }

// Gives 1 when there is no block to read, in the scenes for a whole stair or under her otherwise.
int PlayerController::GetWinMultiple(bool isEnd) const {
  int mul = 1;
  if (isEnd) {
    bool any = false;
    for (const StageEndMultiple* block : player_detail::FindAllInScenes<StageEndMultiple>()) {
      // The first block replaces the starting 1 outright, so the result is the highest Multiple
      // present even if that is below 1.
      mul = any ? std::max(mul, block->Multiple) : block->Multiple;
      any = true;
    }
  } else {
    // Every hit, in the order the physics answers; the first one on a block counts.
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(transform().position() + Vector3(0, kRayLift, 0), Vector3(0, -1, 0))) {
      const engine::Transform* t = hit.transform();
      const engine::Transform* parent = t ? t->parent() : nullptr;
      // The collider that is hit is expected to be a direct child of the block's object; hits
      // without such a parent are passed over.
      if (const auto* block = parent ? parent->gameObject().GetComponent<StageEndMultiple>() : nullptr) {
        mul = block->Multiple;
        break;
      }
    }
  }
  return mul;
}

}  // namespace cw
