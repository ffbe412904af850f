// The blade clash's timeline: what the factory makes, the 42 spawns at their
// times one per emitter and tick, the first spawns' sizes and the streaks'
// scales, the random tilt of the streaks about the fighters' line, and the
// early end when a fighter falls while the spawned effects play out.
#include "tests/game/3DEffect/HitArt.h"
#include "tests/support/GameDoubles.h"

#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/3DEffect/TsubazeriEffects.h"
#include "game/units/BulletFactories.h"
#include "game/units/TsubazeriHitEffectManager.h"
#include "game/units/UnitTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

using Manager = TsubazeriHitEffectManager;

namespace {

// The order must be the one in which a tick adds its effects, because play hands the added objects
// out along this array. kSpawnsOf and the kinds in the full clash test are matched to it by index,
// so a change here has to be made in all three.
constexpr Manager::Emitter kEmitters[] = {Manager::kSparks,  Manager::kEnergy1, Manager::kEnergy2, Manager::kFlashA1,
                                          Manager::kFlashA2, Manager::kFlashB,  Manager::kFlashC};
// 7 + 8 + 7 + 6 + 6 + 1 + 7 = 42. Apart from flash B each emitter has at least six spawns, more
// than the five ticks of the half-second test can serve.
constexpr int32_t kSpawnsOf[] = {7, 8, 7, 6, 6, 1, 7};

// typeid on the dereferenced object gives its dynamic type, and the match is exact: a class
// derived from one of these comes out as "other". The pointer must not be null, since typeid then
// throws std::bad_typeid.
std::string kindOf(QZCommonLib::AutonomousObject* object) {
    const std::type_info& kind = typeid(*object);
    return kind == typeid(TsubazeriParticleEffect) ? "sparks"
           : kind == typeid(TsubazeriEnergyEffect) ? "energy"
           : kind == typeid(TsubazeriFlashAEffect) ? "flash A"
           : kind == typeid(TsubazeriFlashBEffect) ? "flash B"
           : kind == typeid(TsubazeriFlashCEffect) ? "flash C"
                                                   : "other";
}

// The fighters stand 12 apart on the z axis with their midpoint at the origin, so anchor and tail
// read as plain offsets. Tests either call play, which drives the manager alone, or put the
// manager in the list and update that, so that the effects run too.
class BladeClash : public testing::Test {
protected:
    void SetUp() override {
        // Both energy emitters make one kind of effect and both flash A emitters another, so five
        // frame lists serve seven emitters.
        PowderMagazine& s = HitArt::store();
        s.tsubaFlashAFrames = {{0, 0.2f, -1, -1}};
        s.tsubaFlashBFrames = {{0, 0.1f, -1, -1}, {1, 0.1f, -1, -1}};
        s.tsubaFlashCFrames = {{0, 0.25f, -1, -1}};
        s.tsubaEnergyFrames = {{0, 0.15f, -1, -1}};
        s.tsubaParticleFrames = {{0, 0.3f, -1, -1}};
        weapon.power = 40;
        shooter.logicPosition() = {0, 0, -6};
        target.logicPosition() = {0, 0, 6};
        // A fixed seed keeps the random tilts the same from run to run.
        seedEffectRandom(11);
    }
    void TearDown() override {
        // The list goes first, so that the effects in it are gone before the store is emptied.
        // Left to the fixture's destructor, it would go only after TearDown.
        list.reset();
        HitArt::store().releaseAll();
    }

