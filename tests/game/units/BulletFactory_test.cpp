/*
 * Tests the path of a shot from the static factory table to the bullet, the units' counters, the
 * event record and the sound. The table, the effect name registry, the shot listener and the
 * mounted packs are global, so the tests share them and either expect leftovers or undo what they
 * set. Firing goes through a probe factory and probe bullet that expose what the base classes
 * stored. The sound tests generate packs, make a bank, load the factories and then measure the
 * level of a loopback output.
 */
#include "tests/support/GameDoubles.h"
#include "tests/support/LoopbackMeter.h"
#include "tests/support/TempDir.h"

#include <commonlib/base/AutoTermination.h>
#include <commonlib/framework/AutonomousObjectList.h>
#include <commonlib/resources/PackFileSystem.h>
#include <commonlib/sound/SoundEffect.h>
#include <game/app/SharedCursorsAndFactories.h>
#include <game/units/AbstractBullet.h>
#include <game/units/BulletFactories.h>
#include <game/units/FireEffectRegistry.h>
#include <game/units/MeleeTrackBullets.h>
#include <commonlib/base/LittleEndian.h>
#include <game/battle/GameSession.h>
#include <game/units/ShotEventRecorder.h>
#include <tools/resgen/Generators.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

using QZCommonLib::PackFileSystem;

namespace {

// A bullet that shows what fire stored in it.
class ProbeBullet : public AbstractBullet {
public:
    using AbstractBullet::AbstractBullet;
    void draw() override {}
    void update(QZCommonLib::AutonomousObjectList&, float) override { finished = true; }
    // These read the base class's own fields, so a value seen here was stored by the constructor
    // or by the factory's fire, not by the probe.
    IBulletFactory* firedBy() const { return factory; }
    int32_t mode() const { return sideMode; }
    float bulletPower() const { return power; }
    D3DXVECTOR3 at() const { return position; }
};

// The smallest factory that can fire: the counting, live bullet registration, recording and sound
// seen in the Firing tests all come from the base class.
class ProbeFactory : public IBulletFactory {
public:
    // The target is dropped, and neither the side mode nor the factory reaches the constructor.
    // When a test finds these on the bullet or the units, fire must have set them around this
    // call.
    AbstractBullet* createBullet(ICommandUnit* shooter, ICommandUnit*, const WeaponSpec& weapon,
                                 const D3DXVECTOR3& start, const D3DXVECTOR3& velocity) override {
        return new ProbeBullet(shooter, weapon, start, velocity);
    }
    // Loads nothing, which leaves this factory without sound ids; the last sound test uses that as
    // its silent case.
    void loadSounds() override {}
};

}  // namespace

// Position in the table is the factory's identity: the k...Factory constants and the recorded
// factory byte both refer to it, so reordering entries breaks more than this test.
TEST(BulletFactoryTable, TheStaticFactoriesInTableOrderWithTheirSpeeds) {
    const struct {
        // A reference, because std::type_info cannot be copied.
        const std::type_info& kind;
        float speed;
    } table[] = {
        {typeid(MachineGunBulletFactory2), 600}, {typeid(BeamRifleBulletFactory2), 600},
        {typeid(MissileBulletFactory2), 600},    {typeid(SaberTrackFakeBulletFactory), 600},
        {typeid(AxeTrackFakeBulletFactory), 600}, {typeid(AxeTrackFakeBulletFactory), 600},
        {typeid(CannonBulletFactory), 600},      {typeid(BazookaBulletFactory), 450},
        {typeid(GrenadeBulletFactory), 300},     {typeid(CannonBullet180mmFactory), 300},
        {typeid(HeatRodFakeBulletFactory), 600}, {typeid(DiffuseBeamBulletFactory), 600},
    };
    // A lower bound, since the shared factories raise the count and it never falls again; an exact
    // 12 would depend on the order of the tests.
    ASSERT_GE(IBulletFactory::count(), 12);
    for (int32_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        IBulletFactory* factory = IBulletFactory::at(i);
        ASSERT_NE(factory, nullptr);
        // typeid compares the exact class, so a derived factory in the slot would fail too. The
        // two axe entries have the same class and are told apart by their index alone.
        EXPECT_EQ(typeid(*factory), table[i].kind);
        EXPECT_EQ(factory->getIndex(), i);
        EXPECT_FLOAT_EQ(factory->getBulletSpeed(), table[i].speed);
        // Of the melee entries only the sabre one counts as a blade; the axe and heat rod
        // factories make track bullets but answer false.
        EXPECT_EQ(factory->isBlade(), i == kSaberTrackFactory);
        // Holds only while no sound bank has been loaded, which is why the BulletSounds fixture
        // resets the factories after itself.
        EXPECT_EQ(factory->getFireSoundId(), -1);
        EXPECT_EQ(factory->getHitSoundId(), -1);
    }
    // An index on either side of the table gives null rather than reading past it; count() itself
    // is the first one too high.
    EXPECT_EQ(IBulletFactory::at(-1), nullptr);
    EXPECT_EQ(IBulletFactory::at(IBulletFactory::count()), nullptr);
}

