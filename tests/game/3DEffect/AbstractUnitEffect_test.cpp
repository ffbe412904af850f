// The status visuals: magnitudes clamped and sized by their absolute value,
// the evasion rings and sparks at the ends of the range (also without a
// window), the spawning kinds' timelines, fading and resizing, the counter's
// colour, the speed jets' counts, and a controller whose falling ring has
// already ended and been deleted; on the offscreen device, the defence shell
// tinting what is behind it light blue.
#include "EffectScene.h"
#include "StatusArt.h"

#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/ParticleEffect.h"
#include "game/3DEffect/ParticleParamKinds.h"
#include "game/3DEffect/RingEffect.h"
#include "game/3DEffect/SphereEffect.h"
#include "game/3DEffect/UnitEffectParticles.h"
#include "game/3DEffect/UnitEffectShapes.h"
#include "tests/support/GameDoubles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using QZCommonLib::AutonomousObjectList;

size_t enabledParticles(ParticleEffect& effect) {
    size_t n = 0;
    for (const ParticleRecord& p : effect.param().particles) n += p.enabled ? 1 : 0;
    return n;
}

class StatusVisuals : public testing::Test {
protected:
    StatusVisuals() {
        unit.radius = 12;
        seedEffectRandom(7);
    }
    // Makes a kind as the card-effect list does: the controller joins the
    // list after its parts.
    template <class Kind, class... Args>
    Kind* make(Args&&... args) {
        auto* kind = new Kind(&unit, list, std::forward<Args>(args)...);
        list.add(kind);
        return kind;
    }
    // Runs the list for seconds in steps of dt, flushing as the main thread does.
    void run(float seconds, float dt = 0.1f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) {
            list.update(dt);
            list.flush();
        }
    }

    StatusArt art;
    FakeCommandUnit unit;
    RecordingList list;
};

struct RingLook {
    float spin, alpha;
    int32_t bands;
};
RingLook lookOf(RingEffect* ring) {
    return {ring->parameter().spinSpeed, ring->parameter().alpha, ring->parameter().bands};
}

}  // namespace

TEST_F(StatusVisuals, MagnitudesBeyondAHundredLookLikeAHundredAndLoweringsLikeRaisings) {
    EXPECT_EQ(magnitudeSize(150), 100);
    EXPECT_EQ(magnitudeSize(-150), 100);
    EXPECT_EQ(magnitudeSize(-40), 40);
    EXPECT_FLOAT_EQ(magnitudePercent(0, 0.2f), 20);
    EXPECT_FLOAT_EQ(magnitudePercent(50, 0.2f), 60);
    EXPECT_FLOAT_EQ(magnitudeBlend(-100, 0.4f), 1);
    struct Pair {
        float given, same;
    };
    for (const Pair& pair : {Pair{150, 100}, Pair{-40, 40}}) {
        SCOPED_TRACE(pair.given);
        auto* a = make<UnitEffect_AvoidDown>(pair.given);
        auto* b = make<UnitEffect_AvoidDown>(pair.same);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(lookOf(a->ring(i)).spin, lookOf(b->ring(i)).spin);
            EXPECT_FLOAT_EQ(lookOf(a->ring(i)).alpha, lookOf(b->ring(i)).alpha);
        }
        auto* shellA = make<UnitEffect_DefenseUp>(pair.given, new DefenseUpColCreator);
        auto* shellB = make<UnitEffect_DefenseUp>(pair.same, new DefenseUpColCreator);
        EXPECT_FLOAT_EQ(shellA->shell(0)->alpha(), shellB->shell(0)->alpha());
        auto* cloudA = make<UnitEffect_AttackUp>(pair.given);
        auto* cloudB = make<UnitEffect_AttackUp>(pair.same);
        // The same share asked; up to 2000 draws collect it, so a few may be missed.
        EXPECT_NEAR(static_cast<double>(enabledParticles(*cloudA->particles(0))),
                    static_cast<double>(enabledParticles(*cloudB->particles(0))), 2);
        auto& pa = static_cast<DiffuseParticleParam&>(cloudA->particles(0)->param());
        auto& pb = static_cast<DiffuseParticleParam&>(cloudB->particles(0)->param());
        EXPECT_FLOAT_EQ(pa.maxSpeed, pb.maxSpeed);
        EXPECT_FLOAT_EQ(pa.minSpeed, pb.minSpeed);
    }
}

