// key=value parameter files (map settings, light parameters). Lines holding a
// '/' anywhere are comments; the first value of a key stays.
#pragma once

#include <map>
#include <string>

namespace QZCommonLib {

class TextParamReader {
public:
    // Reads the file through iweakstream; a missing file gives no keys. A
    // last line without a line feed is not used.
    explicit TextParamReader(const std::string& path);

    // False when the key is missing or its value does not convert
    // (sscanf "%d", "%f", "%f,%f,%f").
    bool getInt(const std::string& key, int& value) const;
    bool getFloat(const std::string& key, float& value) const;
    bool getFloat3(const std::string& key, float values[3]) const;
    bool getLineString(const std::string& key, std::string& value) const;

private:
    const std::string* find(const std::string& key) const;

    std::map<std::string, std::string> values_;
};

}  // namespace QZCommonLib