    struct Spawn {
        // Borrowed: it holds as long as the list keeps the effect, so play neither updates nor
        // flushes the list.
        QZCommonLib::AutonomousObject* effect;
        float elapsed;  // the manager's clock after the tick that spawned it
    };
    // Updates the manager (alone: what it spawns is not updated) in steps of
    // dt until it ends; what each emitter spawned, in order. A tick adds its
    // effects in the emitters' order, each emitter at most one.
    std::map<Manager::Emitter, std::vector<Spawn>> play(Manager& manager, float dt, int* ticks = nullptr) {
        std::map<Manager::Emitter, std::vector<Spawn>> spawns;
        int n = 0;
        // The cap keeps a manager that never ends from hanging the test. The finest step in use,
        // 0.001, needs about 2500 ticks for the whole 2.5 s.
        while (!manager.isFinished() && n < 10000) {
            ++n;
            int32_t before[Manager::kEmitterCount];
            // The kind of an effect does not tell energy 1 from energy 2, so the counts before and
            // after the tick do. If sparks and flash C each rise by one, the first added object
            // goes to sparks and the second to flash C.
            for (Manager::Emitter e : kEmitters) before[e] = manager.spawned(e);
            manager.update(*list, dt);
            const std::vector<QZCommonLib::AutonomousObject*> added = list->takeAdded();
            size_t next = 0;
            for (Manager::Emitter e : kEmitters) {
                const int32_t step = manager.spawned(e) - before[e];
                EXPECT_LE(step, 1) << "emitter " << e << " at " << manager.elapsed();
                // The size check keeps a spawn that was counted but not added from reading past
                // the end.
                if (step == 1 && next < added.size()) spawns[e].push_back({added[next++], manager.elapsed()});
            }
            // Fails when the tick added an object that no emitter counted.
            EXPECT_EQ(next, added.size());
        }
        EXPECT_TRUE(manager.isFinished());
        if (ticks != nullptr) *ticks = n;
        return spawns;
    }

    WeaponSpec weapon{};
    FakeCommandUnit shooter{0}, target{1};
    // Held by pointer so that a test can swap in an empty list and TearDown can drop it early.
    std::unique_ptr<RecordingList> list = std::make_unique<RecordingList>();
};

}  // namespace

TEST_F(BladeClash, TheFactoryMakesTheManagerAsABulletAnchoredAboveTheFighters) {
    TsubazeriHitEffectFactory factory;
    // Only the heading differs between the two rounds, so an anchor that turned with it would
    // show. A quarter turn takes the tail's 5 along z to 5 along x and keeps its height of 8.
    for (float heading : {0.f, D3DX_PI / 2}) {
        SCOPED_TRACE(heading);
        shooter.heading = heading;
        const D3DXVECTOR3 start(0, 0, -6), velocity(0, 0, 1);
        std::unique_ptr<AbstractBullet> bullet(factory.createBullet(&shooter, &target, weapon, start, velocity));
        auto* manager = dynamic_cast<Manager*>(bullet.get());
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->getPosition(), start);
        EXPECT_FLOAT_EQ(manager->getPower(), 40);
        EXPECT_EQ(manager->context().shooter, &shooter);
        EXPECT_EQ(manager->context().target, &target);
        EXPECT_EQ(manager->context().weapon, &weapon);
        // The anchor stays above the midpoint; the tail turns with the heading.
        const D3DXVECTOR3 tail = heading == 0 ? D3DXVECTOR3(0, 8, 5) : D3DXVECTOR3(5, 8, 0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(manager->context().anchor[i], D3DXVECTOR3(0, 14.5f, 0)[i], 1e-5f);
            EXPECT_NEAR(manager->context().tail[i], tail[i], 1e-5f);
        }
        EXPECT_FALSE(manager->isFinished());
        EXPECT_EQ(manager->elapsed(), 0);
    }
}

