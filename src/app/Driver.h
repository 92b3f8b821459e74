#pragma once
// Drives a scene with JSON-lines commands and answers each with one JSON line: the tool that
// end-to-end scripts, CI and a developer at a terminal use to play the game without a
// screen. The protocol is in docs/driver.md; commands and state sections may be added by
// later code, never changed in ways that break existing scripts.
//
//   Driver driver(scene);
//   driver.AddStateSection("screen", [&] { return Driver::Json{{"current", sm.CurrentStateName()}}; });
//   driver.AddCommand("win", [&](const Driver::Json&) { gm.ForceWin(); return Driver::Reply::Ok(); });
//   driver.Run(std::cin, std::cout);
//
// Each answer is {"ok":true, ...fields} or {"ok":false,"error":"..."}; a request's "id" is
// echoed back. A malformed or unknown command is answered with an error and the run goes on.
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/MathTypes.h"

namespace pl {

class GameObject;
class LogCapture;
class Scene;

struct DriverDef {
    // Frame length of "frames" (default), "seconds" and "click".
    float frameDelta = 1.0f / 60.0f;
    // Advances one frame; the app adds presenting the frame. Default: scene.Tick(dt), except
    // while the app is in the background.
    std::function<void(float dt)> step;
    // Upper bound of frames one command may run: an hour of game time at 1/60 s, more than
    // any script waits for at once, and a command nobody can interrupt stays under ~20 s.
    int64_t maxFramesPerCommand = 216'000;
};

class Driver {
public:
    using Json = nlohmann::ordered_json;

    struct Reply {
        bool ok = true;
        std::string error;
        Json fields = Json::object();

        static Reply Ok(Json fields = Json::object()) { return {true, {}, std::move(fields)}; }
        static Reply Fail(std::string error) { return {false, std::move(error), Json::object()}; }
    };
    // Gets the whole request (with "do"); a missing or mistyped field is answered with Fail.
    using Command = std::function<Reply(const Json& request)>;
    using StateSection = std::function<Json()>;

    explicit Driver(Scene& scene, DriverDef def = {});
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Names are unique; the built-in ones are listed in docs/driver.md.
    void AddCommand(std::string name, Command command);
    // The same, for a command that takes only `fields` (besides "do" and "id"): a request
    // with any other field is refused before the command runs, so a misspelt field is an
    // error rather than a default silently used.
    void AddCommand(std::string name, std::vector<std::string> fields, Command command);
    void AddStateSection(std::string name, StateSection section);
    bool HasCommand(std::string_view name) const;

    // Longer command lines are refused (and read no further into memory).
    static constexpr size_t kMaxLineBytes = 1 << 20;

    Json Execute(const Json& request);
    // One line in, one line out (no newline). Blank input gives an empty answer.
    std::string ExecuteLine(std::string_view line);
    // Answers every line of `in` on `out` until the end of input or a "quit" command.
    // Returns the process exit status: 0.
    int Run(std::istream& in, std::ostream& out);

    Scene& GetScene() { return scene_; }
    float FrameDelta() const { return def_.frameDelta; }
    // Advances `frames` frames of `dt` through the step function.
    void Step(int64_t frames, float dt);
    // {"frame": F, "time": T, "realTime": R}: where the clock stands.
    Json FrameInfo() const;
    // "Root/Child/Leaf", the names from the scene root down.
    static std::string PathOf(const GameObject& object);

private:
    void AddBuiltIns();
    // The refusal of a request with a field its command does not take, or empty.
    std::string StrayField(const std::string& name, const Json& request) const;
    Reply Frames(const Json& request);
    Reply Seconds(const Json& request);
    Reply Pointer(const Json& request);
    Reply Click(const Json& request);
    Reply Key(const Json& request);
    Reply Clock(const Json& request);
    Reply Screen(const Json& request);
    Reply State(const Json& request);
    Reply LogLines(const Json& request);
    Reply Lifecycle(bool background);
    Json TreeSection() const;
    Json UiSection() const;
    Json PathAt(Vec2 screen) const;

    Scene& scene_;
    DriverDef def_;
    std::map<std::string, Command, std::less<>> commands_;
    std::map<std::string, std::vector<std::string>, std::less<>> fields_;
    std::vector<std::pair<std::string, StateSection>> sections_;
    std::unique_ptr<LogCapture> log_;
    bool quit_ = false;
};

}  // namespace pl
