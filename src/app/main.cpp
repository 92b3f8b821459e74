#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    pl::AppOptions options;
    std::string error;
    if (!pl::ParseAppOptions(args, options, error)) {
        std::cerr << "pebble-loft: " << error << "\n" << pl::AppUsage();
        return 2;
    }
    if (options.help) {
        std::cout << pl::AppUsage();
        return 0;
    }
    pl::App app(options);
    return app.Run();
}