TEST(BulletFactoryTable, TheMeleeFactoriesMakeTheirTrackBullets) {
    const struct {
        int32_t entry;
        const std::type_info& kind;
    } table[] = {
        {kSaberTrackFactory, typeid(BladeTrackFakeBullet)},
        {kAxeTrackFactory, typeid(BladeTrackFakeBullet)},
        {kAxeTrackFactory + 1, typeid(BladeTrackFakeBullet)},
        {kHeatRodFactory, typeid(HeatRodTrackFakeBullet)},
    };
    const WeaponSpec weapon;
    for (const auto& row : table) {
        SCOPED_TRACE(row.entry);
        // Calls createBullet directly, without fire's bookkeeping, and shows that these factories
        // accept a null shooter and target. The caller owns the bullet.
        std::unique_ptr<AbstractBullet> bullet(
            IBulletFactory::at(row.entry)->createBullet(nullptr, nullptr, weapon, {0, 0, 0}, {0, 0, 600}));
        ASSERT_NE(bullet, nullptr);
        EXPECT_EQ(typeid(*bullet), row.kind);
    }
}

TEST(BulletFactoryTable, TheSharedFactoriesTakeTheNextEntriesAndClearThemWhenDeleted) {
    // Taken before creation because earlier tests may have left the count above 12. With 12 here,
    // the straight missile factory gets 12 and the clash effect factory 13.
    const int32_t before = IBulletFactory::count();
    createSharedCursorsAndFactories();
    IBulletFactory* straight = getStraightMissileBulletFactory();
    IBulletFactory* clash = getTsubazeriHitEffectFactory();
    ASSERT_NE(straight, nullptr);
    ASSERT_NE(clash, nullptr);
    EXPECT_EQ(straight->getIndex(), before);
    EXPECT_EQ(clash->getIndex(), before + 1);
    EXPECT_NE(dynamic_cast<StraightMissileBulletFactory*>(straight), nullptr);
    EXPECT_NE(dynamic_cast<TsubazeriHitEffectFactory*>(clash), nullptr);
    EXPECT_FLOAT_EQ(straight->getBulletSpeed(), 600);
    EXPECT_EQ(IBulletFactory::at(before), straight);
    releaseSharedCursorsAndFactories();
    EXPECT_EQ(getStraightMissileBulletFactory(), nullptr);
    // Deleting a factory empties its slot but does not close the gap, so code that walks up to
    // count() has to expect null entries.
    EXPECT_EQ(IBulletFactory::at(before), nullptr);
    EXPECT_EQ(IBulletFactory::at(before + 1), nullptr);
    EXPECT_EQ(IBulletFactory::count(), before + 2);  // the count is not lowered
}

