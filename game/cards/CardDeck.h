// A side's deck: one line per unit naming its unit, pilot, item, target,
// condition and action cards, and the machinery that grants, charges and
// hands over the uses of its pilot and item cards. Read from a deck file when
// the data set loads; the battle works on a copy, attached to the side's
// platoon and the session. The battle reaches a unit's line through
// IGameInformation::getDeckOf and the unit's deck index.
//
// Threads: the logic thread reads the lines and ticks the deck; the main
// thread's automatic card use asks for uses too. The deck's recursive lock
// guards the use counts, the reserved points and both use lists; every use
// operation and the whole of update hold it. update calls the cards' use steps
// with the lock held: those steps take only the session's and the battle
// screen's queue locks, which never wait for a deck lock. The card getters of
// a line take no lock: cards and juggler rows change only on the logic thread.
#pragma once

#include "commonlib/base/CriticalSection.h"

#include <array>
#include <cstdint>
#include <istream>
#include <list>
#include <optional>
#include <vector>

class AbstractCard;
class CardDeck;
class GameSession;
class ICardPropertyParams;
class ICommandUnit;
class PlatoonInfo;

// One granted use of a pilot or item card, from the grant until its charge has
// run out and the card has been invoked.
struct CardUseRecord {
    float chargeLeft = 0;  // seconds
    int32_t entryIndex = 0;
    AbstractCard* card = nullptr;
    int32_t slotValue = 0;  // 0 for the pilot card and item slot 1, 1 for item slot 2
    ICommandUnit* firstTarget = nullptr;  // stored by the card's begin step
};

// A pilot or item slot of a line: the uses granted so far and the card.
struct CardSlot {
    int32_t useCount = 0;
    AbstractCard* card = nullptr;
};

class CardDeckEntry {
public:
    // The cards in the deck file's order (not owned; null where the table had
    // none to give).
    enum Slot { kUnit, kPilot, kItem1, kItem2, kTarget, kElseAction, kCondition, kThenAction, kSlotCount };
    using Cards = std::array<AbstractCard*, kSlotCount>;

    explicit CardDeckEntry(int32_t lineIndex = 0, const Cards& cards = {});
    virtual ~CardDeckEntry() = default;
    CardDeckEntry(const CardDeckEntry&) = default;
    CardDeckEntry& operator=(const CardDeckEntry&) = default;

    int32_t getLineIndex() const { return lineIndex_; }
    // The deck that attached the line; null before.
    CardDeck* getOwner() const { return owner_; }

    // The line's cards (null where it has none). The pilot card's pilot id
    // finds the pilot record.
    virtual const ICardPropertyParams* getUnitCard();
    virtual const ICardPropertyParams* getPilotCard();
    virtual const ICardPropertyParams* getItemCard(int32_t slot);  // 0 or 1
    // Through the juggler of the owner deck's platoon: row 0 names the line
    // whose target card this line uses; its own card without one.
    virtual const ICardPropertyParams* getTargetCard();
    // The condition card (juggler row 1) tested on the unit picks the
    // then-action card (row 2) or else the else-action card (row 3).
    virtual const ICardPropertyParams* getActionCard(ICommandUnit* unit);
    // The weapon slot the unit card chooses at that distance; 0 without one.
    virtual int32_t chooseWeapon(float distance, ICommandUnit* unit);

    // How often the line's unit has been destroyed. Counting a destruction
    // also spends one use of each item card that has a use limit.
    virtual int32_t getDestroyedCount();
    virtual void countDestroyed();
    // Uses granted so far of an item card (slot 0 or 1; 0 for any other).
    virtual int32_t getItemUseCount(int32_t slot);

private:
    friend class CardDeck;

    // The line whose cards of that juggler row this line uses.
    const CardDeckEntry& juggled(int32_t row) const;
    CardSlot* itemSlot(int32_t slot);
    // Holds the owner deck's lock, which guards the use counts; a line of no
    // deck shares them with no one.
    std::optional<QZCommonLib::CriticalSection::Guard> holdOwner() const;