TEST_F(BladeClash, AFullClashSpawns42EffectsEachAtItsTimeOnePerEmitterAndTick) {
    const std::string kinds[] = {"sparks", "energy", "energy", "flash A", "flash A", "flash B", "flash C"};
    for (float dt : {0.001f, 0.01f, 1 / 60.f, 0.1f}) {
        SCOPED_TRACE(dt);
        Manager manager(&shooter, &target, weapon, {0, 0, -6}, {0, 0, 1});
        std::map<Manager::Emitter, std::vector<Spawn>> spawns = play(manager, dt);
        size_t total = 0;
        for (size_t i = 0; i < std::size(kEmitters); ++i) {
            const Manager::Emitter e = kEmitters[i];
            SCOPED_TRACE(kinds[i]);
            EXPECT_EQ(manager.spawned(e), kSpawnsOf[i]);
            EXPECT_TRUE(manager.emitterDone(e));
            const std::span<const float> times = Manager::spawnTimes(e);
            // Stops the test here on a wrong count, since the loop below indexes the spawns by k.
            ASSERT_EQ(spawns[e].size(), times.size());
            total += spawns[e].size();
            // Never early; late only while the emitter catches up, a tick a spawn.
            for (size_t k = 0; k < times.size(); ++k) {
                EXPECT_EQ(kindOf(spawns[e][k].effect), kinds[i]);
                EXPECT_GE(spawns[e][k].elapsed, times[k] - 1e-4f) << "spawn " << k;
                // One step of lateness comes from the tick grid, a second from a spawn waiting
                // behind the one before it. With steps of 0.1 the time 1.914 is first reached by
                // the tick at 2.0, inside the bound of 2.114. The 1e-4 absorbs the rounding of the
                // summed clock.
                EXPECT_LT(spawns[e][k].elapsed, times[k] + 2 * dt + 1e-4f) << "spawn " << k;
            }
        }
        EXPECT_EQ(total, 42u);
        // All done before the 2.5 s: the tick after energy 1's last spawn at 1.914.
        EXPECT_LT(manager.elapsed(), 1.914f + 3 * dt + 1e-4f);
    }
}

// The ticks fall at 0.5, 1.0, 1.5, 2.0 and 2.5. Energy 1 gets five of its eight spawns out and is
// cut off with three unmade, so it does not count as done. Flash B's only spawn is due by the
// first tick.
TEST_F(BladeClash, SpawnTimesThatFallIntoOneTickAreSpawnedOnePerTickUntilTheDurationEnds) {
    Manager manager(&shooter, &target, weapon, {0, 0, -6}, {0, 0, 1});
    int ticks = 0;
    std::map<Manager::Emitter, std::vector<Spawn>> spawns = play(manager, 0.5f, &ticks);
    EXPECT_EQ(ticks, 5);
    EXPECT_FLOAT_EQ(manager.elapsed(), 2.5f);
    // Five ticks give each emitter five spawns at most (flash B has one);
    // the tick that ends the timeline still spawns.
    for (Manager::Emitter e : kEmitters) {
        ASSERT_EQ(spawns[e].size(), e == Manager::kFlashB ? 1u : 5u) << "emitter " << e;
        EXPECT_FLOAT_EQ(spawns[e].back().elapsed, e == Manager::kFlashB ? 0.5f : 2.5f) << "emitter " << e;
        EXPECT_EQ(manager.emitterDone(e), e == Manager::kFlashB) << "emitter " << e;
    }
}

