/*
 * Loads a key=value file into a map of texts once, in the constructor; the getters look a text up
 * through find() and convert it at each call. Nothing changes the map afterwards, so the pointers
 * find() returns stay valid as long as the reader lives.
 */
#include "commonlib/resources/TextParamReader.h"

#include "commonlib/resources/ArcStream.h"

#include <cstdio>

namespace QZCommonLib {

TextParamReader::TextParamReader(const std::string& path) {
    iweakstream in(path, std::ios::in);
    std::string line;
    // A line is used only when its line feed was read; any failure ends the file.
    while (std::getline(in, line) && !in.eof()) {
        if (line.find('/') != std::string::npos) continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        // Splits at the first '=', so "a=b=c" stores "b=c" under "a". Spaces are kept on both
        // sides, and emplace leaves an existing key alone.
        values_.emplace(line.substr(0, equals), line.substr(equals + 1));
    }
}

const std::string* TextParamReader::find(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool TextParamReader::getInt(const std::string& key, int& value) const {
    const std::string* text = find(key);
    // Text after the number is ignored: "12abc" gives 12.
    return text && std::sscanf(text->c_str(), "%d", &value) == 1;
}

bool TextParamReader::getFloat(const std::string& key, float& value) const {
    const std::string* text = find(key);
    return text && std::sscanf(text->c_str(), "%f", &value) == 1;
}

bool TextParamReader::getFloat3(const std::string& key, float values[3]) const {
    const std::string* text = find(key);
    // Values convert in order, so "1,2" returns false but has already overwritten the first two.
    return text && std::sscanf(text->c_str(), "%f,%f,%f", &values[0], &values[1], &values[2]) == 3;
}

bool TextParamReader::getLineString(const std::string& key, std::string& value) const {
    const std::string* text = find(key);
    if (!text) return false;
    value = *text;
    return true;
}

}  // namespace QZCommonLib