TEST_F(StatusVisuals, EvasionUpSpinsFasterBrighterAndWithMoreSparksAsItGrows) {
    struct Case {
        float magnitude, spin, alphaA, alphaBC;
        size_t shownOf250;
    };
    for (const Case& c : {Case{0, 300, 0.05f, 0.06f, 50}, Case{100, 1500, 0.25f, 0.3f, 250}}) {
        SCOPED_TRACE(c.magnitude);
        auto* avoid = make<UnitEffect_AvoidUp>(c.magnitude);
        ASSERT_EQ(avoid->ringCount(), 3u);
        EXPECT_FLOAT_EQ(lookOf(avoid->ring(0)).spin, c.spin);
        EXPECT_FLOAT_EQ(lookOf(avoid->ring(1)).spin, c.spin);
        EXPECT_FLOAT_EQ(lookOf(avoid->ring(2)).spin, -c.spin);
        EXPECT_FLOAT_EQ(lookOf(avoid->ring(0)).alpha, c.alphaA);
        EXPECT_FLOAT_EQ(lookOf(avoid->ring(1)).alpha, c.alphaBC);
        EXPECT_FLOAT_EQ(lookOf(avoid->ring(2)).alpha, c.alphaBC);
        EXPECT_EQ(lookOf(avoid->ring(0)).bands, 6);
        EXPECT_EQ(lookOf(avoid->ring(1)).bands, 1);
        EXPECT_EQ(lookOf(avoid->ring(2)).bands, 1);
        // The sparks leave from ring A's 25 outline points, made with no window.
        ASSERT_EQ(avoid->particleEffectCount(), 1u);
        ParticleEffect& sparks = *avoid->particles(0);
        ASSERT_EQ(sparks.param().particles.size(), 250u);
        EXPECT_EQ(enabledParticles(sparks), c.shownOf250);
    }
    // Parts first, the controller last, as the card-effect list adds them.
    std::vector<QZCommonLib::AutonomousObject*> added = list.takeAdded();
    ASSERT_EQ(added.size(), 10u);
    EXPECT_NE(as<RingEffect>(added[0]), nullptr);
    EXPECT_NE(as<ParticleEffect>(added[3]), nullptr);
    EXPECT_NE(as<UnitEffect_AvoidUp>(added[4]), nullptr);
}

TEST_F(StatusVisuals, DefenceDownShowsBothShellsAtOnceAndItsTenthRingNoSoonerThanFiveSeconds) {
    auto* down = make<UnitEffect_DefenseDown>(50.f);
    EXPECT_EQ(down->shellCount(), 2u);
    EXPECT_EQ(down->ringCount(), 0u);
    float tenth = -1;
    for (int step = 1; step <= 60 && tenth < 0; ++step) {
        list.update(0.1f);
        if (down->ringCount() == 10) tenth = 0.1f * static_cast<float>(step);
    }
    EXPECT_GE(tenth, 5.f - 1e-3f);
    EXPECT_LE(tenth, 5.2f);
    run(2);
    EXPECT_EQ(down->ringCount(), 10u);
    // The rings sweep the first shell.
    auto& p = static_cast<SphereUpDownRingParameter&>(down->ring(0)->parameter());
    EXPECT_FLOAT_EQ(p.halfHeight, down->shell(0)->radius());
    EXPECT_FLOAT_EQ(p.heightOffset, 12);
}