TEST_F(BladeClash, OnlyTheFirstFlashesGrowTo18AndStartAt3AndTheStreaksFollowTheirScales) {
    Manager manager(&shooter, &target, weapon, {0, 0, -6}, {0, 0, 1});
    std::map<Manager::Emitter, std::vector<Spawn>> spawns = play(manager, 0.001f);
    struct Flashes {
        Manager::Emitter emitter;
        // firstStart and firstEnd hold for spawn 0, start and end for the later ones. Flash A1
        // opens with 6 to 18 and goes on with 6 to 12; flash C opens from 3 instead of 4.2. Where
        // both pairs are equal, the first spawn is not special.
        float firstStart, firstEnd, start, end;
    };
    for (const Flashes& f : {Flashes{Manager::kFlashA1, 6, 18, 6, 12}, Flashes{Manager::kFlashA2, 6, 12, 6, 12},
                             Flashes{Manager::kFlashB, 8.4f, 8.4f, 8.4f, 8.4f},
                             Flashes{Manager::kFlashC, 3.0f, 7.2f, 4.2f, 7.2f}}) {
        ASSERT_FALSE(spawns[f.emitter].empty());
        for (size_t k = 0; k < spawns[f.emitter].size(); ++k) {
            SCOPED_TRACE("emitter " + std::to_string(f.emitter) + ", spawn " + std::to_string(k));
            const auto* flash = as<TsubazeriFlashEffect>(spawns[f.emitter][k].effect);
            ASSERT_NE(flash, nullptr);
            EXPECT_FLOAT_EQ(flash->param().startSize, k == 0 ? f.firstStart : f.start);
            EXPECT_FLOAT_EQ(flash->param().endSize, k == 0 ? f.firstEnd : f.end);
            EXPECT_FLOAT_EQ(flash->size(), flash->param().startSize);  // as made
        }
    }
    struct Streaks {
        Manager::Emitter emitter;
        // One scale per spawn, in order, applied to a half length of 6 and a width of 1.5 alike:
        // 0.5 gives 3 and 0.75.
        std::vector<float> scales;
    };
    for (const Streaks& s : {Streaks{Manager::kEnergy1, {1, 0.5f, 0.5f, 1, 1, 0.5f, 0.5f, 1}},
                             Streaks{Manager::kEnergy2, {1, 0.5f, 1, 0.5f, 1, 1, 1}}}) {
        ASSERT_EQ(spawns[s.emitter].size(), s.scales.size());
        for (size_t k = 0; k < s.scales.size(); ++k) {
            const auto* streak = as<TsubazeriStreakEffect>(spawns[s.emitter][k].effect);
            EXPECT_FLOAT_EQ(streak->param().halfLength, 6 * s.scales[k]) << "emitter " << s.emitter << ", " << k;
            EXPECT_FLOAT_EQ(streak->param().width, 1.5f * s.scales[k]) << "emitter " << s.emitter << ", " << k;
            EXPECT_EQ(streak->param().speed, 0);
        }
    }
    for (const Spawn& spark : spawns[Manager::kSparks]) {
        const auto* streak = as<TsubazeriStreakEffect>(spark.effect);
        EXPECT_FLOAT_EQ(streak->param().halfLength, 3);
        EXPECT_FLOAT_EQ(streak->param().width, 3);
        EXPECT_FLOAT_EQ(streak->param().speed, 50);
    }
}

TEST_F(BladeClash, AFallenOrMissingFighterEndsTheTimelineAtOnceWhileItsEffectsPlayOut) {
    struct Case {
        const char* name;
        FakeCommandUnit* falls;  // after 0.69 s; null: there is no target
    };
    for (const Case& c : {Case{"the shooter falls", &shooter}, Case{"the target falls", &target},
                          Case{"no target", nullptr}}) {
        SCOPED_TRACE(c.name);
        // The case before may have left a fighter down, so both are put back and the list starts
        // empty.
        shooter.active = target.active = true;
        list = std::make_unique<RecordingList>();
        auto* manager = new Manager(&shooter, c.falls != nullptr ? &target : nullptr, weapon, {0, 0, -6}, {0, 0, 1});
        list->add(manager);
        // Takes the manager itself off the record, so that later calls return just what it
        // spawned.
        list->takeAdded();
        if (c.falls != nullptr) {
            // 69 steps stop just short of the spawn at 0.693. The takeAdded after them clears the
            // record, so that last holds the final tick's effects alone.
            for (int tick = 0; tick < 69; ++tick) list->update(0.01f);
            EXPECT_FALSE(manager->isFinished());
            list->takeAdded();
            c.falls->active = false;
        }
        list->update(0.01f);
        // Has to be read before the flush, which removes the ended manager; the pointer is not
        // used after it.
        EXPECT_TRUE(manager->isFinished());
        // The tick that ends the timeline still spawns what is due: flash A's
        // 0.693 at 0.7; or, at once, the first flash A and flash C.
        const std::vector<QZCommonLib::AutonomousObject*> last = list->takeAdded();
        ASSERT_EQ(last.size(), c.falls != nullptr ? 1u : 2u);
        EXPECT_EQ(kindOf(last[0]), "flash A");
        list->flush();  // the manager goes; what it spawned plays on
        if (c.falls == nullptr) {
            EXPECT_EQ(list->count(), 2);
        }
        EXPECT_GT(list->count(), 0);
        for (int i = 0; i < 300 && list->count() > 0; ++i) {
            list->update(0.01f);
            EXPECT_TRUE(list->takeAdded().empty()) << "nothing new after the end";
            list->flush();
        }
        EXPECT_EQ(list->count(), 0) << "the effects end by their own clocks";
    }
}

