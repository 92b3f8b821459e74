#include <cstdio>

int main() {
    std::puts("pebble-loft");
    return 0;
}
