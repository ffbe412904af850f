/*
 * Reads the card CSV into owned cards and answers lookups by id. Rows pass from the reader through
 * one reused cell buffer to the factory registry, which makes the card and lists it under its
 * kind; the table then takes ownership and indexes it by id. findCard loads the table on first use
 * and answers an id without a card with another card, chosen by the id's range. The index and the
 * kind lists hold bare pointers to the cards, so all three are released together.
 */
#include "game/cards/CardTable.h"

#include "commonlib/base/DebugStream.h"
#include "commonlib/resources/ArcStream.h"
#include "commonlib/resources/CsvReader.h"
#include "game/cards/AbstractCard.h"
#include "game/cards/CardFactories.h"
#include "game/cards/CardFactoryRegistry.h"

#include <cp932.h>

#include <stdexcept>
#include <string>

using QZCommonLib::CSVValue;

namespace {

// The factories live here, beside the lookups, so that any program that looks
// a card up links them (a static library leaves out unreferenced objects).
const ConditionFactory conditionFactory;
const FireFactory fireFactory;
const ItemFactory itemFactory;
const VTFactory vtFactory;
const PilotFactory pilotFactory;
const TargetFactory targetFactory;

const char* const kCardTableFile = "Resource/Scripts/CardDB.csv";

bool atLineEnd(const CSVValue& cell) { return cell.kind == CSVValue::EndOfLine || cell.kind == CSVValue::EndOfInput; }

// Leaves the reader on the line's end cell, not past it; readTable steps over that cell itself.
void skipLine(QZCommonLib::CsvReader& reader) {
    while (!atLineEnd(reader.current())) reader.next();
}

// The kind whose first card stands in for a missing id of that range; null
// outside every range.
const char* kindOfRange(int id) {
    if (id >= 1 && id <= 999) return "Fire";
    if (id >= 1000 && id <= 1999) return "Target";
    if (id >= 2000 && id <= 2999) return "Condition";
    if (id >= 3000 && id <= 3999) return "VTK";
    if (id >= 4000 && id <= 4999) return "VTV";
    // The ids from 9000 on are split in the middle: 9499 still belongs to PilotK, 9500 to PilotV.
    if ((id >= 5000 && id <= 5999) || (id >= 9000 && id <= 9499)) return "PilotK";
    if ((id >= 6000 && id <= 6999) || (id >= 9500 && id <= 9999)) return "PilotV";
    if (id >= 7000 && id <= 8999) return "Item";
    return nullptr;
}

AbstractCard* firstFireCard() {
    const std::vector<AbstractCard*>* fire = CardFactoryRegistry::instance().cardsOfKind("Fire");
    // cardsOfKind gives null for an empty list, so the null check is enough for front().
    return fire != nullptr ? fire->front() : nullptr;
}

}  // namespace

CardTable& CardTable::instance() {
    static CardTable table;
    return table;
}

void CardTable::load(std::istream& in) {
    release();
    try {
        readTable(in);
    } catch (...) {
        // A partial table would serve a later lookup: none at all is loaded
        // again by it instead.
        release();
        throw;
    }
    loaded_ = true;
    QZCommonLib::basic_dbg_ostream log;
    for (const auto& [id, card] : byId_) log << "::::" << id << card->getName() << '\n';
    log.flush();
}

void CardTable::readTable(std::istream& in) {
    static const std::string idColumn = platform::utf8ToCp932("番号");
    CardFactoryRegistry& registry = CardFactoryRegistry::instance();
    QZCommonLib::CsvReader reader(in);
    CardColumnMap columns;
    std::vector<CSVValue> cells;  // the row buffer: one cell per header column
    bool header = false;

    reader.next();
    while (reader.current().kind != CSVValue::EndOfInput) {
        const CSVValue& first = reader.current();
        if (first.kind == CSVValue::EndOfLine) {  // an empty line
            reader.next();
            continue;
        }
        if (first.kind == CSVValue::Empty || first.text.starts_with('#')) {
            skipLine(reader);
        } else if (first.text == "PROPERTYNAMELINE") {
            columns.clear();
            // The marker stands in column 0, where data rows have their id, so the id column's
            // name is entered by hand and the names after it count from 1. Three names after the
            // marker get the indexes 1 to 3 and a row buffer of four cells.
            columns[idColumn] = 0;
            int index = 1;
            while (!atLineEnd(reader.next())) columns[reader.current().text] = index++;
            cells.assign(static_cast<size_t>(index), CSVValue());
            header = true;
        } else if ((first.kind == CSVValue::Digits || first.kind == CSVValue::DecimalReal) && header) {
            // Cells the line lacks keep the previous line's values.
            size_t column = 0;
            // Cells beyond the header's width are read but not stored, so the reader still arrives
            // at the line end.
            for (const CSVValue* cell = &first; !atLineEnd(*cell); cell = &reader.next(), ++column)
                if (column < cells.size()) cells[column].assign(*cell);
            const CardRow row(cells, columns);
            // Column 2 names the factory, column 3 the kind. An unknown factory name yields a
            // plain AbstractCard, which is found by id but enters no kind list.
            std::unique_ptr<AbstractCard> card = registry.createCard(row.textAt(2), row, row.textAt(3));
            if (card == nullptr) card = std::make_unique<AbstractCard>(row);
            byId_[row.intAt(0)] = card.get();
            cards_.push_back(std::move(card));
        } else {
            // Text that is none of the above, or a data line before any header.
            throw std::runtime_error("Unkown format:" + first.text + ":[" + std::to_string(reader.line) + "," +
                                     std::to_string(reader.column) + "]\n");
        }
        if (reader.current().kind == CSVValue::EndOfLine) reader.next();
    }
}

AbstractCard* CardTable::find(int id) const {
    const auto found = byId_.find(id);
    return found != byId_.end() ? found->second : nullptr;
}

AbstractCard* CardTable::findWithFallBack(int id) const {
    if (AbstractCard* card = find(id)) return card;
    int fallBackId = 1;
    if (const char* kind = kindOfRange(id)) {
        const std::vector<AbstractCard*>* cards = CardFactoryRegistry::instance().cardsOfKind(kind);
        // A kind without cards goes straight to the first Fire card; the preset of 1 serves ids
        // outside every range, such as 0 or 10000.
        if (cards == nullptr) return firstFireCard();
        // The first card is looked up again by its id, so a later row with that id wins here too.
        // If 1500 has no card and the first Target card is 1001, the result is whatever 1001 now
        // maps to.
        fallBackId = cards->front()->getId();
    }
    if (AbstractCard* card = find(fallBackId)) return card;
    return firstFireCard();
}

void CardTable::release() {
    loaded_ = false;
    // Both sets of bare pointers go before the cards they point at are destroyed.
    byId_.clear();
    CardFactoryRegistry::instance().clearKinds();
    cards_.clear();
}

void loadCardDB() {
    CardTable& table = CardTable::instance();
    if (table.isLoaded()) return;
    QZCommonLib::iarcstream in(kCardTableFile, std::ios::in);
    table.load(in);
}

AbstractCard* findCard(int id) {
    loadCardDB();
    return CardTable::instance().findWithFallBack(id);
}

void releaseCardDB() { CardTable::instance().release(); }