TEST_F(StatusVisuals, AttackDownDropsItsFirstRingAtTheFirstUpdateAndItsTenthFourAndAHalfSecondsLater) {
    auto* down = make<UnitEffect_AttackDown>(-30.f);
    EXPECT_EQ(down->ringCount(), 0u);
    list.update(0.1f);
    EXPECT_EQ(down->ringCount(), 1u);
    float since = 0;
    while (down->ringCount() < 10 && since < 10) {
        list.update(0.1f);
        since += 0.1f;
    }
    EXPECT_NEAR(since, 4.5f, 0.11f);
    // A resize reaches every ring spawned so far.
    down->resize(100);
    for (size_t i = 0; i < 10; ++i) EXPECT_NEAR(down->ring(i)->parameter().spinSpeed, 60, 1e-3f);
    // Nothing spawned before the first ring: a resize changes no ring.
    auto* fresh = make<UnitEffect_AttackDown>(0.f);
    fresh->resize(80);
    EXPECT_EQ(fresh->ringCount(), 0u);
    EXPECT_EQ(fresh->getMagnitude(), 80);
}

TEST_F(StatusVisuals, AfterFadeOutTheControllerIsFinishedAtOnceWhileItsPartsFadeOnTheirOwnClock) {
    auto* avoid = make<UnitEffect_AvoidUp>(100.f);
    auto* shell = make<UnitEffect_DefenseUp>(20.f, new DefenseUpColCreator);
    list.update(0.1f);
    avoid->fadeOut();
    shell->fadeOut();
    EXPECT_TRUE(avoid->isFinished());
    EXPECT_TRUE(shell->isFinished());
    EXPECT_TRUE(avoid->handle().expired());
    const std::weak_ptr<RingEffect> ring = avoid->ring(0)->handle();
    const std::weak_ptr<SphereEffect> sphere = shell->shell(0)->handle();
    // Rings at alpha 0.25 fading 0.25 per second.
    run(0.9f);
    EXPECT_FALSE(ring.expired());
    run(0.2f);
    EXPECT_TRUE(ring.expired());
    // Shells fade in 2 s whatever their opacity.
    EXPECT_FALSE(sphere.expired());
    run(1.0f);
    EXPECT_TRUE(sphere.expired());
}

TEST_F(StatusVisuals, AResizeIsRecordedAndReachesTheParts) {
    auto* avoid = make<UnitEffect_AvoidUp>(10.f);
    avoid->resize(60);
    EXPECT_EQ(avoid->getMagnitude(), 60);
    EXPECT_FLOAT_EQ(avoid->ring(0)->parameter().spinSpeed, 300 + 12 * 60);
    EXPECT_FLOAT_EQ(avoid->ring(2)->parameter().spinSpeed, -(300 + 12 * 60));
    EXPECT_EQ(enabledParticles(*avoid->particles(0)), 250u * 68 / 100);
    auto* slow = make<UnitEffect_SpeedDown>(0.f);
    slow->resize(-100);
    EXPECT_FLOAT_EQ(slow->particles(0)->param().maxLife, 0.6f);
    EXPECT_FLOAT_EQ(slow->particles(0)->param().minLife, 0.4f);
}

TEST_F(StatusVisuals, TheCounterIsTheDefenceShellInOrangeRedAtSeventy) {
    auto* defence = make<UnitEffect_DefenseUp>(70.f, new DefenseUpColCreator);
    auto* counter = make<UnitEffect_Counter>(new CounterColCreator);
    EXPECT_EQ(counter->getMagnitude(), 70);
    EXPECT_FLOAT_EQ(counter->shell(0)->alpha(), 0.0474f);
    EXPECT_FLOAT_EQ(defence->shell(0)->alpha(), 0.0474f);
    EXPECT_EQ(counter->shell(0)->currentColour() & 0xFFFFFF, 0xFF572Au);
    EXPECT_EQ(counter->shell(1)->currentColour() & 0xFFFFFF, 0xFF642Au);  // green raised by 0.05
    EXPECT_EQ(defence->shell(0)->currentColour() & 0xFFFFFF, 0x00A2FFu);
    counter->restart();
    EXPECT_TRUE(counter->shell(0)->pulsing());
    EXPECT_TRUE(counter->shell(1)->pulsing());
}

