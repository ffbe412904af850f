#include "tools/resgen/Generators.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace resgen {

namespace {

// Every file of sample-data/<folder> as it stands into pack `number`, named
// as the program asks for it (folder with backslashes, then the file name).
void packFolder(const GeneratorContext& context, ResourceOutput& output, const std::string& folder, int number) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(context.sampleData / folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::string name = folder;
    std::replace(name.begin(), name.end(), '/', '\\');
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + file.string());
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        output.packed(number, name + "\\" + file.filename().string(), std::move(bytes));
    }
}

// The name the program asks for of a file below sample-data/Resource.
std::string resourceName(const std::filesystem::path& file, const std::filesystem::path& sampleData) {
    std::string name = file.lexically_relative(sampleData).string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

}  // namespace

void generateMenuTexts(const GeneratorContext& context, ResourceOutput& output) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(context.sampleData / "Resource/MenuData"))
        if (entry.is_regular_file() && entry.path().extension() == ".csv") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + file.string());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        output.packed(0, resourceName(file, context.sampleData), dataText(text, true));
    }
}

void generateEffects(const GeneratorContext& context, ResourceOutput& output) {
    packFolder(context, output, "Resource/effect/fx", 1);
}

void generateShaderEnvParams(const GeneratorContext& context, ResourceOutput& output) {
    packFolder(context, output, "Resource/ShaderEnvParams", 2);
}

}  // namespace resgen
