/*
 * Registers state sections and commands with the driver, so that a script can read the game's
 * state as JSON and change it. One shared object stands behind all of them, and a lambda leads
 * from each name to the method that answers it. SetProfile checks a whole request through Convert
 * and ToInt32 before it writes to GameData, then answers with ProfileSection. The record sections
 * consume what they report: events by a running count in eventsSeen_, the others by taking from or
 * clearing their recorder, so an entry is handed out at most once.
 */
#include "app/GameDriver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/RecordingAudioDevice.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/WallClock.h"
#include "platform/headless/RecordingUrlOpener.h"
#include "profile/DateStamp.h"
#include "profile/GameData.h"
#include "services/AnalyticsEventLog.h"

namespace pl {

using Json = GameDriver::Json;
using Reply = GameDriver::Reply;

void GameDriver::Attach(Driver& driver) {
    // Each lambda below holds its own copy of this pointer, so the object lives until the driver
    // drops the last of them. It keeps plain references to the driver and its scene, so it must
    // not be used after they are gone.
    auto self = std::make_shared<GameDriver>(driver);
    driver.AddStateSection("screen", [self] { return self->ScreenSection(); });
    driver.AddStateSection("popups", [self] { return self->PopupsSection(); });
    driver.AddStateSection("busy", [self] { return self->BusySection(); });
    driver.AddStateSection("shield", [self] { return self->ShieldSection(); });
    driver.AddStateSection("level", [self] { return self->LevelSection(); });
    driver.AddStateSection("reach", [self] { return self->ReachSection(); });
    driver.AddStateSection("clock", [self] { return self->ClockSection(); });
    driver.AddStateSection("ball", [self] { return self->BallSection(); });
    driver.AddStateSection("profile", [self] { return self->ProfileSection(); });
    driver.AddStateSection("events", [self] { return self->EventsSection(); });
    driver.AddStateSection("sounds", [self] { return self->SoundsSection(); });
    driver.AddStateSection("links", [self] { return self->LinksSection(); });
    driver.AddStateSection("log", [self] { return self->LogSection(); });
    driver.AddStateSection("ads", [self] { return self->AdsSection(); });
    driver.AddCommand("tap_kind", [self](const Json& r) { return self->TapKind(r); });
    driver.AddCommand("profile", {"set"}, [self](const Json& r) { return self->SetProfile(r); });
    driver.AddCommand("start_level", {"level"}, [self](const Json& r) { return self->StartLevel(r); });
    driver.AddCommand("net", {"reachable"}, [self](const Json& r) { return self->SetNetwork(r); });
    driver.AddCommand("ads", {"available", "outcome"}, [self](const Json& r) { return self->Ads(r); });
}

// Members are initialised in the order the header declares them, so scene_ has to stay declared
// before log_, which reads it.
GameDriver::GameDriver(Driver& driver)
    : driver_(driver),
      scene_(driver.GetScene()),
      log_(std::make_unique<LogCapture>(scene_.GetLog(), LogCapture::Since::Start)) {}

// Defined here since the header only forward-declares LogCapture, and unique_ptr needs the
// complete type to delete it.
GameDriver::~GameDriver() = default;

// ---- profile ------------------------------------------------------------------------

Json GameDriver::ProfileSection() const {
    Json out = Json::object();
    for (const Json& entry : GameData::DumpAll()) out[entry["key"].get<std::string>()] = entry["value"];
    return out;
}

namespace {

// The value a profile key of that kind takes from JSON, as the text or integer to store;
// false with the reason when it does not fit the kind.
// The JSON integer as a 32-bit one; false for floats and for integers out of range (an
// unsigned value above 2^63 would read as negative through int64_t).
bool ToInt32(const Json& v, int32_t& out) {
    // A float such as 3.0 is refused too, since the JSON type is tested and not the value.
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())) return false;
        out = int32_t(v.get<uint64_t>());
        return true;
    }
    // Negative numbers come through here, so both ends of the range are tested before the cast.
    const int64_t n = v.get<int64_t>();
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return false;
    out = int32_t(n);
    return true;
}

// Turns one JSON value into what its key's kind stores: number for Int and Flag, text for Text and
// DateStamp. On false, why holds the message for the script and the other outputs must not be
// used.
bool Convert(const GameData::KeyInfo& info, const Json& v, int32_t& number, std::string& text, std::string& why) {
    const std::string key(info.key);
    switch (info.kind) {
        case GameData::Kind::Int:
            if (ToInt32(v, number)) return true;
            why = "\"" + key + "\" is a whole number (32-bit)";
            return false;
        case GameData::Kind::Flag:
            if (v.is_boolean()) {
                number = v.get<bool>() ? 1 : 0;
                return true;
            }
            // The number 5 passes ToInt32 and is left in number, but fails the 0 or 1 test, so the
            // flag is refused.
            if (ToInt32(v, number) && (number == 0 || number == 1)) return true;
            why = "\"" + key + "\" is a flag: true, false, 1 or 0";
            return false;
        case GameData::Kind::Text:
            if (v.is_string()) {
                text = v.get<std::string>();
                return true;
            }
            why = "\"" + key + "\" is text";
            return false;
        case GameData::Kind::DateStamp: {
            // Either the stored form or a moment a person can write.
            if (v.is_string()) {
                const std::string s = v.get<std::string>();
                int64_t ms = 0;
                // The stored form is tried first and kept character for character; only other text
                // goes through the ISO 8601 parser and is rewritten as a stamp.
                if (DateStamp::Parse(s)) {
                    text = s;
                    return true;
                }
                if (WallClock::ParseIso8601(s, ms)) {
                    text = DateStamp::Format(DateStamp::FromUnixMs(ms));
                    return true;
                }
            }
            why = "\"" + key + "\" is a date: \"2026-12-22T23:50:00Z\" or the stored stamp text";
            return false;
        }
    }
    // Reached only by a kind without a case above, since every case returns.
    why = "\"" + key + "\" has a kind the driver does not know";
    return false;
}

}  // namespace

