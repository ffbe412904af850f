#include "commonlib/resources/CatalogProperty.h"

#include "commonlib/resources/ArcStream.h"
#include "commonlib/resources/PackFileSystem.h"

#include <io.h>

namespace QZCommonLib {

CatalogProperty::CatalogProperty() = default;

CatalogProperty::~CatalogProperty() = default;

bool CatalogProperty::accept(const std::string& name) {
    const std::string path = directory + name;
    return PackFileSystem::instance().find(path).path != nullptr || _access(path.c_str(), 4) == 0;
}

void CatalogProperty::clear() {
    nameIndex.clear();
    names.clear();
    values.clear();
}

void CatalogProperty::load(const std::string& folder, const std::string& fileName) {
    directory = folder;
    if (!directory.empty() && directory.back() != '\\') directory.push_back('\\');
    clear();
    iweakstream in(directory + fileName, std::ios::in);
    std::string line;
    // getline stops on any failure of the stream, so a bad read cannot loop.
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '#') continue;
        const size_t comma = line.find(',');
        std::string name = comma == std::string::npos ? line : line.substr(0, comma);
        std::string value = comma == std::string::npos ? line : line.substr(comma + 1);
        // No file is named "": an empty name would test the folder itself.
        if (name.empty() || nameIndex.count(name) || !accept(name)) continue;
        nameIndex.emplace(name, static_cast<int>(names.size()));
        names.push_back(std::move(name));
        values.push_back(std::move(value));
    }
}

}  // namespace QZCommonLib
