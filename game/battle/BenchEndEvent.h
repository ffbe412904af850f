// The session's announcement that the benchmark run reached its end.
#pragma once

struct BenchEndEvent {
    bool ended;  // always true when fired
};
