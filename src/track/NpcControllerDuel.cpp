// NpcController: the duel of flying hearts with the player, defeat, and the rival's or the
// couple's victory (kissing the player's followers away).
#include <functional>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/audio/Sounds.h"
#include "platform/math/Random.h"
#include "platform/tween/DOVirtual.h"
#include "platform/tween/TransformTweens.h"
#include "player/PlayerController.h"
#include "track/ColliderEntity.h"
#include "track/NpcController.h"

namespace cw {

using engine::GameObject;
using engine::ObjectRef;
using engine::Vector3;

namespace {

// Where the landing burst of a heart stays before it goes.
constexpr float kBurstLife = 1;
// The rival's kiss hearts rise to just above each follower.
constexpr float kKissHeartTime = 0.5f;
constexpr float kKissHeartLift = 5;

// Removes an object after a while of game time, unless it went first.
void DestroyLater(GameObject* go, float seconds) {
  ObjectRef<GameObject> ref(go);
  engine::DOVirtual::DelayedCall(seconds, [ref] { GameObject::Destroy(ref.Get()); }, false).SetTarget(go);
}

}  // namespace

void NpcController::OnLose() {
  isLose = true;
  SetAnimTrigger("lose");
  if (GameObject* canvas = CanvasGo.Get()) canvas->SetActive(false);
}

void NpcController::Bullet() { StartCoroutine(PlayBullet()); }

engine::Routine NpcController::PlayBullet() {
  for (;;) {
    PlayerController* p = Player.Get();
    if (!p || NpcHearts <= 0) co_return;

    const Vector3 from = HandPosition();
    const float dist = glm::distance(transform().position(), p->transform().position());
    const Vector3 toHand = (p->handTrR ? p->handTrR->position() : p->transform().position()) - from;
    const Vector3 dir = glm::length(toHand) > engine::math::kEpsilon ? glm::normalize(toHand) : Vector3(0, 0, 0);
    // While both sides still have hearts they meet halfway; a player with none is hit.
    const Vector3 target = from + dir * dist * (p->HeartVal() <= 0 ? 1.0f : 0.5f);

    ObjectRef<NpcController> self(this);
    ObjectRef<PlayerController> player(p);
    std::function<void()> land = [self, player, target] {
      NpcController* npc = self.Get();
      PlayerController* pc = player.Get();
      if (!npc || !pc) return;
      // The burst turns as the thrower's model stands when it lands.
      const engine::Transform& model = npc->PAnimator ? npc->PAnimator->transform() : npc->transform();
      npc->OnBulletMoveEnd(target, model.eulerAngles());
      if (pc->HeartVal() <= 0) {
        pc->OnLose();
        npc->OnNpcWin();
      }
    };
    if (GameObject* heart = SpawnEffect(p->HeartGo, kMissingHeartGo, "HeartGo", from)) {
      ObjectRef<GameObject> heartRef(heart);
      engine::DOMove(heart->transform(), target, p->HeartTime).OnComplete([heartRef, land] {
        GameObject::Destroy(heartRef.Get());
        land();
      });
    } else {
      // No heart to see, but the duel's outcome still lands on time.
      engine::DOVirtual::DelayedCall(p->HeartTime, land, false).SetTarget(this);
    }

    --NpcHearts;
    ShowHearts();
    if (p->HeartVal() <= 0) co_return;
    co_await engine::Seconds{p->HeartTime};
  }
}

void NpcController::OnBulletMoveEnd(Vector3 p, Vector3 a) {
  PlayerController* player = Player.Get();
  if (!player) return;
  if (GameObject* burst = SpawnEffect(player->HeartMoveEffectGo, kMissingHeartMoveEffectGo, "HeartMoveEffectGo", p)) {
    burst->transform().set_eulerAngles(a);
    DestroyLater(burst, kBurstLife);
  }
}

void NpcController::OnNpcWin() {
  ColliderEntity* entity = curEntity.Get();
  if (!entity) return;
  AudioManager::Play(Sounds::DuelLost);
  if (entity->IsLoversNpc()) {
    PlayAni("hug1", kCouplePos, kCoupleAngle);
    for (const auto& companion : NpcTrs)
      if (NpcController* c = companion.Get()) c->PlayAni("hug1", kPartnerPos, kPartnerAngle);
    if (PlayerController* p = Player.Get()) {
      const std::vector<ObjectRef<NpcController>> followers = p->FollowNps;  // walking away may change the list
      for (const auto& follower : followers)
        if (NpcController* f = follower.Get()) f->OnLoseMove();
    }
  } else if (entity->IsWomanNpc()) {
    SetAnimTrigger("npcwin");  // its clip kisses the followers away (OnNpcKiss, frame 10)
  }
}

void NpcController::OnNpcKiss() {
  PlayerController* p = Player.Get();
  if (!p) return;
  const Vector3 origin = transform().position();
  const Vector3 forward = p->transform().forward();
  const std::vector<ObjectRef<NpcController>> followers = p->FollowNps;
  for (const auto& follower : followers) {
    NpcController* f = follower.Get();
    if (!f) continue;
    const float r1 = engine::Random::Range(-1.0f, 1.0f);
    const float r2 = engine::Random::Range(-1.0f, 1.0f);
    const Vector3 aim = f->transform().position() + Vector3(0, kKissHeartLift, 0);

    // The heart has reached the follower: it leaves the player and walks off, then turns round.
    std::function<void()> kissed = [follower, origin, forward] {
      NpcController* npc = follower.Get();
      if (!npc) return;
      const float ahead = engine::Random::Range(5.0f, 10.0f);
      const float side = engine::Random::Range(-3.0f, 3.0f);
      const Vector3 to = origin + forward * ahead + Vector3(side, 0, 0);
      npc->IsFollow = false;
      npc->SetAnimInt("walk", 2);
      engine::Transform& tr = npc->transform();
      const float distance = glm::distance(tr.position(), to);
      const float duration = npc->MoveSpeed > engine::math::kEpsilon ? distance / npc->MoveSpeed : 0;
      engine::DOMove(tr, to, duration).OnComplete([follower] {
        NpcController* n = follower.Get();
        if (!n) return;
        engine::DOLocalRotate(n->transform(), kTurnedAway, kTurnAwayTime, engine::RotateMode::FastBeyond360)
            .OnComplete([follower] {
              if (NpcController* m = follower.Get()) m->PlayState("idle");
            });
      });
    };

    if (GameObject* heart = SpawnEffect(p->HeartEffectGo, kMissingHeartEffectGo, "HeartEffectGo",
                                        {origin.x + r1, origin.y + r2, origin.z})) {
      heart->transform().LookAt(aim);
      ObjectRef<GameObject> heartRef(heart);
      engine::DOMove(heart->transform(), aim, kKissHeartTime).OnComplete([heartRef, kissed] {
        GameObject::Destroy(heartRef.Get());
        kissed();
      });
    } else {
      engine::DOVirtual::DelayedCall(kKissHeartTime, kissed, false).SetTarget(f);
    }
  }
  p->FollowNps.clear();
}

GameObject* NpcController::SpawnEffect(const std::shared_ptr<engine::Prefab>& prefab, Missing what,
                                       std::string_view name, Vector3 position) {
  if (!prefab) {
    LogMissingOnce(what, "shows no effect: the player has no " + std::string(name));
    return nullptr;
  }
  GameObject* go = GameObject::Instantiate(*prefab);
  if (go) go->transform().set_position(position);
  return go;
}

}  // namespace cw
