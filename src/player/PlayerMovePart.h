// PlayerMovePart: makes the player walk forward by herself and slide sideways while a finger (or
// the mouse) drags across the screen, within a lane from MinX to MaxX. The first press can start
// the walk (ClickStart); the player's state stops and restarts it through CanMove.
#pragma once

#include <functional>

#include "platform/math/MathUtil.h"
#include "platform/object/Component.h"
#include "platform/object/ObjectRef.h"
#include "platform/object/Transform.h"
#include "player/PlayerMoveMethod.h"

namespace cw {

class PlayerMovePart : public engine::Component {
 public:
  bool ClickStart = false;  // armed: the next press of the primary pointer starts the walk
  bool CanMove = false;     // the walk and the sideways control run
  float MoveSpeed = 5;      // forward, units per second
  float HorMoveSpeed = 10;  // sideways, recomputed on every drag step
  float HorMinMoveSpeed = 15;
  float HorFingerMoveDis = 50;  // pixels of drag per frame that add HorMoveSpeedVal
  float HorMoveSpeedVal = 50;
  float MinX = -4;
  float MaxX = 4;
  PlayerMoveMethod HorMoveMethod = PlayerMoveMethod::SetPos;
  PlayerMoveMethod VerMoveMethod = PlayerMoveMethod::SetPos;
  std::function<void()> StartMove;  // called when the first press starts the walk
  std::function<void()> StopMove;   // filled by the owner; never called here
  float FingerMoveX = 0;            // horizontal drag of this frame, pixels
  engine::Vector3 CurMoveDir{0, 0, 1};
  engine::ObjectRef<engine::Transform> HorMoveTr;  // own transform when empty
  engine::ObjectRef<engine::Transform> VerMoveTr;  // own transform when empty

  static void Register();

  void Awake() override;
  void Update() override;

  void UpdateInput();
  void DoMatch(engine::Vector2 offset);
  void OnHorMove(engine::Vector3 dir);
  void OnMove();
  void OnVerSetPos();
  void OnVerTranslate();

  engine::Vector2 lastPos{0, 0};
  engine::Vector2 currPos{0, 0};
  engine::Vector2 offset{0, 0};

 private:
  // The pointer that steers: the primary one, or the one finger left on the glass when the
  // first lifted. False when none is held.
  static bool SteeringPointer(engine::Vector2& at, bool& byFinger, int& fingerId);

  // Whether the last frame steered, and with which pointer: steering that resumes (the walk
  // again after a duel or a crossing, one finger again after two, another finger) takes lastPos
  // afresh instead of applying in one frame what the finger did meanwhile.
  bool steering_ = false;
  bool steerByFinger_ = false;
  int steerFinger_ = 0;
};

}  // namespace cw
