// PlayerController, her encounters: the flying kiss that wins a character over, the followers'
// formation, the duel of thrown hearts, the crossings of broken and raised road on followers, and
// the end of the level by a loss or a win.
#include <algorithm>
#include <string>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/audio/Sounds.h"
#include "core/level/LevelManager.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/time/Time.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/DOVirtual.h"
#include "platform/tween/TransformTweens.h"
#include "player/PlayerCamera.h"
#include "player/PlayerController.h"
#include "player/PlayerControllerInternal.h"
#include "player/PlayerMovePart.h"
#include "rules/Crossing.h"
#include "rules/Duel.h"
#include "track/ColliderEntity.h"
#include "track/NpcController.h"

namespace cw {

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kModelTurnTime = 0.25f;
constexpr float kModelBackTime = 0.2f;
constexpr float kKissAimLift = 5;
constexpr float kKissMinDelay = 0.5f;
constexpr float kBurstLife = 1;
// Followers laid down: as steps of a high road, as planks of a broken one.
constexpr int kStepCode = 1;
constexpr int kPlankCode = 2;
// Past the last laid follower, coming nearer than this to the crossing's far end counts as a loss.
constexpr float kFallLoseDistance = 5;

// Her trail: a point each this much along z, as far back as the last rows of followers walk.
constexpr float kTrailStep = 0.25f;
constexpr std::size_t kTrailPoints = 400;

Vector3 HandOr(const engine::ObjectRef<engine::Transform>& hand, const engine::Component& owner) {
  if (const engine::Transform* t = hand.Get()) return t->position();
  return owner.transform().position();
}

// Gives null for an empty prefab, which the callers report and work around. The caller owns the
// copy and destroys it when the effect is over.
GameObject* Spawn(const std::shared_ptr<engine::Prefab>& prefab, const Vector3& at) {
  if (!prefab) return nullptr;
  GameObject* go = GameObject::Instantiate(*prefab);
  if (go) go->transform().set_position(at);
  return go;
}

}  // namespace

// Drops references whose character is gone. Code that takes an entry and uses it untested relies
// on this having run first.
void PlayerController::PruneFollowers() {
  std::erase_if(FollowNps, [](const engine::ObjectRef<NpcController>& f) { return !f; });
}

bool PlayerController::SpotWaits(ColliderEntity& entity) {
  if (!entity.IsNpc() || !kissPending) return false;
  // Taken now, it would take the kiss on its way from the one it was blown to; it waits, whole,
  // for that kiss to go (the last one touched, if several).
  spotWaiting = &entity;
  return true;
}

void PlayerController::OnNpcEncounter(ColliderEntity& entity) {
  NpcController* npc = entity.NpcTr.Get();
  curLookNpc = npc;
  if (!npc) {
    LogOnce("NpcTr", "a character's spot \"" + entity.gameObject().name() + "\" has no NpcController (NpcTr); she walks on");
    return;
  }
  const bool kiss = entity.IsManNpc() || (entity.IsLoversNpc() && npc->NpcHearts == 0);
  if (kiss) {
    // A character to her right gets the left-hand kiss.
    const bool left = transform().position().x < npc->transform().position().x;
    player_detail::SetAnimatorValue(PAnimator.Get(), "battlekiss", GetKissId(left));
    // Only a clip that can play blows the kiss; without one nothing is pending.
    const engine::Animator* animator = PAnimator.Get();
    if (animator && animator->runtimeAnimatorController()) kissPending = npc;
    return;
  }
  if (PlayerMovePart* move = MovePart.Get()) move->CanMove = false;
  OnStopMove();
  duelRival = npc;
  duelHeartsFlying = 0;
  if (engine::Animator* animator = PAnimator.Get()) {
    engine::Transform& model = animator->transform();
    const Vector3 to = npc->transform().position() - model.position();
    if (glm::length(to) > engine::math::kEpsilon) {
      engine::ObjectRef<PlayerController> self(this);
      engine::DORotateQuaternion(model, engine::math::LookRotation(glm::normalize(to)), kModelTurnTime).OnComplete([self] {
        if (PlayerController* p = self.Get()) player_detail::SetAnimatorValue(p->PAnimator.Get(), "battle", 1);
      });
    } else {
      player_detail::SetAnimatorValue(animator, "battle", 1);
    }
  }
  npc->LookAt(this);
}

