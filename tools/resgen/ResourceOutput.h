// What the generators produce: loose files of the program directory and the
// entries of the numbered packs, written out once every generator has run.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace resgen {

class ResourceOutput {
public:
    // A loose file, by its path below the program directory ('/' separators).
    void loose(const std::string& path, std::string bytes);
    // A loose file that belongs to the user once it is there (the settings,
    // which a user edits to keep them): written only when the directory has
    // none, so that laying the directory out again keeps the user's edits.
    void userFile(const std::string& path, std::string bytes);
    // An entry of pack `number` (see packKinds in ResourceOutput.cpp), by the
    // cp932 name the program asks for ("Resource\Scripts\x.csv").
    void packed(int number, const std::string& name, std::string bytes);

    // Replaces the packs Resource????.pak of the directory with the ones
    // collected (every number from 0 to the highest that holds entries, the
    // ones between empty), writes the loose files and the user files the
    // directory lacks, and leaves every other file alone. Throws
    // std::runtime_error when a file cannot be written.
    void write(const std::filesystem::path& directory) const;

private:
    std::map<std::string, std::string> loose_;
    std::map<std::string, std::string> userFiles_;
    std::map<int, std::map<std::string, std::string>> packs_;
};

// Text of the repository (UTF-8, '\n') as the program's data files are:
// cp932, with CRLF line ends when crlf is set.
std::string dataText(std::string_view utf8, bool crlf);

}  // namespace resgen