Reply GameDriver::SetProfile(const Json& request) {
    const auto it = request.find("set");
    if (it == request.end() || !it->is_object() || it->empty()) {
        return Reply::Fail("profile needs \"set\": an object of profile keys and values, e.g. {\"level\":3}");
    }
    // Every value is checked before any is written, so a bad request changes nothing.
    struct Write {
        const GameData::KeyInfo* info;
        int32_t number = 0;
        std::string text;
    };
    std::vector<Write> writes;
    for (const auto& [key, value] : it->items()) {
        const GameData::KeyInfo* info = GameData::FindKey(key);
        if (!info) return Reply::Fail("\"" + key + "\" is not a profile key");
        Write w{info};
        std::string why;
        if (!Convert(*info, value, w.number, w.text, why)) return Reply::Fail(why);
        writes.push_back(std::move(w));
    }
    // One request is one change: saved whole or not at all.
    const bool saved = GameData::Together([&] {
        for (const Write& w : writes) {
            const std::string_view key = w.info->key;
            switch (w.info->kind) {
                case GameData::Kind::Int: GameData::SetInt(key, w.number); break;
                case GameData::Kind::Flag: GameData::SetFlag(key, w.number == 1); break;
                case GameData::Kind::Text:
                // A date is already in stamp form after Convert, so it is written like text.
                case GameData::Kind::DateStamp: GameData::SetText(key, w.text); break;
            }
        }
    });
    if (!saved) return Reply::Fail("the profile was not saved: " + GameData::SaveFailure());
    return Reply::Ok(Json{{"profile", ProfileSection()}});
}

// ---- records ------------------------------------------------------------------------

Json GameDriver::EventsSection() {
    // A general event reaches two services and so is logged twice; the social-network
    // service receives every one as sent, the attribution service every limited one.
    // Counted over every delivery ever made, so entries the memory log has let go of since
    // the last dump are simply not repeated (the file beside the profile still has them).
    const AnalyticsEventLog& log = AnalyticsEventLog::I();
    const auto& entries = log.Entries();
    // The running number of the oldest entry still held. With 1000 deliveries in total and 800
    // held it is 200: a last dump at 900 starts the loop at index 700, while one at 150 starts it
    // at 0 and the 50 dropped entries are passed over.
    const size_t first = log.Total() - entries.size();
    Json out = Json::array();
    // Taking the larger value keeps the unsigned subtraction from wrapping below zero when the
    // last dump lies before the oldest entry.
    for (size_t i = std::max(eventsSeen_, first) - first; i < entries.size(); ++i) {
        const AnalyticsLogEntry& e = entries[i];
        if (e.kind != AnalyticsEntryKind::Event) continue;
        const bool general = e.service == AnalyticsEventLog::kSocial;
        const bool limited = e.service == AnalyticsEventLog::kAttribution;
        if (!general && !limited) continue;
        out.push_back(Json{{"name", e.name},
                           {"channel", general ? AnalyticsEventLog::kGeneral : AnalyticsEventLog::kLimited},
                           {"params", e.params.ToJson()}});
    }
    // Set to the total, so entries the loop filtered out are not examined again either.
    eventsSeen_ = log.Total();
    return out;
}

Json GameDriver::LinksSection() {
    Json out = Json::array();
    if (auto* recorder = dynamic_cast<RecordingUrlOpener*>(scene_.Urls())) {
        for (const std::string& url : recorder->Opened()) out.push_back(url);
        // Cleared only after the copy, so the next dump starts with links opened later.
        recorder->Clear();
    }
    return out;
}

Json GameDriver::SoundsSection() {
    Json out = Json::array();
    if (auto* recorder = dynamic_cast<RecordingAudioDevice*>(scene_.Audio())) {
        for (std::string& name : recorder->TakeNew()) out.push_back(std::move(name));
    }
    return out;
}

Json GameDriver::LogSection() {
    Json out = Json::array();
    for (const LogLine& line : log_->Lines()) out.push_back(Json{{"level", LogLevelName(line.level)}, {"text", line.text}});
    log_->Clear();
    return out;
}

}  // namespace pl