void PlayerController::OnKissFollow(bool isleft) {
  kissPending = nullptr;
  NpcController* target = curLookNpc.Get();
  if (target && target->NpcHearts == 0) {
    // A couple out of hearts: she kisses the partner away and the one left behind is cross.
    target->PlayAngry();
    target = target->NpcTrs.empty() ? nullptr : target->NpcTrs.front().Get();
  }
  engine::ObjectRef<NpcController> follower(target);
  engine::ObjectRef<PlayerController> self(this);

  float delay = kKissMinDelay;
  engine::ObjectRef<GameObject> stream;
  if (target) {
    const Vector3 aim = target->transform().position() + Vector3(0, kKissAimLift, 0);
    GameObject* copy = Spawn(HeartEffectGo, HandOr(isleft ? handTrL : handTrR, *this));
    if (!copy) LogOnce("HeartEffectGo", "no HeartEffectGo template; a kiss shows no heart stream");
    if (copy) {
      stream = copy;
      copy->transform().LookAt(aim);
      const float d = glm::distance(copy->transform().position(), aim);
      auto systems = copy->GetComponentsInChildren<engine::ParticleSystem>(true);
      if (systems.empty()) LogOnce("HeartEffectGo systems", "the HeartEffectGo template has no particle system");
      // The first two systems are re-timed so that their particles reach the aim point.
      for (std::size_t i = 0; i < systems.size() && i < 2; ++i) {
        engine::ParticleSystem* ps = systems[i];
        if (ps->startLifetime > 0) ps->startSpeed = d / ps->startLifetime;
        delay = std::max(delay, ps->startLifetime);
      }
    }
  }
  // Real time: a slowed game does not hold the follower back.
  engine::DOVirtual::DelayedCall(delay, [self, follower, stream] {
    if (PlayerController* p = self.Get()) p->Follow(follower.Get());
    if (GameObject* s = stream.Get()) GameObject::Destroy(s);
  }).SetTarget(this);

  UpdateHeartVal(-rules::Duel::kKissCost);
  // The spot she touched meanwhile is hers now: its kiss goes next.
  ColliderEntity* waiting = spotWaiting.Get();
  spotWaiting = nullptr;
  if (waiting && CanInput && waiting->gameObject().activeInHierarchy()) OnColliderEntity(*waiting);
}

void PlayerController::Follow(NpcController* npc) {
  if (!npc) return;
  PruneFollowers();
  // One place each: a second join would leave a hole in the formation and count him twice.
  if (std::any_of(FollowNps.begin(), FollowNps.end(), [npc](const engine::ObjectRef<NpcController>& f) { return f.Get() == npc; }))
    return;
  engine::Transform* parent = nullptr;
  if (!FollowNps.empty()) parent = FollowNps.front()->transform().parent();
  if (!parent) parent = &GameObject::Create("Follows")->transform();
  npc->transform().SetParent(parent, true);
  npc->SetFollowIndex(this, static_cast<int>(FollowNps.size()));
  FollowNps.emplace_back(npc);
  AudioManager::Play(Sounds::Follow);
}

Vector3 PlayerController::GetFollowVec(int index) const {
  const int row = index / 2 + 1;
  const float side = index % 2 == 0 ? -0.5f * SpaceX : 0.5f * SpaceX;
  Vector3 slot = transform().position() - transform().forward() * SpaceY * static_cast<float>(row) + Vector3(side, 0, 0);
  // The characters' origin is at their feet: a slot stands where her feet were at that point of
  // the road (on a slope or below a step the road lies higher or lower than her feet now); the
  // road is level across, so the side offset keeps that height. Off her trail, at her height.
  TrailHeight(slot.z, slot.y);
  return slot;
}

void PlayerController::RecordTrail() {
  const Vector3 at = transform().position();
  if (!trail_.empty() && at.z < trail_.back().z + kTrailStep) return;
  trail_.push_back(at);
  if (trail_.size() > kTrailPoints) trail_.pop_front();
}

bool PlayerController::TrailHeight(float z, float& y) const {
  if (trail_.empty() || z < trail_.front().z || z > trail_.back().z) return false;
  const auto after = std::lower_bound(trail_.begin(), trail_.end(), z, [](const Vector3& p, float v) { return p.z < v; });
  if (after == trail_.begin()) {
    y = after->y;
    return true;
  }
  const Vector3& a = *(after - 1);
  const Vector3& b = *after;
  const float span = b.z - a.z;
  y = span > engine::math::kEpsilon ? a.y + (b.y - a.y) * (z - a.z) / span : b.y;
  return true;
}

// Measures from her to the formation place, not to the follower on its way there.
float PlayerController::GetFollowDis(int index) const { return glm::distance(transform().position(), GetFollowVec(index)); }

bool PlayerController::DuelOn(const NpcController* npc) const {
  const PlayerMovePart* move = MovePart.Get();
  return npc && duelRival.Get() == npc && !npc->isLose && !(move && move->CanMove);
}

