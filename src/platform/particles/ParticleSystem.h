// ParticleSystem: camera-facing billboards emitted from the object's position in a cone around
// its +z axis, at a rate over time and/or in one burst at the start of each cycle. A system
// plays for `duration` seconds (again and again when looping); Play, Stop and Clear act on the
// systems of the descendants too, so an effect made of several systems plays as one. Particles
// live in world space. Systems are cheap to keep in a pool: Stop(clear) and Play again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/object/Component.h"
#include "platform/render/Texture2D.h"

namespace engine {

enum class ParticleSprite { Circle = 0, Heart = 1, Spark = 2, Square = 3 };

struct Particle {
  Vector3 position{0};
  Vector3 velocity{0};
  float age = 0;
  float lifetime = 1;
  float size = 1;
  float rotation = 0;  // degrees about the view axis
  Vector4 color{1};
};

class ParticleSystem : public Component {
 public:
  ParticleSystem();
  ~ParticleSystem() override;

  float duration = 1.0f;
  bool loop = true;
  bool playOnAwake = true;
  float startDelay = 0.0f;
  float startLifetime = 1.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  float startSizeRange = 0.0f;  // each particle's size is startSize * (1 +- this)
  Vector4 startColor{1, 1, 1, 1};
  float startRotationRange = 0.0f;  // degrees, random in +-range
  float gravityModifier = 0.0f;     // times 9.81 downwards
  float rateOverTime = 10.0f;       // particles per second while emitting
  int burstCount = 0;               // particles at the start of each cycle
  int maxParticles = 1000;
  float coneAngle = 25.0f;   // half-angle of the emission cone, degrees
  float shapeRadius = 0.0f;  // emission from a disc of this radius
  float endSize = 1.0f;      // size factor reached at the end of a particle's life
  float endAlpha = 0.0f;     // alpha factor reached at the end of a particle's life
  bool additive = false;     // glowing effects add light instead of covering
  int sortingOrder = 0;      // higher draws later among effects
  ParticleSprite sprite = ParticleSprite::Circle;
  std::shared_ptr<Texture2D> texture;  // overrides sprite when set

  void Play(bool withChildren = true);
  // Stops emitting; with clear the live particles go too.
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  // Emits n particles now.
  void Emit(int count);
  // Advances by dt seconds (the frame's Update does this with the game's delta time).
  void Simulate(float dt);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && time_ >= startDelay && (loop || time_ < startDelay + duration); }
  // Playing or with particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float time() const { return time_; }

  // The texture the sprite shape stands for (built once), or `texture`.
  std::shared_ptr<Texture2D> drawTexture() const;
  static std::shared_ptr<Texture2D> SpriteTexture(ParticleSprite sprite);

  void Awake() override;
  void Update() override;

  static const std::vector<ParticleSystem*>& All();
  // Each system's random stream is seeded by how many woke before it in the run, so that a run
  // repeats whatever the instance ids; an engine starting counts from zero again.
  static void ResetSeeds();

  // Registers "ParticleSystem" and its fields for scene and template files.
  static void Register();

 private:
  std::vector<ParticleSystem*> WithChildren(bool withChildren);
  void SpawnOne();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float time_ = 0;             // since Play, including the delay
  float emitAccumulator_ = 0;  // fractional particles owed by the rate
  int cycle_ = -1;             // the cycle whose burst has been emitted
  unsigned rng_ = 0x9e3779b9u;
};

}  // namespace engine