TEST_F(BladeClash, StreaksTiltAtRandomAboutTheFightersLineAndNotAtAllWhenTheyStandTogether) {
    // Anchor - tail is (0, 6.5, -5): its share along the line between the
    // fighters stays whatever the turn.
    D3DXVECTOR3 base(0, 6.5f, -5);
    // The untilted axis: 6.5 and -5 over the length of 8.2 give about (0, 0.793, -0.610).
    D3DXVec3Normalize(&base, &base);
    struct Case {
        const char* name;
        D3DXVECTOR3 shooterAt, targetAt;
    };
    for (const Case& c : {Case{"along z", {0, 0, -6}, {0, 0, 6}}, Case{"along x", {-6, 0, 0}, {6, 0, 0}},
                          Case{"one place", {3, 0, 3}, {3, 0, 3}}}) {
        SCOPED_TRACE(c.name);
        shooter.logicPosition() = c.shooterAt;
        target.logicPosition() = c.targetAt;
        // Turning a vector about a line leaves its dot product with the line unchanged. Along z
        // the line is (0, 0, -1) and the product stays 0.610; along x it stays 0, so the axes turn
        // within the plane x = 0. Fighters in one place give a zero vector, which has no direction
        // to normalise or turn about.
        D3DXVECTOR3 line = c.shooterAt - c.targetAt;
        const bool together = D3DXVec3Length(&line) == 0;
        if (!together) D3DXVec3Normalize(&line, &line);
        Manager manager(&shooter, &target, weapon, c.shooterAt, {0, 0, 1});
        std::map<Manager::Emitter, std::vector<Spawn>> spawns = play(manager, 0.01f);
        std::vector<D3DXVECTOR3> axes;
        for (Manager::Emitter e : {Manager::kSparks, Manager::kEnergy1, Manager::kEnergy2})
            for (const Spawn& s : spawns[e]) axes.push_back(as<TsubazeriStreakEffect>(s.effect)->axis());
        // 7 sparks, 8 streaks of energy 1 and 7 of energy 2.
        ASSERT_EQ(axes.size(), 22u);
        bool anyTurned = false;
        for (const D3DXVECTOR3& axis : axes) {
            EXPECT_NEAR(D3DXVec3Length(&axis), 1, 1e-5f);
            if (together) {
                for (int i = 0; i < 3; ++i) EXPECT_NEAR(axis[i], base[i], 1e-6f);
                continue;
            }
            EXPECT_NEAR(D3DXVec3Dot(&axis, &line), D3DXVec3Dot(&base, &line), 1e-5f);
            const D3DXVECTOR3 off = axis - base;
            // One clear turn among the 22 is enough, since a random tilt may come out near zero.
            // Between unit vectors a difference of 0.1 is an angle of about 6 degrees.
            anyTurned = anyTurned || D3DXVec3Length(&off) > 0.1f;
        }
        EXPECT_EQ(anyTurned, !together);
    }
}