TEST(FireEffectNames, EveryNameNamesItsFactoryOnce) {
    registerFireEffectNames();
    const struct {
        const char* name;
        int32_t factory;
    } names[] = {
        {"BEAM-YEL_FIRE", kBeamRifleFactory},     {"BEAM-PIN_FIRE", kBeamRifleFactory},
        {"L-BEAM-YEL_FIRE", kBeamRifleFactory},   {"L-BEAM-PIN_FIRE", kBeamRifleFactory},
        {"LL-BEAM-YEL_FIRE", kBeamRifleFactory},  {"LL-BEAM-PIN_FIRE", kBeamRifleFactory},
        {"DIF-BEAM_FIRE", kDiffuseBeamFactory},   {"MG_FIRE", kMachineGunFactory},
        {"NEEDLE_FIRE", kMachineGunFactory},      {"MIS_FIRE", kMissileFactory},
        {"CAN_FIRE", kCannonFactory},             {"BAZ_FIRE", kBazookaFactory},
        {"GRN", kGrenadeFactory},                 {"SCAN_FIRE", kCannon180mmFactory},
        {"SABER-PIN_FIRE", kSaberTrackFactory},   {"SABER-YEL_FIRE", kSaberTrackFactory},
        {"SABER-AVR_FIRE", kSaberTrackFactory},   {"SABER-KST_FIRE", kSaberTrackFactory},
        {"NAGINATA-YEL_FIRE", kSaberTrackFactory}, {"SLASH-V_NOW", kSaberTrackFactory},
        {"SLASH-BRG_NOW", kSaberTrackFactory},    {"SLASH-DNV_NOW", kSaberTrackFactory},
        {"SLASH-HLK_NOW", kSaberTrackFactory},    {"SLASH-MRT_NOW", kSaberTrackFactory},
        {"SLASH-ORV_NOW", kSaberTrackFactory},    {"SLASH-PLS_NOW", kSaberTrackFactory},
        {"SLASH-RKT_NOW", kSaberTrackFactory},    {"SLASH-TRN_NOW", kSaberTrackFactory},
        {"TWINSPEAR_FIRE", kSaberTrackFactory},   {"DAGGER-PIN_FIRE", kSaberTrackFactory},
        {"LANCE-YEL_FIRE", kSaberTrackFactory},   {"JAVELIN_FIRE", kSaberTrackFactory},
        {"PICK-PIN_FIRE", kSaberTrackFactory},    {"HEATROD-GRM_FIRE", kHeatRodFactory},
        {"HEATROD-NKT_FIRE", kHeatRodFactory},    {"HEATROD-VLD_FIRE", kHeatRodFactory},
        {"HEATROD-ZRK_FIRE", kHeatRodFactory},
    };
    const FireEffectRegistry& registry = fireEffectRegistry();
    // Equal sizes, together with each name being found below, rule out a registered name that this
    // list lacks.
    EXPECT_EQ(registry.size(), std::size(names));
    for (const auto& entry : names) {
        SCOPED_TRACE(entry.name);
        const auto found = registry.find(entry.name);
        ASSERT_NE(found, registry.end());
        EXPECT_EQ(found->second, IBulletFactory::at(entry.factory));
    }
    // Registering again changes nothing.
    registerFireEffectNames();
    // The first registration of a name wins: this attempt to move the name to the axe factory is
    // ignored, as the last check shows.
    registerFireEffectName("SLASH-V_NOW", IBulletFactory::at(kAxeTrackFactory));
    EXPECT_EQ(registry.size(), std::size(names));
    EXPECT_EQ(registry.at("SLASH-V_NOW"), IBulletFactory::at(kSaberTrackFactory));
}

TEST(FireEffectNames, BindingGivesRegisteredNamesTheirFactoryAndOthersNone) {
    registerFireEffectNames();
    EffectNameHandle* known = getEffectNameHandle("CAN_FIRE");
    EffectNameHandle* unknown = getEffectNameHandle("CANNON_FIRE");
    // A new handle has only its name; the factory stays null until bindEffectNameHandles looks the
    // name up in the registry.
    EXPECT_EQ(known->factory, nullptr);
    // CAN_FIRE accounts for the 1; the bound is a lower one because other handles may exist.
    EXPECT_GE(bindEffectNameHandles(), 1);
    EXPECT_EQ(known->factory, IBulletFactory::at(kCannonFactory));
    EXPECT_EQ(unknown->factory, nullptr);
    EXPECT_STREQ(unknown->name, "CANNON_FIRE");
    clearVantorSpecs();
}

namespace {

// The units hold the address of game, so game is declared first and destroyed after them.
class Firing : public ::testing::Test {
protected:
    void SetUp() override { weapon.power = 42; }
    // The listener pointer is global, while the recorder it points to is a local of the test body
    // and already gone here. Clearing it keeps later shots from reaching a dead object.
    void TearDown() override { setShotEventListener(nullptr); }

    // The caller owns the bullet, and a call whose result is ignored deletes it at once. The
    // result is null if fire returns null or another kind of bullet.
    std::unique_ptr<ProbeBullet> fire(ICommandUnit* shooter, ICommandUnit* target, int32_t sideMode = 1) {
        AbstractBullet* bullet = factory.fire(shooter, target, weapon, {1, 2, 3}, {0, 0, 600}, sideMode);
        return std::unique_ptr<ProbeBullet>(dynamic_cast<ProbeBullet*>(bullet));
    }

    FakeGameInformation game;
    FakeCommandUnit shooter{0, &game};
    FakeCommandUnit target{1, &game};
    WeaponSpec weapon;
    ProbeFactory factory;
};

}  // namespace

TEST_F(Firing, CountsTheShotOnTheUnitsGiven) {
    const struct {
        bool withShooter, withTarget;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.withShooter) + std::to_string(c.withTarget));
        // New units for each case, so the counters start at 0 and the expected values are not
        // running totals.
        FakeCommandUnit a(0), b(1);
        const std::unique_ptr<ProbeBullet> bullet = fire(c.withShooter ? &a : nullptr, c.withTarget ? &b : nullptr);
        ASSERT_NE(bullet, nullptr);
        EXPECT_EQ(a.shotsFired, c.withShooter ? 1 : 0);
        EXPECT_EQ(b.shotsAimedAt, c.withTarget ? 1 : 0);
        // The two counters must not be swapped: the shooter is never aimed at and the target never
        // fires.
        EXPECT_EQ(a.shotsAimedAt + b.shotsFired, 0);
    }
}