// The loop clip goes on firing its throw frame while she blends out of it into the walk: a
// duel that is over throws nothing more.
void PlayerController::Bullet() {
  if (DuelOn(curLookNpc.Get())) StartCoroutine(PlayBullet());
}

engine::Routine PlayerController::PlayBullet() {
  for (;;) {
    NpcController* npc = curLookNpc.Get();
    if (!DuelOn(npc) || heartVal <= 0) co_return;
    // A rival out of hearts is beaten by the heart already on its way; only when none is does
    // she throw the last one, all the way.
    if (npc->NpcHearts <= 0 && duelHeartsFlying > 0) co_return;

    const Vector3 from = HandOr(handTrR, *this);
    const float dist = glm::distance(transform().position(), npc->transform().position());
    const Vector3 toNpc = HandOr(npc->handTrR, *npc) - from;
    const Vector3 dir = glm::length(toNpc) > engine::math::kEpsilon ? glm::normalize(toNpc) : transform().forward();
    // While she still has hearts the two sides' hearts meet halfway; her last ones fly all the way.
    const Vector3 target = from + dir * dist * (npc->NpcHearts > 0 ? 0.5f : 1.0f);

    engine::ObjectRef<PlayerController> self(this);
    engine::ObjectRef<NpcController> rival(npc);
    auto land = [self, rival, target] {
      PlayerController* p = self.Get();
      if (!p) return;
      if (p->duelHeartsFlying > 0) --p->duelHeartsFlying;
      engine::Animator* animator = p->PAnimator.Get();
      p->OnBulletMoveEnd(target, animator ? animator->transform().eulerAngles() : p->transform().eulerAngles());
      NpcController* n = rival.Get();
      if (!n || !n->IsLose()) return;
      n->OnLose();
      if (p->duelRival.Get() == n) p->duelRival = nullptr;  // won: her loops stop listening
      AudioManager::Play(Sounds::DuelWon);
      const auto companions = n->NpcTrs;
      for (const auto& c : companions) p->Follow(c.Get());
      auto walkOn = [self] {
        PlayerController* q = self.Get();
        if (!q || q->heartVal <= 0) return;
        if (PlayerMovePart* move = q->MovePart.Get()) move->CanMove = true;
        q->OnStartMove();
      };
      if (animator) engine::DOLocalRotateQuaternion(animator->transform(), engine::math::Identity(), kModelBackTime).OnComplete(walkOn);
      else walkOn();
    };
    if (GameObject* heart = Spawn(HeartGo, from)) {
      engine::ObjectRef<GameObject> heartRef(heart);
      engine::DOMove(heart->transform(), target, HeartTime).OnComplete([heartRef, land] {
        if (GameObject* h = heartRef.Get()) GameObject::Destroy(h);
        land();
      });
    } else {
      LogOnce("HeartGo", "no HeartGo template; duel hearts are not shown but still land");
      engine::DOVirtual::DelayedCall(HeartTime, land, false).SetTarget(this);
    }
    ++duelHeartsFlying;

    UpdateHeartVal(-1);
    if (npc->NpcHearts <= 0) co_return;
    co_await engine::Seconds{HeartTime};
  }
}

void PlayerController::OnBulletMoveEnd(Vector3 p, Vector3 a) {
  GameObject* burst = Spawn(HeartMoveEffectGo, p);
  if (!burst) {
    LogOnce("HeartMoveEffectGo", "no HeartMoveEffectGo template; landing hearts show no burst");
    return;
  }
  burst->transform().set_eulerAngles(a);
  engine::ObjectRef<GameObject> ref(burst);
  engine::DOVirtual::DelayedCall(kBurstLife, [ref] {
    if (GameObject* b = ref.Get()) GameObject::Destroy(b);
  }, false).SetTarget(burst);
}

