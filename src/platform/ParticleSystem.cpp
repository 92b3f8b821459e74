/*
 * Runs a burst-based particle effect on the CPU. Each Update with time to spend moves the living
 * particles, advances the clock, then emits the bursts that have come due. playing_ and emitting_
 * are separate because particles outlive the last burst: emitting_ ends with the burst list,
 * playing_ once the particles are gone too. SetDef prepares the sorted lists that Update and
 * ColorAt depend on.
 */
#include "platform/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace pl {

namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

ParticleSystem::ParticleSystem(ParticleSystemDef def) { SetDef(std::move(def)); }

void ParticleSystem::SetDef(ParticleSystemDef def) {
    def_ = std::move(def);
    // Sorted once here so that bursts fire in time order and colour lookups can walk keys.
    std::stable_sort(def_.bursts.begin(), def_.bursts.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    std::stable_sort(def_.colorOverLife.begin(), def_.colorOverLife.end(),
                     [](const ParticleColorKey& a, const ParticleColorKey& b) { return a.t < b.t; });
    if (def_.lifetime.max < def_.lifetime.min) std::swap(def_.lifetime.min, def_.lifetime.max);
    if (def_.maxParticles < 0) def_.maxParticles = 0;
    // Keeps the position within the new list: with 3 bursts fired and a new list of 2, it becomes
    // 2 and nothing more fires until the next Play.
    nextBurst_ = std::min(nextBurst_, def_.bursts.size());
}

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    elapsed_ = 0;
    nextBurst_ = 0;
    emitting_ = !def_.bursts.empty();
}

void ParticleSystem::Stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::OnEnable() {
    if (!def_.playOnAwake) return;
    // Stop has to come first, because Play returns early while playing_ is set.
    Stop();
    Clear();
    Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    Clear();
}

Color ParticleSystem::ColorAt(float t) const {
    const auto& keys = def_.colorOverLife;
    if (keys.empty()) return def_.startColor;
    if (t <= keys.front().t) return Multiply(def_.startColor, keys.front().color);
    if (t >= keys.back().t) return Multiply(def_.startColor, keys.back().color);
    // The two returns above leave t strictly between the first and last key, so the walk ends
    // inside the list. With keys at 0, 0.5 and 1, t = 0.75 stops at i = 2 and blends halfway
    // between the last two.
    size_t i = 1;
    while (keys[i].t < t) ++i;
    const ParticleColorKey& a = keys[i - 1];
    const ParticleColorKey& b = keys[i];
    const float span = b.t - a.t;
    return Multiply(def_.startColor, Color::Lerp(a.color, b.color, span > 0 ? (t - a.t) / span : 1.0f));
}

void ParticleSystem::Emit(int count) {
    Random& rng = scene().Rng();
    const Transform& t = transform();
    const bool world = def_.space == ParticleSpace::World;
    // The tangent grows without bound towards 90 degrees, hence the limit of 89.
    const float coneTan = std::tan(std::clamp(def_.coneAngle, 0.0f, 89.0f) * kDegToRad);
    // With a limit of 1000 and 990 alive, a burst of 24 yields 10. If SetDef lowered the limit
    // below the number alive, room is negative and the loop does not run.
    const int room = def_.maxParticles - int(particles_.size());
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        Vec3 offset{0}, direction{0, 1, 0};
        switch (def_.shape) {
            case ParticleShape::Sphere:
            case ParticleShape::Hemisphere: {
                Vec3 p = rng.InsideUnitSphere();
                if (def_.shape == ParticleShape::Hemisphere) p.y = std::fabs(p.y);
                // A point at the very centre has no direction of its own; straight up
                // keeps the draw count per particle fixed.
                const float len = glm::length(p);
                direction = len > 1e-4f ? p / len : Vec3{0, 1, 0};
                offset = p * def_.radius;
                break;
            }
            case ParticleShape::Cone: {
                const Vec2 d = rng.InsideUnitCircle();
                // The same draw sets direction and offset, so a particle at the centre flies
                // straight up and one at the rim leaves at the full cone angle.
                direction = glm::normalize(Vec3{d.x * coneTan, 1, d.y * coneTan});
                offset = Vec3{d.x, 0, d.y} * def_.radius;
                break;
            }
            case ParticleShape::Circle: {
                const Vec2 d = rng.InsideUnitCircle();
                const float len = glm::length(d);
                direction = len > 1e-4f ? Vec3{d.x / len, d.y / len, 0} : Vec3{0, 1, 0};
                offset = Vec3{d.x, d.y, 0} * def_.radius;
                break;
            }
        }
        Particle p;
        // The floor keeps the division by lifetime in Simulate away from zero.
        p.lifetime = std::max(1e-3f, rng.Range(def_.lifetime.min, def_.lifetime.max));
        const float speed = rng.Range(def_.startSpeed.min, def_.startSpeed.max);
        p.startSize = rng.Range(def_.startSize.min, def_.startSize.max);
        p.size = p.startSize;
        p.position = world ? t.TransformPoint(offset) : offset;
        p.velocity = (world ? t.TransformDirection(direction) : direction) * speed;
        p.color = ColorAt(0);
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    // Expired particles leave before the motion step, so life below stays under 1.
    std::erase_if(particles_, [dt](Particle& p) {
        p.age += dt;
        return p.age >= p.lifetime;
    });
    // Gravity is given in world axes; local particles need it turned into the object's axes, or it
    // would tilt with the object.
    const Vec3 gravity =
        def_.space == ParticleSpace::World ? def_.gravity : transform().InverseTransformDirection(def_.gravity);
    for (Particle& p : particles_) {
        // Velocity changes first and the move uses the new value: at speed 2 with gravity -6 and
        // dt 0.1, speed becomes 1.4 and the particle moves 0.14.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        const float life = p.age / p.lifetime;
        p.size = p.startSize * Lerp(1.0f, def_.endSizeFactor, life);
        p.color = ColorAt(life);
    }
}

void ParticleSystem::Update() {
    const float dt = scene().Time().deltaTime();
    // With no time passing, even a burst at time 0 waits for the next frame that has some.
    if (dt <= 0) return;
    Simulate(dt);
    if (playing_) elapsed_ += dt;
    if (emitting_) {
        // A long frame may owe several bursts: with times 0, 0.1 and 0.3 and elapsed_ at 0.2, the
        // first two fire together.
        while (nextBurst_ < def_.bursts.size() && def_.bursts[nextBurst_].time <= elapsed_) {
            Emit(def_.bursts[nextBurst_].count);
            ++nextBurst_;
        }
        if (nextBurst_ >= def_.bursts.size()) emitting_ = false;
    }
    // Checked after emission, so particles from the final burst keep the effect playing although
    // emitting_ has just been cleared.
    if (playing_ && !IsAlive()) playing_ = false;
}

}  // namespace pl
