// The deck file: lines of up to eight comma-separated card ids read with the
// token scanner; a line is valid when its first token is a number, and the
// first four valid lines are the deck.
#include "commonlib/resources/TextScanner.h"
#include "game/cards/CardDeck.h"
#include "game/cards/CardTable.h"

#include <cp932.h>

#include <stdexcept>

using QZCommonLib::TextScanner;

namespace {

constexpr size_t kLines = 4;

bool endsLine(int kind) { return (kind & (TextScanner::EndOfLine | TextScanner::EndOfInput)) != 0; }

}  // namespace

const char* CardDeck::shortDeckMessage() {
    static const std::string message = platform::utf8ToCp932("カードデッキの設定が足りません、4行の有効設定行が必要です。");
    return message.c_str();
}

std::vector<std::array<int32_t, CardDeckEntry::kSlotCount>> readCardDeckIds(std::istream& in) {
    TextScanner scanner(in, nullptr);
    scanner.endOfLineToken = true;
    scanner.commentChar = '#';
    scanner.negativeNumbers = true;
    // The double quote is whitespace, so a quoted id reads as the id.
    scanner.setWhitespace("\r\n\t\n\v\f \"");

    std::vector<std::array<int32_t, CardDeckEntry::kSlotCount>> lines;
    for (int kind = scanner.next(); lines.size() < kLines && !(kind & TextScanner::EndOfInput); kind = scanner.next()) {
        if (kind & TextScanner::Number) {
            std::array<int32_t, CardDeckEntry::kSlotCount> ids{};
            size_t position = 0;
            // A number right after a number replaces it; anything else but a
            // comma is passed over where it stands.
            while (!endsLine(kind) && position < ids.size()) {
                if (kind & TextScanner::Number)
                    ids[position] = scanner.intValue;
                else if ((kind & TextScanner::Character) && scanner.text == ",")
                    ++position;
                kind = scanner.next();
            }
            lines.push_back(ids);
        }
        if (kind & TextScanner::EndOfInput) break;
        if (!(kind & TextScanner::EndOfLine)) scanner.skipLine();
    }
    if (lines.size() < kLines) throw std::invalid_argument(CardDeck::shortDeckMessage());
    return lines;
}

CardDeck::CardDeck(std::istream& in) {
    for (const auto& ids : readCardDeckIds(in)) {
        CardDeckEntry::Cards cards{};
        for (size_t slot = 0; slot < ids.size(); ++slot) cards[slot] = findCard(ids[slot]);
        entries_.emplace_back(getEntryCount(), cards);
    }
}