    int32_t lineIndex_;
    CardDeck* owner_ = nullptr;
    AbstractCard* unitCard_;
    CardSlot pilot_;
    CardSlot items_[2];
    AbstractCard* targetCard_;
    AbstractCard* thenAction_;
    AbstractCard* elseAction_;
    AbstractCard* conditionCard_;
    int32_t destroyedCount_ = 0;
};

class CardDeck {
public:
    // The error of a deck file with fewer than four valid lines (cp932).
    static const char* shortDeckMessage();

    CardDeck() = default;
    explicit CardDeck(std::vector<CardDeckEntry> entries);
    // Reads a deck file: the first four valid lines become lines 0 to 3, their
    // ids looked up in the card table. Throws std::invalid_argument with
    // shortDeckMessage when the file has fewer, and the card table's errors.
    explicit CardDeck(std::istream& in);
    // The lines with their cards and use counts, unattached: no owner,
    // platoon or session, nothing reserved or queued.
    CardDeck(const CardDeck& other);
    CardDeck& operator=(const CardDeck&) = delete;
    virtual ~CardDeck() = default;

    // ------------------------------------------------------------ set-up

    // Binds the deck to the side's platoon (its points pay for uses, its
    // juggler deals the lines' cards) and the session; nothing is reserved
    // afterwards. Neither is owned.
    void attach(GameSession* session, PlatoonInfo* platoon);
    GameSession* getSession() const { return session_; }
    PlatoonInfo* getPlatoon() const { return platoon_; }

    // The line at a deck index; null outside the deck.
    virtual CardDeckEntry* getEntry(int32_t index);
    int32_t getEntryCount() const { return static_cast<int32_t>(entries_.size()); }

    // ------------------------------------------------------------ card use

    // A permanent card (effect time -1) may always be used; any other when its
    // MP cost is within the platoon's points less the reserved points (0
    // without a platoon) and the slot's uses, compared unsigned, are below the
    // card's use count (so -1 is unlimited and 0 allows none).
    bool canUse(const CardSlot& slot);
    // Grants a use: counts it, reserves the card's MP cost and queues the use.
    void reserve(ICommandUnit* unit, int32_t entryIndex, CardSlot& slot, int32_t slotValue);
    // Queues the use with the card's charge time; for a unit, scaled by its
    // card effects' item boost S to (S + 100) % of it.
    void enqueue(ICommandUnit* unit, CardUseRecord record);
    // Grants a use of the line's pilot card, or of its item card item (0 or 1)
    // for the unit, when canUse allows it; false when refused or outside the
    // deck.
    bool usePilotCard(int32_t entryIndex);
    bool useItemCard(ICommandUnit* unit, int32_t entryIndex, int32_t item);
    // Uses at once the line's permanent pilot and item cards that may be used
    // (set-up and revival); nothing for a line of another deck.
    virtual void usePassiveCards(CardDeckEntry* entry);
    // The battle screen has shown the card's use: the platoon pays its MP cost,
    // which leaves the reserved points. Nothing without a platoon.
    void commitMpCost(const ICardPropertyParams* card);

    // Once per logic tick: the queued uses begin and start charging; every
    // charging use loses dt, and one whose charge falls below 0 is invoked,
    // finished and dropped.
    void update(float dt);

private:
    friend class CardDeckEntry;

    std::vector<CardDeckEntry> entries_;
    PlatoonInfo* platoon_ = nullptr;
    GameSession* session_ = nullptr;
    int32_t reserved_ = 0;
    // Lists of stable nodes: a card's step may queue a use while update walks
    // them, and the record it is handed stays where it is.
    std::list<CardUseRecord> queued_;
    std::list<CardUseRecord> charging_;
    QZCommonLib::CriticalSection lock_;
};

// The ids of the first four valid lines of a deck file, in slot order; 0 where
// a line leaves a slot out. Throws std::invalid_argument (shortDeckMessage)
// when the file has fewer.
std::vector<std::array<int32_t, CardDeckEntry::kSlotCount>> readCardDeckIds(std::istream& in);
