/*
 * Gathers bytes from iweakstream into one string and moves it to the list at a line feed, at the
 * length limit or at the end of input.
 */
#include "commonlib/resources/ShaderEnvLines.h"

#include "commonlib/resources/ArcStream.h"

namespace QZCommonLib {

std::vector<std::string> readShaderEnvLines(const std::string& path) {
    constexpr size_t kLongest = 2047;
    std::vector<std::string> lines;
    iweakstream in(path, std::ios::in);
    if (!in) return lines;
    std::string line;
    // Keeps a final line feed from adding an empty line: "a\n" gives one line, "a\n\n" gives two.
    bool open = false;  // a line has begun
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        if (c == '\r') continue;
        if (c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            open = false;
            continue;
        }
        line.push_back(static_cast<char>(c));
        open = true;
        if (line.size() == kLongest) {
            lines.push_back(std::move(line));
            line.clear();
            open = false;
        }
    }
    if (open) lines.push_back(std::move(line));
    return lines;
}

}  // namespace QZCommonLib
