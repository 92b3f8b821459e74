/*
 * Turns lines of JSON into actions on a scene and writes back one JSON answer for each line that
 * is not blank. A line passes from Run to ExecuteLine, which checks its size, nesting and syntax,
 * and on to Execute, which finds the command by name, refuses stray fields and calls it. Built-in
 * commands go through the same registration as added ones, and the "state" command gathers its
 * answer from registered sections. Game time moves through Step, used here by "frames", "seconds"
 * and "click"; the other built-ins feed input, change settings or report without running a frame.
 */
#include "app/Driver.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <istream>
#include <ostream>

#include "platform/Assert.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/TouchCatcher.h"
#include "platform/UiFrame.h"
#include "platform/UiSystem.h"
#include "platform/UiText.h"
#include "platform/WallClock.h"

namespace pl {

using Json = Driver::Json;
using Reply = Driver::Reply;

namespace {

// Field readers: absent leaves `value` as it is; present but of the wrong kind fills `error`.
bool ReadNumber(const Json& request, const char* key, double& value, std::string& error) {
    const auto it = request.find(key);
    if (it == request.end()) return true;
    if (!it->is_number()) {
        error = std::string("\"") + key + "\" must be a number";
        return false;
    }
    // The caller's variable is overwritten before the finite check, so after a false return its
    // content must not be used.
    value = it->get<double>();
    if (!std::isfinite(value)) {
        error = std::string("\"") + key + "\" must be finite";
        return false;
    }
    return true;
}

// A field the game uses as a float: the check is made on the float, so a double that
// rounds to zero or overflows the float is refused instead of running as 0 or infinity.
bool ReadFloat(const Json& request, const char* key, float& value, std::string& error) {
    // Seeding with the current value lets an absent key pass through ReadNumber and come back as
    // the caller's default.
    double v = double(value);
    if (!ReadNumber(request, key, v, error)) return false;
    const float f = float(v);
    // For example 1e-50 would become 0 and 1e39 infinity, so both are refused, while a literal 0
    // passes.
    if (!std::isfinite(f) || (v != 0 && f == 0)) {
        error = std::string("\"") + key + "\" is outside the range the game can use";
        return false;
    }
    value = f;
    return true;
}

// The presence test is needed because ReadFloat treats an absent key as success and would leave
// the caller's starting value in use.
bool RequireFloat(const Json& request, const char* key, float& value, std::string& error) {
    if (!request.contains(key)) {
        error = std::string("\"") + key + "\" is missing";
        return false;
    }
    return ReadFloat(request, key, value, error);
}

bool ReadWholeNumber(const Json& request, const char* key, int64_t& value, std::string& error) {
    double v = double(value);
    if (!ReadNumber(request, key, v, error)) return false;
    // The upper bound lies below 2^53, so whole numbers in this range are exact in a double and
    // the cast to int64_t cannot overflow. 3.0 is accepted as 3; 2.5 and -1 are refused.
    if (v != std::floor(v) || v < 0 || v > 9.0e15) {
        error = std::string("\"") + key + "\" must be a whole number >= 0";
        return false;
    }
    value = int64_t(v);
    return true;
}

// Unlike the number readers, this one has no optional form: an absent key and a value of another
// type get the same error.
bool ReadString(const Json& request, const char* key, std::string& value, std::string& error) {
    const auto it = request.find(key);
    if (it == request.end() || !it->is_string()) {
        error = std::string("\"") + key + "\" must be given as a string";
        return false;
    }
    value = it->get<std::string>();
    return true;
}

bool RequireNumber(const Json& request, const char* key, double& value, std::string& error) {
    if (!request.contains(key)) {
        error = std::string("\"") + key + "\" is missing";
        return false;
    }
    return ReadNumber(request, key, value, error);
}

// Nesting deeper than this is refused before parsing: copying or echoing such a value
// recurses once per level, and no command needs more than a handful.
constexpr int kMaxDepth = 64;

// The deepest nesting of arrays and objects in `line`, brackets inside strings not
// counted; stops counting once past `limit`.
int NestingDepth(std::string_view line, int limit) {
    // A plain byte scan, not a parser: {"a":[1]} gives 2. Brackets need not match here, since
    // unbalanced text that gets past this count is rejected by the parser afterwards.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : line) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // Stops at limit + 1, which is enough for the caller's comparison and spares scanning
            // the rest of a hostile or broken line.
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// For lines that fail outside Execute. Such an answer carries no "id", so a script has to match it
// to its request by order.
Json FailAnswer(std::string error) {
    Json answer = Json::object();
    answer["ok"] = false;
    answer["error"] = std::move(error);
    return answer;
}

// Error texts may quote the offending bytes of a line that is not UTF-8; they are replaced
// rather than allowed to make the answer itself unprintable.
std::string Dump(const Json& answer) { return answer.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Microsecond resolution keeps the answers short ("0.016667", not 0.016666666666666666).
double Round6(double v) { return std::round(v * 1e6) / 1e6; }

}  // namespace

// The scene is held by reference and has to outlive the driver. Built-in commands and the default
// step capture this, which is why the driver must stay at one address.
Driver::Driver(Scene& scene, DriverDef def) : scene_(scene), def_(std::move(def)) {
    // Seconds divides by this value, so zero would leave it without a usable frame count.
    PL_ASSERT(def_.frameDelta > 0 && "DriverDef::frameDelta must be positive, e.g. 1.0f / 60.0f.");
    // In the background the game stands still, as in the app.
    if (!def_.step) def_.step = [this](float dt) {
        // The pause is tested on each frame, so "frames" sent in the background is still answered
        // with ok although nothing ticks. A step function supplied by the caller replaces this
        // test as well and must decide for itself what to do while paused.
        if (!scene_.ApplicationPaused()) scene_.Tick(dt);
    };
    // From the first line: start-up (opening the profile, building the scene) logs before
    // any driver exists, and a profile moved aside must show in the first "log" answer.
    log_ = std::make_unique<LogCapture>(scene_.GetLog(), LogCapture::Since::Start);
    AddBuiltIns();
}

// Defined here and not in the header because the header only forward-declares LogCapture, and
// unique_ptr needs the complete type to delete it.
Driver::~Driver() = default;

void Driver::AddCommand(std::string name, Command command) {
    PL_ASSERT(command && "Driver::AddCommand needs a function.");
    PL_ASSERT(!commands_.contains(name) && "Driver::AddCommand: that command exists; pick a new name.");
    commands_.emplace(std::move(name), std::move(command));
}

void Driver::AddStateSection(std::string name, StateSection section) {
    PL_ASSERT(section && "Driver::AddStateSection needs a function.");
    for (const auto& s : sections_) {
        PL_ASSERT(s.first != name && "Driver::AddStateSection: that section exists; pick a new name.");
    }
    // A vector keeps registration order, and that is the order in which a full "state" answer
    // lists the sections.
    sections_.emplace_back(std::move(name), std::move(section));
}

void Driver::AddCommand(std::string name, std::vector<std::string> fields, Command command) {
    // The name is copied here because the next line moves it away. A command registered through
    // the two-argument overload gets no entry in fields_, which StrayField reads as "accept
    // anything".
    fields_.emplace(name, std::move(fields));
    AddCommand(std::move(name), std::move(command));
}

bool Driver::HasCommand(std::string_view name) const { return commands_.find(name) != commands_.end(); }

// Names taken here are no longer free for later AddCommand or AddStateSection calls, which assert
// on duplicates. An empty field list means that the command accepts nothing besides "do" and "id".
void Driver::AddBuiltIns() {
    AddCommand("frames", {"n", "dt"}, [this](const Json& r) { return Frames(r); });
    AddCommand("seconds", {"s"}, [this](const Json& r) { return Seconds(r); });
    AddCommand("pointer", {"phase", "x", "y"}, [this](const Json& r) { return Pointer(r); });
    AddCommand("click", {"path"}, [this](const Json& r) { return Click(r); });
    AddCommand("key", {"key"}, [this](const Json& r) { return Key(r); });
    AddCommand("clock", {"utc", "localOffsetMinutes"}, [this](const Json& r) { return Clock(r); });
    AddCommand("screen", {}, [this](const Json& r) { return Screen(r); });
    AddCommand("state", {"sections"}, [this](const Json& r) { return State(r); });
    AddCommand("log", {}, [this](const Json& r) { return LogLines(r); });
    // The app's lifecycle, as the window would report it: the game saves what it must.
    AddCommand("background", {}, [this](const Json&) { return Lifecycle(true); });
    AddCommand("foreground", {}, [this](const Json&) { return Lifecycle(false); });
    // Sets a flag instead of ending the process, so the answer to "quit" is still written before
    // Run checks the flag and leaves its loop.
    AddCommand("quit", {}, [this](const Json&) {
        scene_.SendApplicationQuit();
        quit_ = true;
        return Reply::Ok();
    });
    AddStateSection("tree", [this] { return TreeSection(); });
    AddStateSection("ui", [this] { return UiSection(); });
}

// Reports the first stray field and what would have been accepted. {"do":"frames","m":5} yields:
// "frames" has no field "m"; it takes "n", "dt".
std::string Driver::StrayField(const std::string& name, const Json& request) const {
    const auto it = fields_.find(name);
    // No entry is different from an empty list: the first lets all fields through, the second
    // refuses all but "do" and "id".
    if (it == fields_.end()) return {};
    const std::vector<std::string>& allowed = it->second;
    for (const auto& [key, value] : request.items()) {
        if (key == "do" || key == "id" || std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        std::string known;
        for (const std::string& f : allowed) known += (known.empty() ? "" : ", ") + ("\"" + f + "\"");
        return "\"" + name + "\" has no field \"" + key + "\"" +
               (known.empty() ? std::string("; it takes none") : "; it takes " + known);
    }
    return {};
}

// Failures become answers with "ok" false instead of exceptions, so callers have one result shape
// to handle. The shape checks come in this order because reading "do" from a const value is valid
// only once the request is known to be an object that has the key.
Json Driver::Execute(const Json& request) {
    Reply reply;
    if (!request.is_object()) {
        reply = Reply::Fail("a command is a JSON object such as {\"do\":\"frames\",\"n\":1}");
    } else if (!request.contains("do") || !request["do"].is_string()) {
        reply = Reply::Fail("missing \"do\": name the command, e.g. {\"do\":\"state\"}");
    } else {
        const std::string name = request["do"].get<std::string>();
        const auto it = commands_.find(name);
        if (it == commands_.end()) {
            reply = Reply::Fail("unknown command \"" + name + "\"");
        } else if (std::string stray = StrayField(name, request); !stray.empty()) {
            reply = Reply::Fail(std::move(stray));
        } else {
            // The JSON exception type derives from std::exception, so its handler must stay first
            // or the "bad request" wording would never be reached.
            try {
                reply = it->second(request);
            } catch (const nlohmann::json::exception& e) {
                // A command that read a field of the wrong kind without checking.
                reply = Reply::Fail(std::string("bad request for \"") + name + "\": " + e.what());
            } catch (const std::exception& e) {
                // Whatever a command could not handle is its own failure, never the end of the run.
                reply = Reply::Fail(std::string("\"") + name + "\" failed: " + e.what());
            }
        }
    }
    Json answer = Json::object();
    answer["ok"] = reply.ok;
    // Echoed as it came, whatever its type, and on failures too, so a script can pair answers with
    // requests.
    if (request.is_object() && request.contains("id")) answer["id"] = request["id"];
    if (!reply.ok) {
        answer["error"] = reply.error;
        return answer;
    }
    // Copied last, so a command that returns a field called "ok" or "id" would replace the value
    // set above; commands should avoid those two names. On failure the command's fields are not
    // sent.
    for (auto& [key, value] : reply.fields.items()) answer[key] = value;
    return answer;
}

std::string Driver::ExecuteLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    // The empty string means "nothing to answer"; Run relies on that to write no line at all for
    // blank input.
    if (line.find_first_not_of(" \t") == std::string_view::npos) return {};
    if (line.size() > kMaxLineBytes) {
        return Dump(FailAnswer("a command line is at most " + std::to_string(kMaxLineBytes) + " bytes"));
    }
    // Must come before the parse, because the limit protects the recursive handling of the parsed
    // value.
    if (NestingDepth(line, kMaxDepth) > kMaxDepth) {
        return Dump(FailAnswer("nested more than " + std::to_string(kMaxDepth) + " levels deep"));
    }
    Json request;
    try {
        request = Json::parse(line.begin(), line.end());
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors, text that is not UTF-8, numbers beyond a double.
        return Dump(FailAnswer(std::string("malformed JSON: ") + e.what()));
    }
    return Dump(Execute(request));
}

namespace {

// End means that no byte was left to read. A last line without a newline still counts as Line, and
// the following call returns End.
enum class LineRead { Line, TooLong, End };

// One line without its newline, never holding more than `limit` bytes of it: the rest of
// a longer line is read and dropped.
LineRead ReadBoundedLine(std::istream& in, std::string& line, size_t limit) {
    line.clear();
    // Reading from the buffer directly bypasses the stream's own state handling, so the end of
    // input has to be recorded by hand below.
    std::streambuf* buffer = in.rdbuf();
    bool any = false, tooLong = false;
    for (;;) {
        // The result is kept as an int: bytes of 0x80 and above arrive as positive values and stay
        // distinct from the end marker.
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            if (!any) return LineRead::End;
            break;
        }
        // Set before the newline test so that an empty line is a line and not the end of input.
        any = true;
        if (c == '\n') break;
        if (line.size() < limit) {
            line.push_back(char(c));
        } else {
            tooLong = true;
        }
    }
    return tooLong ? LineRead::TooLong : LineRead::Line;
}

}  // namespace

// Commands run one after another on the calling thread, and the next line is not read until the
// current answer is flushed. Once "quit" has run, the flag stays set, so another call to Run on
// the same driver returns at once.
int Driver::Run(std::istream& in, std::ostream& out) {
    std::string line;
    // One byte over the limit is kept, so that ExecuteLine sees the line is too long.
    for (LineRead r; !quit_ && (r = ReadBoundedLine(in, line, kMaxLineBytes + 1)) != LineRead::End;) {
        std::string answer;
        // Execute already catches what a command throws; this outer net is for failures around it,
        // such as running out of memory while building the answer.
        try {
            answer = ExecuteLine(line);
        } catch (const std::exception& e) {
            answer = Dump(FailAnswer(std::string("the command could not be answered: ") + e.what()));
        }
        // A script that counts answers must therefore count its non-blank lines only.
        if (answer.empty()) continue;
        out << answer << '\n';
        out.flush();  // a script at the other end of a pipe waits for each answer
    }
    // Failed commands do not alter the status, so a script has to look at "ok" in the answers.
    return 0;
}

Reply Driver::Lifecycle(bool background) {
    // Has to be read before the call below, which changes the state. Asking for the state already
    // in force still sends the notification, and "changed" is then false.
    const bool changed = scene_.ApplicationPaused() != background;
    scene_.SendApplicationPause(background);
    Json fields = FrameInfo();
    fields["paused"] = scene_.ApplicationPaused();
    fields["changed"] = changed;
    return Reply::Ok(std::move(fields));
}

// Zero or fewer frames do nothing. The per-command limit is enforced by the commands, not here, so
// code calling this directly sets its own bounds.
void Driver::Step(int64_t frames, float dt) {
    for (int64_t i = 0; i < frames; ++i) def_.step(dt);
}

Json Driver::FrameInfo() const {
    const EngineClock& clock = scene_.Time();
    Json j = Json::object();
    j["frame"] = clock.frameCount();
    j["time"] = Round6(clock.TimeExact());
    j["realTime"] = Round6(clock.UnscaledTimeExact());
    return j;
}

// Climbs from the object to its root, putting each parent's name in front. Nothing is added to
// tell siblings with equal names apart, so such objects share one path.
std::string Driver::PathOf(const GameObject& object) {
    std::string path = object.Name();
    for (const Transform* t = object.transform().Parent(); t; t = t->Parent())
        path = t->gameObject().Name() + "/" + path;
    return path;
}

// Null in the answer means that the raycast found no UI object at that point.
Json Driver::PathAt(Vec2 screen) const {
    GameObject* hit = scene_.Ui().Raycast(screen);
    return hit ? Json(PathOf(*hit)) : Json(nullptr);
}

// With no fields this runs one frame of the default length. An "n" of 0 is accepted and only
// reports the clock. All checks come before Step, so a refused request moves nothing.
Reply Driver::Frames(const Json& request) {
    std::string error;
    int64_t n = 1;
    float dt = def_.frameDelta;
    if (!ReadWholeNumber(request, "n", n, error) || !ReadFloat(request, "dt", dt, error)) return Reply::Fail(error);
    // ReadFloat lets zero and negative values through, so the range has to be checked here.
    if (dt <= 0 || dt > 1) return Reply::Fail("\"dt\" must be above 0 and at most 1 second");
    if (n > def_.maxFramesPerCommand) {
        return Reply::Fail("\"n\" is more frames than one command may run (" +
                           std::to_string(def_.maxFramesPerCommand) + ")");
    }
    Step(n, dt);
    return Reply::Ok(FrameInfo());
}

Reply Driver::Seconds(const Json& request) {
    std::string error;
    double s = 0;
    if (!RequireNumber(request, "s", s, error)) return Reply::Fail(error);
    if (s < 0) return Reply::Fail("\"s\" must be >= 0");
    // Time is rounded to whole frames. At 1/60 s, 0.5 becomes 30 frames, 0.01 becomes 1 (from
    // 0.6), and 0.008 becomes 0 (from 0.48), which leaves the clock where it was.
    const double frames = std::round(s / def_.frameDelta);
    // Compared as doubles, before the cast: a huge "s" such as 1e300 would not fit an int64_t.
    // With the default limit and frame length, the longest accepted request is about 3600 seconds.
    if (frames > double(def_.maxFramesPerCommand)) {
        return Reply::Fail("\"s\" is more frames than one command may run (" +
                           std::to_string(def_.maxFramesPerCommand) + ")");
    }
    Step(int64_t(frames), def_.frameDelta);
    return Reply::Ok(FrameInfo());
}

// Feeds one pointer event and runs no frame, so a script composes a drag from "down", several
// "move" and "up" with "frames" between them. The order of phases is not checked here.
Reply Driver::Pointer(const Json& request) {
    std::string error, phaseName;
    float x = 0, y = 0;
    if (!ReadString(request, "phase", phaseName, error) || !RequireFloat(request, "x", x, error) ||
        !RequireFloat(request, "y", y, error)) {
        return Reply::Fail(error);
    }
    PointerPhase phase;
    if (phaseName == "down") {
        phase = PointerPhase::Down;
    } else if (phaseName == "move") {
        phase = PointerPhase::Move;
    } else if (phaseName == "up") {
        phase = PointerPhase::Up;
    } else {
        return Reply::Fail("\"phase\" is one of \"down\", \"move\", \"up\", not \"" + phaseName + "\"");
    }
    const Vec2 at{x, y};
    scene_.GetInput().FeedPointer(phase, at);
    Json fields = Json::object();
    // Describes what the raycast finds at the point after the event was fed, which during a drag
    // may differ from the object that was pressed first.
    fields["target"] = PathAt(at);
    return Reply::Ok(std::move(fields));
}

Reply Driver::Click(const Json& request) {
    std::string error, path;
    if (!ReadString(request, "path", path, error)) return Reply::Fail(error);
    GameObject* object = scene_.FindPath(path);
    // The refusals all come before the first event is fed, so a failed click never leaves a finger
    // down.
    if (object == nullptr) return Reply::Fail("no object at path \"" + path + "\"");
    if (!scene_.Ui().IsVisible(*object)) return Reply::Fail("\"" + path + "\" is not visible");
    if (scene_.GetInput().PointerHeld()) return Reply::Fail("the finger is already down; send a pointer up first");
    const UiFrame frame = UiFrame::Of(*object);
    // The middle of the element's rectangle: a minimum of (-50, -20) and a size of (100, 40) give
    // the local point (0, 0), which is then mapped to the screen.
    const Vec2 at = frame.LocalToScreen(frame.RectMin() + frame.RectSize() * 0.5f);
    // The touch goes where a finger would land, through the real routing: what is on top at
    // that point gets it, which need not be the element named.
    const Json target = PathAt(at);
    // Press and release each get a frame of their own, so game code that runs per frame can see
    // the finger down before it goes up. The command therefore takes two frames in total.
    scene_.GetInput().FeedPointer(PointerPhase::Down, at);
    Step(1, def_.frameDelta);
    scene_.GetInput().FeedPointer(PointerPhase::Up, at);
    Step(1, def_.frameDelta);
    Json fields = FrameInfo();
    // The target was looked up before the press, since the click itself may move, hide or destroy
    // what was there. A script can compare it with its "path" to notice that something covered the
    // element.
    fields["target"] = target;
    fields["x"] = Round6(at.x);
    fields["y"] = Round6(at.y);
    return Reply::Ok(std::move(fields));
}

Reply Driver::Key(const Json& request) {
    std::string error, key;
    if (!ReadString(request, "key", key, error)) return Reply::Fail(error);
    if (key != "back") return Reply::Fail("unknown key \"" + key + "\"; known keys: \"back\"");
    // Only queues the key with the input; like "pointer", it leaves running frames to the script.
    scene_.GetInput().FeedBackKey();
    return Reply::Ok();
}

// Both fields are validated before either setter is called, so a refused request leaves the wall
// clock untouched. Without "localOffsetMinutes" the current offset stays in force.
Reply Driver::Clock(const Json& request) {
    std::string error, utc;
    if (!ReadString(request, "utc", utc, error)) return Reply::Fail(error);
    int64_t ms = 0;
    if (!WallClock::ParseIso8601(utc, ms)) {
        return Reply::Fail("\"utc\" must be a time such as \"2026-12-22T23:50:00Z\", not \"" + utc + "\"");
    }
    if (request.contains("localOffsetMinutes")) {
        double minutes = 0;
        if (!ReadNumber(request, "localOffsetMinutes", minutes, error)) return Reply::Fail(error);
        // 330 and -1080 are accepted; 90.5 and 1081 are refused. The range check also keeps the
        // cast to int below within bounds.
        if (minutes != std::floor(minutes) || std::abs(minutes) > 18 * 60) {
            return Reply::Fail("\"localOffsetMinutes\" must be whole minutes within 18 hours of UTC");
        }
        scene_.Wall().SetLocalOffsetMinutes(int(minutes));
    }
    scene_.Wall().Set(ms);
    Json fields = Json::object();
    // Read back from the wall clock instead of echoing the request, so the answer shows the time
    // actually in effect.
    fields["utc"] = WallClock::FormatIso8601(scene_.Wall().NowUtcMs());
    fields["localOffsetMinutes"] = scene_.Wall().LocalOffsetMinutes();
    return Reply::Ok(std::move(fields));
}

Reply Driver::Screen(const Json&) {
    Json fields = Json::object();
    fields["width"] = int(std::lround(scene_.ScreenSize().x));
    fields["height"] = int(std::lround(scene_.ScreenSize().y));
    fields["dpi"] = scene_.ScreenDpi();
    return Reply::Ok(std::move(fields));
}

Reply Driver::State(const Json& request) {
    Json state = Json::object();
    // An absent list means all sections, whereas an empty list gives an empty state.
    if (request.contains("sections")) {
        const Json& wanted = request["sections"];
        if (!wanted.is_array()) return Reply::Fail("\"sections\" must be a list of section names");
        for (const Json& name : wanted) {
            if (!name.is_string()) return Reply::Fail("\"sections\" must be a list of section names");
            const auto it = std::find_if(sections_.begin(), sections_.end(),
                                         [&](const auto& s) { return s.first == name.get<std::string>(); });
            if (it == sections_.end()) return Reply::Fail("unknown state section \"" + name.get<std::string>() + "\"");
            // Sections run while the list is still being checked, so an unknown name further on
            // discards what was already gathered. Section functions should only read, not change
            // the game.
            state[it->first] = it->second();
        }
    } else {
        for (const auto& [name, section] : sections_) state[name] = section();
    }
    Json fields = Json::object();
    fields["state"] = std::move(state);
    return Reply::Ok(std::move(fields));
}

Reply Driver::LogLines(const Json&) {
    Json lines = Json::array();
    for (const LogLine& l : log_->Lines()) {
        Json line = Json::object();
        line["level"] = LogLevelName(l.level);
        line["text"] = l.text;
        lines.push_back(std::move(line));
    }
    // Cleared once copied, so each "log" answer holds just the lines captured since the one
    // before.
    log_->Clear();
    Json fields = Json::object();
    fields["lines"] = std::move(lines);
    return Reply::Ok(std::move(fields));
}

namespace {
// Recurses through the hierarchy, one call per level. Inactive objects are listed too, with
// "active" telling them apart, and "children" is left out when there are none.
Json TreeOf(const GameObject& o) {
    Json node = Json::object();
    node["name"] = o.Name();
    node["active"] = o.ActiveSelf();
    Json children = Json::array();
    for (const Transform* t : o.transform().Children()) {
        // An object already marked destroyed can still hang in the hierarchy; skipping it drops
        // its whole subtree from the answer.
        if (!t->gameObject().IsDestroyed()) children.push_back(TreeOf(t->gameObject()));
    }
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}
}  // namespace

Json Driver::TreeSection() const {
    Json roots = Json::array();
    for (const Transform* t : scene_.RootTransforms()) {
        if (!t->gameObject().IsDestroyed()) roots.push_back(TreeOf(t->gameObject()));
    }
    return roots;
}

// Lists what the UI system reports as visible, with "path" always present. The other keys appear
// when they apply, so a script should treat a missing key as "not so" and not as an error.
Json Driver::UiSection() const {
    std::vector<UiSystem::VisibleElement> visible;
    scene_.Ui().CollectVisible(visible);
    Json list = Json::array();
    for (const UiSystem::VisibleElement& v : visible) {
        const GameObject& o = *v.object;
        Json e = Json::object();
        e["path"] = PathOf(o);
        if (const auto* text = o.GetComponent<UiText>(); text && text->Enabled()) e["text"] = text->text;
        if (const auto* image = o.GetComponent<Image>(); image && image->Enabled() && !image->sprite.empty()) {
            e["sprite"] = image->sprite;
        }
        if (const auto* button = o.GetComponent<Button>(); button && button->Enabled()) {
            e["interactable"] = button->IsInteractable();
        }
        // A catcher is reported only when the element can be touched; an enabled component alone
        // is not enough.
        if (const auto* catcher = o.GetComponent<TouchCatcher>(); catcher && catcher->Enabled() && v.touchable) {
            e["catcher"] = true;
        }
        // A missing "alpha" means practically opaque. The threshold keeps values such as 0.9999
        // from being listed as 1, and the rest are cut to three decimals, so 0.33333 is shown as
        // 0.333.
        if (v.alpha < 0.999f) e["alpha"] = std::round(double(v.alpha) * 1000) / 1000;
        list.push_back(std::move(e));
    }
    return list;
}

}  // namespace pl
