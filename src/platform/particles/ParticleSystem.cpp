/*
 * Simulates particle emitters and paints the built-in sprite textures. Awake seeds a system's
 * random stream and may start it; each frame Update passes the delta time to Simulate, which ages
 * and moves the live particles, drops the expired ones and then emits bursts and rate particles
 * through SpawnOne. Emission depends on the time since Play, the last cycle whose burst went out
 * and a fractional count of owed particles, and Play resets all three. Constructors and
 * destructors keep a shared list of the existing systems.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace engine {
namespace {

// A function-local static is built on first use, so it exists before the first constructor adds to
// it.
std::vector<ParticleSystem*>& List() {
  static std::vector<ParticleSystem*> list;
  return list;
}

// Counts up in Awake and goes back to zero in ResetSeeds, so the same order of waking gives the
// same seeds.
unsigned g_woken = 0;  // systems woken in this engine run

// Rounding slack for particle counts summed from many small steps.
constexpr float kCountSlack = 1e-3f;
// Particles of one system, alive at once or started by one burst: the game's use a few dozen.
constexpr int kMaxParticleCount = 10000;

float Smooth(float e) { return std::clamp(e, 0.0f, 1.0f); }

// Coverage of the sprite shapes at a point in [-1, 1]^2, antialiased over about a pixel.
float Coverage(ParticleSprite sprite, float x, float y, float px) {
  switch (sprite) {
    case ParticleSprite::Circle: {
      // Full inside a radius of 0.65, then falling evenly to 0 at 1: a distance of 0.825 gives
      // 0.5.
      const float d = std::sqrt(x * x + y * y);
      // A soft round dot: bright core, feathered rim.
      return Smooth((1.0f - d) / 0.35f);
    }
    case ParticleSprite::Heart: {
      // The classic implicit heart, scaled to fill the square; divided by its gradient it is
      // close to a distance, so the rim is evenly antialiased.
      auto f = [](float px, float py) {
        // The parameters px and py are the sampled point and hide the outer px, the pixel width.
        const float hx = px * 1.25f, hy = py * 1.25f + 0.25f;
        const float a = hx * hx + hy * hy - 1.0f;
        return a * a * a - hx * hx * hy * hy * hy;
      };
      constexpr float h = 1e-3f;
      const float v = f(x, y);
      // Slopes by central differences; the floor of 1e-4 below avoids dividing by zero where the
      // gradient vanishes.
      const float gx = (f(x + h, y) - f(x - h, y)) / (2 * h), gy = (f(x, y + h) - f(x, y - h)) / (2 * h);
      const float d = v / std::max(std::sqrt(gx * gx + gy * gy), 1e-4f);
      // f is negative inside, so the outline gets 0.5, half a pixel inside gets 1 and half a pixel
      // outside gets 0.
      return Smooth(0.5f - d / px);
    }
    case ParticleSprite::Spark: {
      const float ax = std::fabs(x), ay = std::fabs(y);
      // The product is zero on the axes and grows quickly off them, leaving four thin rays: (0.5,
      // 0) gives 0.175, while (0.5, 0.5) is capped at 1 and ends up transparent.
      const float star = std::min(ax * ay * 12.0f + (ax + ay) * 0.35f, 1.0f);
      const float d = std::sqrt(x * x + y * y);
      return Smooth(1.0f - star) * Smooth((1.0f - d) / 0.3f);
    }
    case ParticleSprite::Square: return 1.0f;
  }
  return 1.0f;
}

}  // namespace

ParticleSystem::ParticleSystem() { List().push_back(this); }
ParticleSystem::~ParticleSystem() { std::erase(List(), this); }
const std::vector<ParticleSystem*>& ParticleSystem::All() { return List(); }
void ParticleSystem::ResetSeeds() { g_woken = 0; }

std::shared_ptr<Texture2D> ParticleSystem::SpriteTexture(ParticleSprite sprite) {
  static std::map<ParticleSprite, std::shared_ptr<Texture2D>> cache;
  // Users of a sprite share one cached texture, so a change to it shows in all of them.
  auto& slot = cache[sprite];
  if (slot) return slot;
  constexpr int kSize = 64;
  slot = std::make_shared<Texture2D>(kSize, kSize, Vector4(1, 1, 1, 0));
  slot->wrapMode = WrapMode::Clamp;
  std::vector<std::uint8_t> px(kSize * kSize * 4, 255);
  for (int j = 0; j < kSize; ++j)
    for (int i = 0; i < kSize; ++i) {
      // Samples texel centres: column 0 lies at -0.984 and column 63 at +0.984, so the shape stays
      // centred. Only alpha is written; the colour stays white.
      const float x = (i + 0.5f) / kSize * 2 - 1, y = (j + 0.5f) / kSize * 2 - 1;
      px[(j * kSize + i) * 4 + 3] = static_cast<std::uint8_t>(Coverage(sprite, x, y, 2.0f / kSize) * 255.0f + 0.5f);
    }
  slot->SetPixels(kSize, kSize, std::move(px));
  return slot;
}

std::shared_ptr<Texture2D> ParticleSystem::drawTexture() const { return texture ? texture : SpriteTexture(sprite); }

std::vector<ParticleSystem*> ParticleSystem::WithChildren(bool withChildren) {
  std::vector<ParticleSystem*> out;
  if (withChildren)
    out = gameObject().GetComponentsInChildren<ParticleSystem>(true);
  else
    out.push_back(this);
  return out;
}

void ParticleSystem::Awake() {
  rng_ ^= ++g_woken * 2654435761u;
  // Starts this system alone; a child system follows its own playOnAwake.
  if (playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* p : WithChildren(withChildren)) {
    // A playing system is not restarted. Particles left from an earlier play stay alive, while the
    // cycle of -1 makes the first burst due again.
    if (p->playing_) continue;
    p->playing_ = true;
    p->time_ = 0;
    p->emitAccumulator_ = 0;
    p->cycle_ = -1;
  }
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  for (ParticleSystem* p : WithChildren(withChildren)) {
    p->playing_ = false;
    if (clear) p->particles_.clear();
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* p : WithChildren(withChildren)) p->particles_.clear();
}

void ParticleSystem::SpawnOne() {
  // At the limit the particle is dropped without using random numbers; a negative limit counts as
  // 0.
  if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0)) return;
  // A xorshift step whose low 24 bits give a value from 0 up to but not including 1. Each particle
  // takes five draws in a fixed order, so adding or moving one changes everything that follows in
  // the stream.
  auto rnd = [this] {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ & 0xffffff) / static_cast<float>(0x1000000);
  };
  const Transform& t = transform();
  const Quaternion rot = t.rotation();
  // A direction in the cone around +z, uniform over the cone's cap.
  const float half = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
  const float cosT = 1.0f - rnd() * (1.0f - std::cos(half));
  // Rounding could push the difference just below zero, and the root would then be NaN.
  const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
  const float phi = rnd() * 6.2831853f;
  const Vector3 dir(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
  // The root spreads particles evenly over the disc's area: a draw of 0.25 lands at half the
  // radius. The angle is shared with the direction, so particles lean outwards from where they
  // start.
  const float r = shapeRadius * std::sqrt(rnd());
  const Vector3 offset(r * std::cos(phi), r * std::sin(phi), 0);
  Particle p;
  p.position = t.position() + rot * offset;
  p.velocity = rot * dir * startSpeed;
  p.lifetime = std::max(startLifetime, 1e-3f);
  // With size 2 and range 0.25 this runs from 1.5 to just under 2.5.
  p.size = startSize * (1.0f + startSizeRange * (rnd() * 2 - 1));
  p.rotation = startRotationRange * (rnd() * 2 - 1);
  p.color = startColor;
  particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  const Vector3 gravity(0, -9.81f * gravityModifier, 0);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Removed before emission, so the dead free their places under maxParticles. New particles start
  // at age 0 and first move in the next step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  // Stopped systems get this far, so their remaining particles still live out their time.
  if (!playing_) return;
  const float before = time_;
  time_ += dt;
  const float cycleLength = std::max(duration, 1e-3f);
  const float active = time_ - startDelay;
  if (active < 0) return;
  const int cycle = static_cast<int>(std::floor(active / cycleLength));
  if (!loop && cycle >= 1) {
    // The one cycle is over: emit what was owed up to its end, then stop.
    const float owedTime = std::max(0.0f, startDelay + cycleLength - std::max(before, startDelay));
    // With duration 1, rate 10 and no delay, a step from 0.9 to 1.1 owes only the 0.1 seconds
    // before the end, one particle.
    emitAccumulator_ += rateOverTime * owedTime;
    // One long step can pass over the whole cycle before its burst went out.
    if (cycle_ < 0 && burstCount > 0) Emit(burstCount);
    cycle_ = 0;
    Emit(static_cast<int>(emitAccumulator_ + kCountSlack));
    emitAccumulator_ = 0;
    playing_ = false;
    return;
  }
  // A step across several cycles owes a burst for each: from 0 to 2.5 with duration 1, cycles 0, 1
  // and 2 give three.
  while (cycle_ < cycle) {
    ++cycle_;
    if (burstCount > 0) Emit(burstCount);
  }
  // Time within the delay earns nothing: with delay 0.5, a step from 0.4 to 0.6 counts 0.1
  // seconds.
  emitAccumulator_ += rateOverTime * (time_ - std::max(before, startDelay));
  const int n = static_cast<int>(emitAccumulator_ + kCountSlack);
  // The fraction carries over to the next step. It can be slightly negative when the slack rounded
  // 0.9999 up to 1, which keeps the long-run rate right.
  emitAccumulator_ -= static_cast<float>(n);
  Emit(n);
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Register() {
  // Covers the public settings only; live particles, play time and random state are not
  // registered.
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem")
      .Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startDelay", &ParticleSystem::startDelay)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startSizeRange", &ParticleSystem::startSizeRange)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("startRotationRange", &ParticleSystem::startRotationRange)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("burstCount", &ParticleSystem::burstCount, 0, kMaxParticleCount)
      .Field("maxParticles", &ParticleSystem::maxParticles, 0, kMaxParticleCount)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("endSize", &ParticleSystem::endSize)
      .Field("endAlpha", &ParticleSystem::endAlpha)
      .Field("additive", &ParticleSystem::additive)
      .Field("sortingOrder", &ParticleSystem::sortingOrder)
      .Field("sprite", &ParticleSystem::sprite)
      .Field("texture", &ParticleSystem::texture);
}

}  // namespace engine