TEST_F(Firing, TheBulletCarriesItsSideModeFactoryAndWeapon) {
    for (int32_t mode = 0; mode <= 5; ++mode) {
        const std::unique_ptr<ProbeBullet> bullet = fire(&shooter, &target, mode);
        EXPECT_EQ(bullet->mode(), mode);
        EXPECT_EQ(bullet->firedBy(), &factory);
        EXPECT_FLOAT_EQ(bullet->bulletPower(), 42);
        EXPECT_EQ(bullet->at(), D3DXVECTOR3(1, 2, 3));
    }
    // The fixture's shooter is kept through the loop, so its count adds up: modes 0 to 5 make six
    // shots.
    EXPECT_EQ(shooter.shotsFired, 6);
}

TEST_F(Firing, OnlyATypeFourWeaponBecomesTheShootersLiveBullet) {
    // Registered by hand as a marker: if a shot of another weapon type replaced or cleared the
    // live bullet, the comparison with this address would fail.
    ProbeBullet earlier(&shooter, weapon, {0, 0, 0}, {0, 0, 0});
    shooter.registerLiveBullet(&earlier);
    weapon.type = 1;
    const std::unique_ptr<ProbeBullet> plain = fire(&shooter, &target);
    EXPECT_EQ(shooter.getLiveBullet(), &earlier);
    weapon.type = 4;
    const std::unique_ptr<ProbeBullet> live = fire(&shooter, &target);
    EXPECT_EQ(shooter.getLiveBullet(), live.get());
    // Without a shooter there is no one to register with.
    const std::unique_ptr<ProbeBullet> loose = fire(nullptr, &target);
    EXPECT_NE(loose, nullptr);
}

// Three shots in turn: without a listener, with the session held, and with the hold lifted. Only
// the last may leave a record.
TEST_F(Firing, RecordsTheShotWhileTheListenersSessionIsNotHeld) {
    GameSession session(nullptr);
    ShotEventRecorder recorder(session, 1024);
    weapon.index = 0x0107;
    shooter.setUnitNumber(3);
    target.setUnitNumber(9);
    fire(&shooter, &target);  // no listener yet
    EXPECT_EQ(recorder.queue().used(), 0u);
    setShotEventListener(&recorder);
    // The listener is already set, so the held session is the only thing that can keep the next
    // shot out of the queue.
    session.stopAndWait();  // no logic thread: the next tick is held
    EXPECT_FALSE(session.tick(0.01f));
    fire(&shooter, &target);
    EXPECT_EQ(recorder.queue().used(), 0u);
    session.resetRunFlags();
    fire(&shooter, &target, 2);
    const std::vector<uint8_t> bytes = recorder.queue().contents();
    // A 4-byte length and 38 bytes of payload. From offset 4 come the record type, then one byte
    // each for shooter, target, factory index and side mode, two for the weapon index, and six
    // floats from offset 14 to 37. The length does not count itself.
    ASSERT_EQ(bytes.size(), 42u);
    EXPECT_EQ(QZCommonLib::readLE32(&bytes[0]), 38u);
    EXPECT_EQ(QZCommonLib::readLE32(&bytes[4]), 6u);
    EXPECT_EQ(bytes[8], 3);
    EXPECT_EQ(bytes[9], 9);
    EXPECT_EQ(bytes[10], factory.getIndex());
    EXPECT_EQ(bytes[11], 2);
    // The two bytes differ, so a lost or swapped byte shows: 0x0107 is stored as 07, 01.
    EXPECT_EQ(QZCommonLib::readLE16(&bytes[12]), 0x0107);
    const float expected[6] = {1, 2, 3, 0, 0, 600};
    // Exact comparison is right here: start and velocity are small whole numbers, which a float
    // holds exactly, and they are only copied.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(QZCommonLib::readLEFloat(&bytes[14 + 4 * static_cast<size_t>(i)]), expected[i]) << i;
    // A shot without a target records no unit number.
    fire(&shooter, nullptr);
    // The second record starts at 42, behind the first, which reading the contents did not remove;
    // offset 9 in it is the target. 0xFF stands for no target, so no real unit may have the number
    // 255.
    EXPECT_EQ(recorder.queue().contents()[42 + 9], 0xFF);
}

