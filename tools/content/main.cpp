// pl-content: writes the generated meshes, textures, templates and sprites.
//   pl-content --out DIR [--emoji-font FILE] [--ui-font FILE] [--title-font FILE] [--verbose]
#include <cstdio>
#include <cstring>

#include "content/ContentGenerator.h"

// Turns the command line into generator options, runs the generator once and reports the outcome
// as the exit code: 2 for bad usage or an absent output directory, before a generator is built, 1
// for a failed run, whose error goes to stderr, and 0 for success.
int main(int argc, char** argv) {
    pl::content::GeneratorOptions options;
    for (int i = 1; i < argc; ++i) {
        // False on the last argument, so a trailing "--out" matches no branch below and ends in
        // the usage message.
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--out") && hasValue) options.outputDir = argv[++i];
        else if (!std::strcmp(argv[i], "--emoji-font") && hasValue) options.emojiFont = argv[++i];
        else if (!std::strcmp(argv[i], "--ui-font") && hasValue) options.uiFont = argv[++i];
        else if (!std::strcmp(argv[i], "--title-font") && hasValue) options.titleFont = argv[++i];
        else if (!std::strcmp(argv[i], "--verbose")) options.verbose = true;
        else {
            std::fprintf(stderr, "usage: %s --out DIR [--emoji-font FILE] [--ui-font FILE] [--title-font FILE] [--verbose]\n", argv[0]);
            return 2;
        }
    }
    if (options.outputDir.empty()) {
        std::fprintf(stderr, "%s: --out DIR is required\n", argv[0]);
        return 2;
    }
    pl::content::ContentGenerator generator(options);
    if (!generator.Run()) {
        std::fprintf(stderr, "pl-content: %s\n", generator.Error().c_str());
        return 1;
    }
    return 0;
}
