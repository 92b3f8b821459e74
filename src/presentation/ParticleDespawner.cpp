/*
 * Polls the effect every frame; Despawn deactivates this object and stores it under the pool
 * manager.
 */
#include "presentation/ParticleDespawner.h"

#include "platform/GameObject.h"
#include "presentation/GPoolManager.h"

namespace pl {

void ParticleDespawner::Update() {
    const ParticleSystem* effect = ps.Get();
    if (effect && !effect->IsAlive()) GPoolManager::In(scene()).Despawn(&gameObject());
}

}  // namespace pl