TEST_F(StatusVisuals, SpeedUpMakesExactlyTwoJetsOfAHundredAndAHundredAndFiftyParticles) {
    auto* fast = make<UnitEffect_SpeedUp>(40.f);
    ASSERT_EQ(fast->particleEffectCount(), 2u);
    EXPECT_EQ(fast->particles(0)->param().particles.size(), 100u);
    EXPECT_EQ(fast->particles(1)->param().particles.size(), 150u);
    EXPECT_TRUE(fast->particles(0)->param().additive);
    EXPECT_FALSE(fast->particles(1)->param().additive);
    std::vector<QZCommonLib::AutonomousObject*> added = list.takeAdded();
    EXPECT_EQ(added.size(), 3u);
    // Every particle kind stops its particles at fadeOut and ends when they have died.
    using Maker = std::function<AbstractUnitEffect*()>;
    const Maker kinds[] = {[&] { return make<UnitEffect_AttackUp>(50.f); },
                           [&] { return make<UnitEffect_IndomitableSpilit>(50.f); },
                           [&] { return make<UnitEffect_SpeedDown>(50.f); },
                           [&] { return make<UnitEffect_HitPerUp>(50.f); },
                           [&] { return make<UnitEffect_HitPerDown>(50.f); }, [&] { return fast; }};
    std::vector<std::weak_ptr<ParticleEffect>> effects;
    for (const Maker& kind : kinds) {
        AbstractUnitEffect* effect = kind();
        for (size_t i = 0; i < effect->particleEffectCount(); ++i) effects.push_back(effect->particles(i)->handle());
        effect->fadeOut();
    }
    run(8);
    for (const auto& effect : effects) EXPECT_TRUE(effect.expired());
    EXPECT_EQ(list.count(), 0);
}

TEST_F(StatusVisuals, AControllerSkipsAFallingRingThatHasAlreadyEndedAndBeenDeleted) {
    auto* down = make<UnitEffect_DefenseDown>(50.f);
    run(0.5f);
    ASSERT_EQ(down->ringCount(), 1u);
    down->ring(0)->setFadeRate(1000);
    run(0.2f);  // the ring ends; the flush deletes it
    ASSERT_EQ(down->ring(0), nullptr);
    EXPECT_EQ(down->ringCount(), 1u);
    // Under AddressSanitizer a touch of the deleted ring fails here.
    down->resize(90);
    down->fadeOut();
    run(3);
    EXPECT_EQ(list.count(), 0);
}

// ---------------------------------------------------------------- drawing

namespace {

class StatusDraw : public EffectScene {};

}  // namespace

TEST_F(StatusDraw, TheDefenceShellTintsWhatIsBehindItLightBlue) {
    StatusArt art;
    FakeCommandUnit unit;
    unit.radius = 10;
    lookAt({0, 10, -60}, {0, 10, 0}, {0, 1, 0});
    QZCommonLib::AutonomousObjectList list(8);
    list.add(new UnitEffect_DefenseUp(&unit, list, 100, new DefenseUpColCreator));
    list.update(0.1f);
    list.flush();
    // A grey stand-in for the unit's picture behind the shell.
    clear(0xFF808080);
    list.drawTranslucentAll();
    const D3DCOLOR c = at(pixels(), project({0, 10, 0}));
    const int red = c >> 16 & 0xFF, green = c >> 8 & 0xFF, blue = c & 0xFF;
    // Red falls most, blue least: the grey turns towards light blue.
    EXPECT_LT(red, 0x80 - 8) << std::hex << c;
    EXPECT_GT(green, red + 8) << std::hex << c;
    EXPECT_GT(blue, green + 4) << std::hex << c;
    list.clear();
}
