// The units of one deck of a side: the platoon earns points over time and
// from damage (the points that command cards spend), keeps the centroid of
// its live members, grades how closely its members support each other (their
// link levels) and reports the enemies its members see into its side's
// sighted-enemy memory. Made by the battle session, one per deck; its tick,
// point changes and sightings run on the battle logic thread, and the screens
// read its points from the main thread.
#pragma once

#include <d3dx9math.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class AbstractCommandCardJuggler;
class CardEffectObjectList;
class ICommandUnit;
class IGameInformation;

class PlatoonInfo {
public:
    static constexpr float kMaxPoints = 10;

    // session: not owned, outlives the platoon. The juggler comes from the
    // session; the platoon is active unless the session freezes point gain.
    PlatoonInfo(IGameInformation* session, int32_t side, int32_t platoonNumber, int32_t memberCount);
    virtual ~PlatoonInfo();
    PlatoonInfo(const PlatoonInfo&) = delete;
    PlatoonInfo& operator=(const PlatoonInfo&) = delete;

    // Stores the unit in the slot of its deck index; answers the index, or -1
    // (and stores nothing) outside the slots.
    int32_t setMember(ICommandUnit* unit);

    // Earns the points of dt by the live-member factor, unless a card effect
    // bans point changes, then ticks the platoon's card effects; under the
    // card-effect lock.
    virtual void tick(float dt);
    // Adds amount scaled by the card effects' change rate; a positive change
    // under a ban is not added. False only for an inactive platoon.
    virtual bool addPoints(float amount);
    virtual float getPoints() { return points_.load(); }
    // Clamped to 0..10; a value that is not a number is ignored.
    virtual void setPoints(float value);
    // The platoon's own list, built with it.
    virtual CardEffectObjectList* getCardEffects() { return cardEffects_.get(); }

    // Centroid, live count and link levels of the present members, then the
    // sightings of the enemies they see. Nothing without member 0.
    void updateCentroid();

    // Replaces the platoon's own card effects (owned), which then belong to it.
    void setCardEffects(std::unique_ptr<CardEffectObjectList> list);

    // The points earned from the start of the battle to t seconds.
    static float pointIncome(float t);
    // The income factor of a platoon with that many live members.
    static float liveCountFactor(int32_t liveCount);

    int32_t getSide() const { return side_; }
    int32_t getPlatoonNumber() const { return platoonNumber_; }
    int32_t getMemberCount() const { return static_cast<int32_t>(members_.size()); }
    ICommandUnit* getMember(int32_t index) const { return members_[static_cast<size_t>(index)]; }
    const D3DXVECTOR3& getCentroid() const { return centroid_; }
    int32_t getLiveCount() const { return liveCount_; }
    // The level of the pair i < j at the last centroid update.
    int32_t getLink(int32_t i, int32_t j) const { return links_[static_cast<size_t>(i * getMemberCount() + j)]; }
    bool isActive() const { return active_; }
    AbstractCommandCardJuggler* getJuggler() const { return juggler_.get(); }
    IGameInformation* getGameInformation() const { return session_; }

private:
    void updateLinks();
    void reportSightings();

    std::vector<ICommandUnit*> members_;  // not owned
    D3DXVECTOR3 centroid_{0, 0, 0};
    std::vector<int32_t> links_;  // memberCount x memberCount, the upper triangle written
    IGameInformation* session_;
    int32_t platoonNumber_;
    std::atomic<float> points_{0};
    std::unique_ptr<AbstractCommandCardJuggler> juggler_;
    std::unique_ptr<CardEffectObjectList> cardEffects_;
    bool active_;
    float elapsed_ = 0;
    int32_t side_;
    int32_t liveCount_ = 0;
};
