#include "tools/resgen/ResourceOutput.h"

#include "commonlib/resources/PackWriter.h"

#include <cp932.h>
#include <nativepath.h>

#include <fstream>
#include <stdexcept>

namespace resgen {

namespace {

struct PackKind {
    char tables;
    char entries;
};

// Every kind the reader knows is in use, so each of its paths runs: pack 0
// scrambled and compressed, then plain and stored, plain and compressed,
// scrambled and stored.
const PackKind packKinds[] = {{'C', 'Z'}, {'P', 'K'}, {'P', 'Z'}, {'C', 'K'}};

std::string packFileName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "Resource%04d.pak", number);
    return name;
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

void ResourceOutput::loose(const std::string& path, std::string bytes) {
    loose_[path] = std::move(bytes);
}

void ResourceOutput::userFile(const std::string& path, std::string bytes) {
    userFiles_[path] = std::move(bytes);
}

void ResourceOutput::packed(int number, const std::string& name, std::string bytes) {
    if (number < 0 || number >= static_cast<int>(std::size(packKinds)))
        throw std::invalid_argument("no pack numbered " + std::to_string(number));
    packs_[number][name] = std::move(bytes);
}

void ResourceOutput::write(const std::filesystem::path& directory) const {
    std::filesystem::create_directories(directory);
    // Packs of an earlier run would still be mounted: remove them all.
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        if (platform::matchFilePattern("Resource????.pak", entry.path().filename().string()))
            std::filesystem::remove(entry.path());

    // Every number from 0 to the highest in use, empty ones too: the program
    // refuses a set with a pack missing.
    const int highest = packs_.empty() ? 0 : packs_.rbegin()->first;
    for (int number = 0; number <= highest; ++number) {
        const auto found = packs_.find(number);
        QZCommonLib::PackWriter writer(packKinds[number].tables, packKinds[number].entries, number);
        if (found != packs_.end())
            for (const auto& [name, bytes] : found->second) writer.add(name, bytes);
        writer.write(directory / packFileName(number));
    }
    for (const auto& [path, bytes] : loose_) writeFile(directory / path, bytes);
    // Whatever stands at a user file's path is the user's, even a dangling link.
    for (const auto& [path, bytes] : userFiles_)
        if (!std::filesystem::exists(std::filesystem::symlink_status(directory / path)))
            writeFile(directory / path, bytes);
}

std::string dataText(std::string_view utf8, bool crlf) {
    const std::string cp932 = platform::utf8ToCp932(utf8);
    if (!crlf) return cp932;
    std::string out;
    out.reserve(cp932.size() + cp932.size() / 16);
    for (const char c : cp932) {
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

}  // namespace resgen