TEST(ShotEventQueue, RefusesARecordThatDoesNotFitWithItsLength) {
    const uint8_t record[38] = {};
    const struct {
        size_t capacity;
        bool taken;
    } cases[] = {{42, true}, {41, false}, {0, false}, {83, false}, {84, true}};
    // A record of 38 takes 42 bytes with its length. At 83 the first append leaves 41, one too
    // few; at 84 the second fits exactly.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        ShotEventQueue queue(c.capacity);
        // The first fills half of the larger queues.
        if (c.capacity > 42) {
            ASSERT_TRUE(queue.append(record, 38));
        }
        const size_t before = queue.used();
        EXPECT_EQ(queue.append(record, 38), c.taken);
        // A refused record leaves the queue as it was, without even its length written, so the
        // records already there stay readable.
        EXPECT_EQ(queue.used(), before + (c.taken ? 42u : 0u));
    }
}

namespace {

// The generated bullet sounds in the packs, played through a bank on the
// loopback output.
class BulletSounds : public ::testing::Test {
protected:
    void SetUp() override {
        resgen::ResourceOutput output;
        resgen::generateBulletSounds({CORVANTIS_SAMPLE_DATA}, output);
        output.write(dir.path());
        // Packs mounted by earlier tests are dropped first, so the sounds come from the ones just
        // generated.
        PackFileSystem::instance().unmountAll();
        PackFileSystem::instance().mount("Resource");
        platform::openal::useLoopbackOutput(22050);
    }
    // The factories are static and their sound ids outlive the test. Without the reload here, the
    // table test that expects -1 would fail when run after this fixture.
    void TearDown() override {
        // A fresh sound map and no bank: every factory is back to -1.
        QZCommonLib::autoTerminationSweep();
        initBulletFactories();
        PackFileSystem::instance().unmountAll();
    }

    TempDir dir;
};

}  // namespace

// The packs are mounted in this fixture, so the missing bank alone is what leaves the ids at -1.
TEST_F(BulletSounds, WithoutASoundBankEveryFactoryKeepsNoSound) {
    initBulletFactories();
    for (int32_t i = 0; i < 12; ++i) {
        EXPECT_EQ(IBulletFactory::at(i)->getFireSoundId(), -1) << i;
        EXPECT_EQ(IBulletFactory::at(i)->getHitSoundId(), -1) << i;
    }
}

TEST_F(BulletSounds, EveryFactoryLoadsItsMonoSoundsAndFirePlaysThem) {
    // The bank is not passed to anything: it only has to exist before initBulletFactories runs,
    // and has to live as long as the sounds are played.
    QZCommonLib::SoundEffect bank(nullptr);
    initBulletFactories();
    for (int32_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        // The bank takes mono PCM only: an id means the file loaded as such.
        EXPECT_GE(IBulletFactory::at(i)->getFireSoundId(), 0);
        EXPECT_GE(IBulletFactory::at(i)->getHitSoundId(), 0);
    }
    // Six kinds, twelve sounds: factories of one kind share theirs.
    EXPECT_EQ(IBulletFactory::at(kBazookaFactory)->getFireSoundId(),
              IBulletFactory::at(kCannonFactory)->getFireSoundId());
    EXPECT_NE(IBulletFactory::at(kMachineGunFactory)->getFireSoundId(),
              IBulletFactory::at(kCannonFactory)->getFireSoundId());

    // Silence before the first shot shows that loading plays nothing, so the level measured next
    // belongs to the shot.
    EXPECT_LT(loopback::render(512).left, 5);
    WeaponSpec weapon;
    IBulletFactory* gun = IBulletFactory::at(kMachineGunFactory);
    // The bullet is deleted before anything is rendered; the fire sound does not depend on it and
    // is still heard.
    delete gun->fire(nullptr, nullptr, weapon, {0, 0, 0}, {0, 0, 600}, 0);
    EXPECT_GT(loopback::render(1024).left, 100);
    // One second at the 22050 Hz set in SetUp, enough for the fire sound to run out. Otherwise its
    // tail could pass for the hit sound.
    loopback::render(22050);
    EXPECT_LT(loopback::render(512).left, 5);
    gun->playHitSound({0, 0, 0});
    EXPECT_GT(loopback::render(1024).left, 100);
    loopback::render(22050);

    // A factory whose sounds are not loaded is silent.
    ProbeFactory silent;
    delete silent.fire(nullptr, nullptr, weapon, {0, 0, 0}, {0, 0, 600}, 0);
    silent.playHitSound({0, 0, 0});
    EXPECT_LT(loopback::render(1024).left, 5);
}
