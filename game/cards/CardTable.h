// The card table: every card of "Resource/Scripts/CardDB.csv" by id, loaded
// on first lookup and kept until released. Loaded on one thread before the
// battle logic starts; only read afterwards, without a lock.
#pragma once

#include <istream>
#include <map>
#include <memory>
#include <vector>

class AbstractCard;

class CardTable {
public:
    static CardTable& instance();

    // Reads a whole table (cp932 CSV) in place of the held one. On an error
    // (std::runtime_error: the format error, the column error, "Bad stream")
    // the table is left empty and not loaded, and the error is thrown on.
    void load(std::istream& in);
    bool isLoaded() const { return loaded_; }

    // The card stored under the id, else null.
    AbstractCard* find(int id) const;
    // The card of the id, else the first card of the kind of the id's range
    // (by its id), else card 1, else the first "Fire" card; null when even
    // that is missing.
    AbstractCard* findWithFallBack(int id) const;
    // Deletes every card and forgets the kind lists; a later lookup loads
    // the table again.
    void release();

private:
    CardTable() = default;
    void readTable(std::istream& in);

    std::map<int, AbstractCard*> byId_;
    // Every card read, also those a later row of the same id replaced in
    // byId_: the kind lists still point at them.
    std::vector<std::unique_ptr<AbstractCard>> cards_;
    bool loaded_ = false;
};

// Loads "Resource/Scripts/CardDB.csv" from the packs unless the table is loaded.
void loadCardDB();
// The card of the id with its fall-backs, loading the table first if need be.
AbstractCard* findCard(int id);
// Deletes every card; cards must not be used afterwards.
void releaseCardDB();
