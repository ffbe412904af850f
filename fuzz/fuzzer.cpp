// The libFuzzer entry of one fuzz target, chosen at build time by FUZZ_TARGET
// (a function of FuzzTargets.h). Runs in a scratch folder of its own, since
// the targets write their input to files.
#include "fuzz/FuzzTargets.h"

#include <cstdlib>
#include <unistd.h>

namespace {

std::string scratch;

void removeScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch = (std::filesystem::temp_directory_path() / "corvantis-fuzz-XXXXXX").string();
    if (!mkdtemp(scratch.data()) || chdir(scratch.c_str()) != 0) std::abort();
    std::atexit(removeScratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FUZZ_TARGET(data, size);
    return 0;
}