void PlayerController::OnBridage(ColliderEntity& entity) {
  if (!entity.StartTr || !entity.EndTr) {
    // Without its end there is nothing to leave, so the crossing would never finish.
    LogOnce("crossing ends", "a crossing \"" + entity.gameObject().name() + "\" lacks StartTr or EndTr; she walks on as on road");
    return;
  }
  if (engine::Rigidbody* rb = Rb.Get()) rb->useGravity = false;
  isUpdateY = true;
  isSucessBridage = true;
  if (PlayerMovePart* move = MovePart.Get()) move->CanMove = false;
  PruneFollowers();

  const float dist = glm::distance(entity.StartTr->position(), entity.EndTr->position());
  const int need = entity.NpcCount;
  const Vector3 dir = entity.GetDir();
  const Vector3 origin = transform().position();
  const bool broken = entity.IsBreakRoad();

  // Followers are taken from the end of the list, the last to join first.
  auto takeLast = [this]() -> NpcController* {
    if (FollowNps.empty()) return nullptr;
    NpcController* f = FollowNps.back().Get();
    FollowNps.pop_back();
    return f;
  };
  if (broken) {
    for (int i = 1; i <= rules::Crossing::BrokenRoadTakes(need); ++i) {
      if (FollowNps.empty()) {
        isSucessBridage = false;
        return;
      }
      const Vector3 p = origin + dir * rules::Crossing::PlankAlong(i, dist, need);
      takeLast()->StartBridage(p, kPlankCode);
      lastNpcPos = p;
    }
    return;
  }
  // A raised road: a column per step, each one taller than all before it together.
  const std::vector<int> columns = rules::Crossing::StepColumns(need);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const Vector3 top = origin + dir * rules::Crossing::ColumnAlong(static_cast<int>(c) + 1, dist, need);
    for (int j = columns[c]; j >= 1; --j) {
      if (FollowNps.empty()) {
        isSucessBridage = false;
        return;
      }
      const Vector3 p = top - Vector3(0, rules::Crossing::ColumnDrop<float>(j), 0);
      takeLast()->StartBridage(p, kStepCode);
      // The column's top is the last step she can stand on, as a plank is on a broken road.
      if (j == 1) lastNpcPos = p;
    }
  }
}

// Moves her in place of the move part while a crossing lasts. With enough followers it does no
// more, and OnCrossingExit ends the crossing; otherwise it also watches for the end of what was
// laid.
void PlayerController::UpdatePos() {
  if (!isUpdateY) return;
  const ColliderEntity* entity = curColliderEntity.Get();
  const Vector3 dir = entity ? entity->GetDir() : engine::math::kForward;
  const PlayerMovePart* move = MovePart.Get();
  const float speed = move ? move->MoveSpeed : 0;
  // Along her own axes, as she walks.
  transform().set_position(transform().position() + transform().TransformDirection(dir * speed * engine::Time::deltaTime()));
  if (isSucessBridage) return;

  const Vector3 fromLast = transform().position() - lastNpcPos;
  // A positive dot product means she has passed the last follower along dir.
  if (glm::length(fromLast) <= engine::math::kEpsilon || glm::dot(glm::normalize(fromLast), dir) <= 0) return;
  // Past the last plank with nothing under her.
  if (engine::Rigidbody* rb = Rb.Get()) rb->useGravity = true;
  const engine::Transform* end = entity ? entity->EndTr.Get() : nullptr;
  if (end && glm::distance(transform().position(), end->position()) < kFallLoseDistance) {
    OnLose();
    isUpdateY = false;
  }
}

void PlayerController::OnCrossingExit(GameObject& left) {
  const ColliderEntity* entity = curColliderEntity.Get();
  if (!entity || !entity->IsNeedNpc() || !entity->EndTr || &entity->EndTr->gameObject() != &left) return;
  if (engine::Rigidbody* rb = Rb.Get()) rb->useGravity = true;
  isUpdateY = false;
  // A duel or the finish begun on the way stops her; the duel's end walks her on.
  if (duelRival.Get() || finishing) return;
  if (PlayerMovePart* move = MovePart.Get()) move->CanMove = true;
}

void PlayerController::OnLose() {
  duelRival = nullptr;
  kissPending = nullptr;
  spotWaiting = nullptr;
  if (PlayerMovePart* move = MovePart.Get()) move->CanMove = false;
  OnStopMove();
  CanInput = false;
  if (PlayerCamera* cam = PCamera.Get()) {
    cam->Isfollow = false;
    cam->IsHorFollow = false;
  }
  if (LevelManager* level = LevelManager::Ins) level->OpenLosePanel();
  player_detail::SetAnimatorTrigger(PAnimator.Get(), "lose");
}

void PlayerController::OnWin(int score, int mul) {
  if (PlayerMovePart* move = MovePart.Get()) move->CanMove = false;
  CanInput = false;
  if (PlayerCamera* cam = PCamera.Get()) {
    cam->Isfollow = false;
    cam->IsHorFollow = false;
  }
  if (LevelManager* level = LevelManager::Ins) {
    level->CurLevelScore = score;
    level->OpenWinPanel(mul);
  }
  player_detail::SetAnimatorValue(PAnimator.Get(), "idle", 0);
  // The result's integer; on her controller "win" is the sit-down's trigger, pulled by the
  // finish's complete stair alone.
  player_detail::SetAnimatorInteger(PAnimator.Get(), "win", 1);
}

}  // namespace cw
