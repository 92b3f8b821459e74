#pragma once
// A CPU particle effect: bursts of particles that fly, fall, change colour and size and
// die, simulated in game time (a time scale of 0 freezes them) and drawn by the renderer
// from Particles().
//
//   auto& ps = go.AddComponent<ParticleSystem>(ParticleSystemDef{
//       .bursts = {{.time = 0, .count = 24}}, .lifetime = {0.4f, 0.8f},
//       .startSpeed = {2, 4}, .gravity = {0, -6, 0}, .shape = ParticleShape::Hemisphere});
//
// States: playing from Play() until Stop(), or until every burst has fired and every
// particle has died; alive while particles are left or bursts are still to fire. Stop()
// fires no more bursts but lets the particles live out their lives; Clear() removes the
// particles at once and leaves the playing state alone.
//
// With playOnAwake the effect restarts from its first burst each time its object becomes
// active (a pooled effect plays anew on every spawn); deactivating it stops and clears it.
// Bursts due in a frame fire during that frame's Update, after the particles already
// alive have moved. Every random draw comes from the scene's Rng(), so a seed replays it.
#include <vector>

#include "platform/Component.h"
#include "platform/MathTypes.h"

namespace pl {

// Emission volumes. The axis of Hemisphere and Cone is the object's local +Y; Circle lies
// in the local XY plane (facing a camera that looks along Z, as the UI does).
enum class ParticleShape { Sphere, Hemisphere, Cone, Circle };
// World: particles stay where they were emitted when the object moves. Local: positions
// are relative to the object and move with it (the renderer applies its transform).
enum class ParticleSpace { World, Local };

struct ParticleRange {
    float min = 0;
    float max = 0;
};

struct ParticleBurst {
    float time = 0;  // seconds after Play
    int count = 10;
};

struct ParticleColorKey {
    float t = 0;  // 0 at birth, 1 at death
    Color color;
};

struct ParticleSystemDef {
    std::vector<ParticleBurst> bursts{{0.0f, 20}};
    ParticleRange lifetime{0.5f, 1.0f};    // seconds
    ParticleRange startSpeed{1.0f, 3.0f};  // units per second, along the emission direction
    ParticleRange startSize{0.1f, 0.1f};   // units across
    float endSizeFactor = 1.0f;            // size at death as a factor of the start size
    Color startColor = Color::White();
    // Multiplies startColor over each particle's life, linear between keys; empty: constant.
    std::vector<ParticleColorKey> colorOverLife;
    Vec3 gravity{0, 0, 0};  // world units per second squared
    ParticleShape shape = ParticleShape::Sphere;
    float radius = 0;      // of the emission volume; 0 emits from the object's origin
    float coneAngle = 25;  // degrees from the axis, Cone only
    ParticleSpace space = ParticleSpace::World;
    bool playOnAwake = true;
    int maxParticles = 1000;  // bursts beyond it are cut short
    // Added onto what is behind: a glow that reads on a dark ground. Off: painted over it,
    // which is how coloured bits stay coloured on a light ground.
    bool additive = true;
};

struct Particle {
    Vec3 position;  // in the system's space
    Vec3 velocity;
    Color color;
    float size = 0;
    float startSize = 0;
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem : public Component {
public:
    explicit ParticleSystem(ParticleSystemDef def = {});

    const ParticleSystemDef& Def() const { return def_; }
    // Takes effect for the next particles and bursts; those alive keep their start values.
    void SetDef(ParticleSystemDef def);

    // Starts the bursts from the first; no effect while already playing.
    void Play();
    void Stop();
    void Clear();
    // Emits `count` particles now, whether playing or not.
    void Emit(int count);

    bool IsPlaying() const { return playing_; }
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Seconds since Play.
    float Elapsed() const { return elapsed_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Color ColorAt(float t) const;
    void Simulate(float dt);

    ParticleSystemDef def_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float elapsed_ = 0;
    size_t nextBurst_ = 0;
};

}  // namespace pl
