// A catalogue: the names (with optional values) listed in a text file, kept
// when accept() admits them. The base of the terrain's texture and map-object
// catalogues.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace QZCommonLib {

class CatalogProperty {
public:
    CatalogProperty();
    // Admits a name when directory + name is in a mounted pack or is a
    // readable loose file.
    virtual bool accept(const std::string& name);
    virtual ~CatalogProperty();
    virtual void clear();
    // Reads directory\fileName: one "name" or "name,value" a line (the value
    // is then the text after the first comma; else the name itself); lines
    // beginning with '#', empty names and names met before are skipped. Lines
    // may be of any length. A missing file leaves the catalogue empty.
    virtual void load(const std::string& directory, const std::string& fileName);

    std::map<std::string, int> nameIndex;
    std::vector<std::string> names;
    std::vector<std::string> values;
    std::string directory;  // ends in '\' once loaded (unless given empty)
};

}  // namespace QZCommonLib
