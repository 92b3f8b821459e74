#include "services/AdvertisingId.h"

#include <random>

#include "platform/MainThreadQueue.h"
#include "platform/Scene.h"
#include "profile/GameData.h"

namespace pl {

bool AdvertisingId::IsUuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string AdvertisingId::RandomUuid() {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        unsigned nibble = device() & 0xF;
        if (i == 12) nibble = 4;                    // version 4
        if (i == 16) nibble = 8 | (nibble & 3);     // the RFC 4122 variant
        id.push_back(kHex[nibble]);
        if (i == 7 || i == 11 || i == 15 || i == 19) id.push_back('-');
    }
    return id;
}

std::string AdvertisingId::Current() {
    if (GameData::TrackingRefused()) return kLimited;
    std::string id = GameData::GetText(kKey);
    if (!IsUuid(id) || id == kLimited) {
        id = RandomUuid();
        GameData::SetText(kKey, id);
    }
    return id;
}

void AdvertisingId::Request(std::function<void(const std::string&)> done) {
    if (!done) return;
    Scene* scene = Scene::Current();
    if (!scene) return;
    scene->MainThread()->Post([done = std::move(done)] { done(Current()); });
}

}  // namespace pl
