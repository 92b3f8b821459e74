/*
 * Reads a script line by line, runs its commands on one Driver and collects mismatches as text.
 * RunScriptFile opens the file and hands the stream to RunScript, which judges answers through
 * JsonContains and the recursive Contains. A failure does not stop the run, and later commands go
 * to the same driver, with whatever state the earlier ones left in it.
 */
#include "app/ScriptRunner.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace pl::test {

using Json = Driver::Json;

namespace {

// The pattern's number is b, and it sets the scale: a wanted 1000 allows 0.001 either way, a
// wanted 0.5 allows 0.000001.
bool NumbersMatch(double a, double b) { return std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(b)); }

// The path in where grows with each object key, as in answer.state.ui, so why can name the spot
// that failed. An empty object or list pattern matches any object or list.
bool Contains(const Json& actual, const Json& pattern, const std::string& where, std::string& why) {
    if (pattern.is_object()) {
        if (!actual.is_object()) {
            why = where + ": wanted an object, got " + actual.dump();
            return false;
        }
        for (const auto& [key, value] : pattern.items()) {
            const auto it = actual.find(key);
            if (it == actual.end()) {
                why = where + "." + key + ": missing";
                return false;
            }
            if (!Contains(*it, value, where + "." + key, why)) return false;
        }
        return true;
    }
    if (pattern.is_array()) {
        if (!actual.is_array()) {
            why = where + ": wanted a list, got " + actual.dump();
            return false;
        }
        // Pattern elements are looked up independently, so two of them may match the same element:
        // [1,1] is contained in [1].
        for (size_t i = 0; i < pattern.size(); ++i) {
            bool found = false;
            std::string ignored;
            for (const Json& element : actual) {
                if (Contains(element, pattern[i], where, ignored)) {
                    found = true;
                    break;
                }
            }
            if (!found) {
                why = where + ": no element matches " + pattern[i].dump();
                return false;
            }
        }
        return true;
    }
    if (pattern.is_number() && actual.is_number()) {
        if (NumbersMatch(actual.get<double>(), pattern.get<double>())) return true;
    } else if (actual == pattern) {
        return true;
    }
    why = where + ": wanted " + pattern.dump() + ", got " + actual.dump();
    return false;
}

bool IsComment(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) return true;
    return line[first] == '#' || line.compare(first, 2, "//") == 0;
}

}  // namespace

bool JsonContains(const Json& actual, const Json& pattern, std::string& why) {
    return Contains(actual, pattern, "answer", why);
}

// A line that is not JSON adds a failure but no command, so a script of one such line reports 0
// commands, 1 failed.
std::string ScriptResult::Report() const {
    std::ostringstream out;
    out << commands << " commands, " << failures.size() << " failed";
    for (const std::string& f : failures) out << "\n  " << f;
    return out.str();
}

ScriptResult RunScript(Driver& driver, std::istream& script, const std::string& name) {
    ScriptResult result;
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        // Skipped lines count too, so the number matches the one an editor shows.
        ++number;
        if (IsComment(line)) continue;
        const std::string at = name + ":" + std::to_string(number) + ": ";
        Json request;
        try {
            request = Json::parse(line);
        } catch (const nlohmann::json::parse_error& e) {
            result.failures.push_back(at + "not JSON: " + e.what());
            continue;
        }
        // Null stands for an absent check. Both patterns are copied out before erase removes them
        // from the request.
        Json expect, expectNot;
        if (request.is_object()) {
            if (request.contains("expect")) expect = request["expect"];
            if (request.contains("expectNot")) expectNot = request["expectNot"];
            request.erase("expect");
            request.erase("expectNot");
        }
        ++result.commands;
        const Json answer = driver.Execute(request);
        std::string why;
        // Giving expect or expectNot replaces this check, and an answer object without ok counts
        // as an error.
        if (expect.is_null() && expectNot.is_null() && !answer.value("ok", false)) {
            result.failures.push_back(at + "unexpected error " + answer.dump());
        }
        if (!expect.is_null() && !JsonContains(answer, expect, why)) {
            result.failures.push_back(at + why + "\n    answer " + answer.dump());
        }
        if (!expectNot.is_null() && JsonContains(answer, expectNot, why)) {
            result.failures.push_back(at + "the answer contains " + expectNot.dump() + "\n    answer " + answer.dump());
        }
    }
    return result;
}

// A file that cannot be opened becomes a failure, so Passed() is false although no command ran.
// For a/home.jsonl the messages start with home.jsonl.
ScriptResult RunScriptFile(Driver& driver, const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        ScriptResult result;
        result.failures.push_back(path + ": cannot open");
        return result;
    }
    const size_t slash = path.find_last_of('/');
    return RunScript(driver, in, slash == std::string::npos ? path : path.substr(slash + 1));
}

}  // namespace pl::test
