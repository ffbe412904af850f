// resgen <sample-data folder> <run folder>: writes the generated part of the
// sample data set and the pack archives into the program's run folder.
#include "tools/resgen/Generators.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: resgen <sample-data folder> <run folder>\n");
        return 2;
    }
    const resgen::GeneratorContext context{argv[1]};
    resgen::ResourceOutput output;
    const char* step = "writing";
    try {
        for (const resgen::Generator& generator : resgen::generators()) {
            step = generator.name;
            generator.run(context, output);
        }
        step = "writing";
        output.write(argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "resgen: %s: %s\n", step, e.what());
        return 1;
    }
    return 0;
}
