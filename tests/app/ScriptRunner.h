#pragma once
// Runs a .jsonl script through an in-process Driver and checks the answers: the harness of
// the end-to-end scripts.
//
// Script lines:
//   blank, or starting with "//" or "#"   skipped
//   a JSON command                        sent to the driver after "expect" and "expectNot"
//                                         are taken off it
// Checks on each answer:
//   "expect": {...}     the answer contains this pattern
//   "expectNot": {...}  the answer does not contain this pattern
//   neither             the answer must be ok; a command expected to fail says
//                       "expect":{"ok":false}
// "Contains": an object pattern matches an object that has each of its keys with a matching
// value (other keys are ignored); an array pattern matches an array in which each pattern
// element matches some element, in any order; numbers match within 1e-6 (relative above 1);
// strings, booleans and null match when equal.
//   {"do":"state","expect":{"state":{"ui":[{"path":"Home/ButtonPlay","interactable":true}]}}}
#include <iosfwd>
#include <string>
#include <vector>

#include "app/Driver.h"

namespace pl::test {

struct ScriptResult {
    int commands = 0;
    std::vector<std::string> failures;  // "name:line: what went wrong"

    bool Passed() const { return failures.empty(); }
    std::string Report() const;
};

// True when `actual` contains `pattern` (rules above); otherwise `why` says where not.
bool JsonContains(const Driver::Json& actual, const Driver::Json& pattern, std::string& why);

ScriptResult RunScript(Driver& driver, std::istream& script, const std::string& name = "script");
ScriptResult RunScriptFile(Driver& driver, const std::string& path);

}  // namespace pl::test
