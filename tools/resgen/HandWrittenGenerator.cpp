/*
 * Passes hand-written sample files to the output, either byte for byte or, for the menu and unit
 * tables, through dataText. Folders are listed in sorted order, files are read whole, and packed
 * names get backslashes while loose web names keep the forward slash. A missing folder or
 * unopenable file throws and ends the generator.
 */
#include "tools/resgen/Generators.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace resgen {

namespace {

// The files of the folder (and its subfolders when recursive) with that
// extension (any when empty), in name order.
std::vector<std::filesystem::path> sortedFiles(const std::filesystem::path& folder, bool recursive,
                                               const std::string& extension) {
    std::vector<std::filesystem::path> files;
    // Shared by both loops, whose iterator types differ. The extension includes its dot and must
    // match in case: ".csv" takes a.csv but not a.CSV.
    const auto take = [&](const std::filesystem::directory_entry& entry) {
        if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension))
            files.push_back(entry.path());
    };
    if (recursive)
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) take(entry);
    else
        for (const auto& entry : std::filesystem::directory_iterator(folder)) take(entry);
    // Directory iteration has no specified order; sorting keeps the output the same on every run.
    std::sort(files.begin(), files.end());
    return files;
}

// Every file of sample-data/<folder> as it stands into pack `number`, named
// as the program asks for it (folder with backslashes, then the file name).
void packFolder(const GeneratorContext& context, ResourceOutput& output, const std::string& folder, int number) {
    std::string name = folder;
    std::replace(name.begin(), name.end(), '/', '\\');
    // Not recursive, because the packed name keeps only the file name and equal names from two
    // subfolders would collide.
    for (const std::filesystem::path& file : sortedFiles(context.sampleData / folder, false, "")) {
        output.packed(number, name + "\\" + file.filename().string(), readSource(file));
    }
}

// The name the program asks for of a file below sample-data/Resource.
std::string resourceName(const std::filesystem::path& file, const std::filesystem::path& sampleData) {
    // Works on the path text alone, so file must start with sampleData as spelled there.
    // Subfolders stay in the name: Resource/MenuData/a/b.csv becomes Resource\MenuData\a\b.csv.
    std::string name = file.lexically_relative(sampleData).string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

}  // namespace

std::string readSource(const std::filesystem::path& file) {
    // Binary mode keeps line endings and every other byte unchanged; an empty file gives an empty
    // string.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void generateMenuTexts(const GeneratorContext& context, ResourceOutput& output) {
    for (const std::filesystem::path& file : sortedFiles(context.sampleData / "Resource/MenuData", true, ".csv")) {
        output.packed(0, resourceName(file, context.sampleData), dataText(readSource(file), true));
    }
}

void generateUnitTable(const GeneratorContext& context, ResourceOutput& output) {
    output.packed(0, "Resource\\Scripts\\vt_spec.csv",
                  dataText(readSource(context.sampleData / "Resource/Scripts/vt_spec.csv"), true));
}

void generateWebPage(const GeneratorContext& context, ResourceOutput& output) {
    for (const std::filesystem::path& file : sortedFiles(context.sampleData / "web", false, "")) {
        output.loose("web/" + file.filename().string(), readSource(file));
    }
}

void generateEffects(const GeneratorContext& context, ResourceOutput& output) {
    packFolder(context, output, "Resource/effect/fx", 1);
}

void generateShaderEnvParams(const GeneratorContext& context, ResourceOutput& output) {
    packFolder(context, output, "Resource/ShaderEnvParams", 2);
}

}  // namespace resgen
