#pragma once
// The game's part of the driver protocol (docs/driver.md): state sections that tell a script
// where the game stands and commands that play it the way a finger would.
//
//   sections   screen, popups, busy, shield, level, reach, clock, profile, events, sounds, log, ads
//   commands   tap_kind, profile, start_level, ads, net
//
//   GameDriver::Attach(driver);   // from AppHooks::extendDriver, after the scene is built
//
// The "events", "sounds" and "log" sections report what happened since the previous dump
// of the same section, so each dump starts where the last one stopped.
//
// Implementation by duty:
//   GameDriver.cpp        attaching, the profile, the records (events, sounds, links, log)
//   GameDriver_Play.cpp   screens, the level, the clock, tap_kind, start_level
//   GameDriver_Ads.cpp    the rewarded videos: the ads section and command
#include <memory>
#include <string>

#include "app/Driver.h"
#include "platform/MathTypes.h"

namespace pl {

class DragableObject;
class LogCapture;
class Scene;

class GameDriver {
public:
    using Json = Driver::Json;
    using Reply = Driver::Reply;

    // Adds every section and command; they keep this object alive as long as the driver.
    static void Attach(Driver& driver);

    explicit GameDriver(Driver& driver);
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // --- Sections --------------------------------------------------------------------
    Json ScreenSection() const;
    Json PopupsSection() const;
    Json BusySection() const;
    Json ShieldSection() const;
    Json LevelSection() const;
    Json ClockSection() const;
    Json BallSection() const;
    // {"<kind>": n}: how many objects of each kind on the ball a tap could pick from the
    // current view (probed with the game's own picking).
    Json ReachSection();
    // {"key": value} for every key of the profile's key table, in table order.
    Json ProfileSection() const;
    Json EventsSection();
    Json SoundsSection();
    Json LinksSection();
    Json LogSection();
    Json AdsSection() const;
    // What a long session must keep bounded: resident and peak memory (kB), the object
    // pool's handed-out and stored instances, the scene's objects, and the size of every
    // log and recorder the game keeps in memory, with their caps.
    Json HealthSection();

    // --- Commands --------------------------------------------------------------------
    Reply TapKind(const Json& request);
    Reply SetProfile(const Json& request);
    Reply StartLevel(const Json& request);
    // {"reachable": false} cuts the network (no interface counts, every request fails);
    // true ends the cut, after which the system's own reading counts again. Answers what
    // the game now reads.
    Reply SetNetwork(const Json& request);
    // {"available": bool, "outcome": "rewarded"|"closed_early"|"show_failed"}, either or
    // both: the house network has a video or holds none, and its next video ends so
    // without playing its length. Runs one frame, so the answer's "ads" shows the front
    // already told.
    Reply Ads(const Json& request);

    // The screen point a tap would pick an object of `kind` at through the game's own
    // picking, or none; `why` says what stood in the way.
    bool FindTapPoint(int kind, Vec2& point, std::string& why);
    // A point over `d` where the game's picking takes `d` itself (exactly) or another object
    // of its kind on the ball.
    bool TapPointOver(const DragableObject& d, bool exactly, Vec2& point);
    // A screen point where the game's picking meets no object, or none.
    bool FindEmptyPoint(Vec2& point);

private:
    Driver& driver_;
    Scene& scene_;
    std::unique_ptr<LogCapture> log_;
    size_t eventsSeen_ = 0;
};

}  // namespace pl
