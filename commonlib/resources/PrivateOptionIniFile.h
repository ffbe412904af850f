// One section of an INI file, read once into memory, with typed reads and
// writes. Writes change only the copy in memory; nothing is written back.
#pragma once

#include "commonlib/base/CriticalSection.h"

#include <map>
#include <string>

namespace QZCommonLib {

// Every access takes the object's recursive lock, so getters that repair a
// value (read, store, read again) may run on any thread; a derived class
// holds the lock across such a sequence with lock().
class PrivateOptionIniFile {
public:
    PrivateOptionIniFile();
    virtual ~PrivateOptionIniFile();
    PrivateOptionIniFile(const PrivateOptionIniFile&) = delete;
    PrivateOptionIniFile& operator=(const PrivateOptionIniFile&) = delete;

    // Empties the store first when clear is set. Reads the section when the
    // file exists (its keys replace what is stored), else calls setDefaults.
    void open(const std::string& fileName, const std::string& sectionName, bool clear);

    // Integers read as atoi does (leading digits, clamped to int; no digits: 0);
    // booleans are false for "false", "0", "no" (any case) and empty, true
    // otherwise; a missing key reads 0, false or "".
    int getInt(const std::string& key) const;
    std::string getString(const std::string& key) const;
    bool getBool(const std::string& key) const;

    // Create or replace the key's text: decimal, "True"/"False", as given.
    void setInt(const std::string& key, int value);
    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, const std::string& value);

    bool fileExists() const { return fileExists_; }

protected:
    // Writes the derived class's defaults into the store.
    virtual void setDefaults() = 0;
    const CriticalSection& lock() const { return lock_; }

private:
    void readSection();

    CriticalSection lock_;
    std::map<std::string, std::string> store_;
    std::string fileName_;  // empty until opened
    std::string sectionName_;
    bool fileExists_ = false;
    bool dirty_ = false;
};

}  // namespace QZCommonLib
