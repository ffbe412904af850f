#include "game/cards/CardRow.h"

#include "game/cards/CardNumbers.h"

#include <cp932.h>

#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace {

// The cp932 form of a column name of the source, converted once: the kinds
// ask for the same hundred names for every row.
const std::string& cp932Name(const char* utf8) {
    static std::mutex lock;
    static std::unordered_map<std::string, std::string> names;
    std::lock_guard guard(lock);
    auto [at, added] = names.try_emplace(utf8);
    if (added) at->second = platform::utf8ToCp932(utf8);
    return at->second;
}

}  // namespace

int CardRow::intAt(size_t index) const { return tableInt(textAt(index)); }

const std::string& CardRow::textAt(size_t index) const {
    static const std::string empty;
    return index < cells_->size() ? (*cells_)[index].text : empty;
}

int CardRow::columnIndex(const char* name) const {
    const std::string& column = cp932Name(name);
    const auto found = columns_->find(column);
    if (found == columns_->end()) throw std::runtime_error("\"" + column + "\":doesn't found.\n");
    return found->second;
}

float CardRow::floatOf(const char* name) const {
    return tableFloat(textAt(static_cast<size_t>(columnIndex(name))));
}
