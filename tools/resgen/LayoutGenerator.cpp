/*
 * Turns the .layout descriptions found under the sample data's MenuData folder into packed
 * resources, two for each: the map and its atlas image. Each file is read whole, parsed, and
 * written under a name that mirrors its subfolder.
 */
#include "tools/resgen/Generators.h"
#include "tools/resgen/LayoutWriter.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace resgen {

void generateLayouts(const GeneratorContext& context, ResourceOutput& output) {
    const std::filesystem::path root = context.sampleData / "Resource/MenuData";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".layout") files.push_back(entry.path());
    // Directory iteration has no set order, so sorting keeps the order of the output the same from
    // run to run.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + file.string());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Layout layout;
        try {
            layout = parseLayout(text);
        } catch (const std::exception& e) {
            // The parser knows only line numbers, so the file's path is added here.
            throw std::runtime_error(file.string() + ": " + e.what());
        }
        // The program's name of the folder, such as "Resource\MenuData\Option\".
        std::string folder = "Resource\\MenuData\\";
        const std::filesystem::path relative = file.parent_path().lexically_relative(root);
        // A file directly in root has the relative path ".", which must not become a folder name.
        for (const std::filesystem::path& part : relative)
            if (part != ".") folder += part.string() + "\\";
        output.packed(0, folder + file.stem().string() + ".map", mapFile(layout));
        output.packed(0, folder + layout.atlasName, atlasFile(layout));
    }
}

}  // namespace resgen
