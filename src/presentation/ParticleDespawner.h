#pragma once
// Hands a pooled effect's object back to the pool once its particle effect is over (no
// particles left and nothing more to emit). Without an effect it does nothing. The check
// runs in Update, so an effect that ends during a frame is returned in that frame when
// the effect updates first (added to the template before this component), else the next.
#include "platform/Component.h"
#include "platform/ParticleSystem.h"
#include "platform/Ref.h"

namespace pl {

class ParticleDespawner : public Component {
public:
    ParticleDespawner() = default;
    explicit ParticleDespawner(Ref<ParticleSystem> effect) : ps(effect) {}

    // The effect to watch, set by the template's builder.
    Ref<ParticleSystem> ps;

protected:
    void Update() override;
};

}  // namespace pl
