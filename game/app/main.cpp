// Entry of corvantis-bench.
#include <cstdio>

int main() {
    std::puts("corvantis-bench: the start-up is not built yet.");
    return 0;
}
