#include "game/3DEffect/PowderMagazine.h"

#include "commonlib/3Denv/DxUtils.h"
#include "commonlib/resources/PackFileSystem.h"
#include "commonlib/textures/Texture.h"
#include "commonlib/textures/VariableSizeTexture.h"
#include "game/3DEffect/VernierArt.h"
#include "game/3DEffect/WaterRing.h"

#include <exception>
#include <set>
#include <stdexcept>

const std::string effectFolder = "Resource\\effect\\";
const std::string battle2dFolder = "Resource\\Battle2D\\";

namespace {

// Size level 2 is full size whatever the texture quality.
constexpr int kFullSize = 2;
constexpr int kQualityLevel = -1;  // the texture quality setting, read when loading

// A set of step 1 of the loader, with the fewest pictures the effects take
// from it.
struct SetSource {
    EffectTextureSet PowderMagazine::*set;
    const std::string* base;
    const char* folder;
    const char* pattern;
    int sizeLevel;
    size_t minimum;
};

const SetSource kSets[] = {
    {&PowderMagazine::fireTextures, &effectFolder, "fire\\", "fire*", kQualityLevel, 10},
    {&PowderMagazine::beamTextures, &effectFolder, "beam\\", "beam*.dds", kQualityLevel, 3},
    {&PowderMagazine::smokeTextures, &effectFolder, "smoke\\", "smoke*", kQualityLevel, 6},
    {&PowderMagazine::moveTextures, &effectFolder, "UnitEffect\\move\\", "move*.dds", kFullSize, 4},
    {&PowderMagazine::attackTextures, &effectFolder, "UnitEffect\\attack\\", "attack*.dds", kFullSize, 8},
    {&PowderMagazine::avoidTextures, &effectFolder, "UnitEffect\\avoid\\", "avoid*.dds", kFullSize, 3},
    {&PowderMagazine::hitTextures, &effectFolder, "UnitEffect\\hit\\", "hit*.dds", kFullSize, 2},
    {&PowderMagazine::defenseTextures, &effectFolder, "UnitEffect\\defense\\", "defense*.dds", kFullSize, 1},
    {&PowderMagazine::saberTextures, &effectFolder, "hit\\saber\\", "saber*.dds", kQualityLevel, 8},
    {&PowderMagazine::heatTextures, &effectFolder, "hit\\heat\\", "heat*.dds", kQualityLevel, 5},
    {&PowderMagazine::mcgTextures, &effectFolder, "hit\\mcg\\", "mcg*.dds", kQualityLevel, 3},
    {&PowderMagazine::bmrfTextures, &effectFolder, "hit\\bmrf\\", "bmrf*.dds", kQualityLevel, 4},
    {&PowderMagazine::tsubazeriTextures, &effectFolder, "hit\\tsubazeri\\", "CR_*.dds", kQualityLevel, 8},
    {&PowderMagazine::unitexpTextures, &effectFolder, "unitexp\\", "unitexp*.dds", kQualityLevel, 2},
    {&PowderMagazine::cannonTextures, &effectFolder, "BulletTxAnm\\cannon\\", "cannon*.dds", kQualityLevel, 3},
    {&PowderMagazine::battle2dBulletTextures, &battle2dFolder, "", "battle2d_bullet*.dds", kFullSize, 1},
    {&PowderMagazine::minibomTextures, &battle2dFolder, "Explosion\\", "minibom*.dds", kQualityLevel, 1},
};

// The sets of groundTextures and itemTextures by kind.
struct KindSource {
    const char* folder;
    const char* pattern;
    size_t minimum;
};

const KindSource kGroundSets[] = {
    {"hit\\ground\\cityarea\\", "cityarea*.dds", 4},
    {"hit\\ground\\soil\\", "soil*.dds", 5},
    {"hit\\ground\\snowyfield\\", "snowyfield*.dds", 4},
    {"hit\\ground\\desert\\", "desert*.dds", 5},
};

const KindSource kItemSets[] = {
    {"ItemFx\\repair\\", "repair*.dds", 2},   {"ItemFx\\kizuna\\", "kizuna*.dds", 3},
    {"ItemFx\\boost\\", "boost*.dds", 3},     {"ItemFx\\shingo\\", "shingo*.dds", 1},
    {"ItemFx\\fukutu\\", "fukutu*.dds", 3},   {"ItemFx\\restore\\", "restore*.dds", 2},
    {"ItemFx\\otori\\", "otori*.dds", 1},     {"ItemFx\\flash\\", "flash*.dds", 2},
    {"ItemFx\\hawkeye\\", "*.dds", 1},        {"ItemFx\\snipe\\", "*.dds", 1},
    {"ItemFx\\share\\", "share*.dds", 2},
};

struct TableSource {
    UvAnimationFrameList PowderMagazine::*frames;
    const char* name;
};

// In the order the loader reads them; battleMode2dExpFrames is read last,
// from the Battle2D folder.
const TableSource kTables[] = {
    {&PowderMagazine::saberExplosionFrames, "hit\\saber\\explosion.csv"},
    {&PowderMagazine::saberPlasmaFrames, "hit\\saber\\plasma.csv"},
    {&PowderMagazine::saberHibanaFrames, "hit\\saber\\hibana.csv"},
    {&PowderMagazine::saberSlashFrames, "hit\\saber\\slash.csv"},
    {&PowderMagazine::heat02Frames, "hit\\heat\\heat02.csv"},
    {&PowderMagazine::heat03Frames, "hit\\heat\\heat03.csv"},
    {&PowderMagazine::heat00Frames, "hit\\heat\\heat00.csv"},
    {&PowderMagazine::heat04Frames, "hit\\heat\\heat04.csv"},
    {&PowderMagazine::mcg02Frames, "hit\\mcg\\mcg02.csv"},
    {&PowderMagazine::mcg00Frames, "hit\\mcg\\mcg00.csv"},
    {&PowderMagazine::bmrf00Frames, "hit\\bmrf\\bmrf00.csv"},
    {&PowderMagazine::bmrf01Frames, "hit\\bmrf\\bmrf01.csv"},
    {&PowderMagazine::tsubaFlashAFrames, "hit\\tsubazeri\\tsubaFlashA.csv"},
    {&PowderMagazine::tsubaFlashBFrames, "hit\\tsubazeri\\tsubaFlashB.csv"},
    {&PowderMagazine::tsubaFlashCFrames, "hit\\tsubazeri\\tsubaFlashC.csv"},
    {&PowderMagazine::tsubaEnergyFrames, "hit\\tsubazeri\\tsubaEnergy.csv"},
    {&PowderMagazine::tsubaParticleFrames, "hit\\tsubazeri\\tsubaParticle.csv"},
    {&PowderMagazine::muzzleFire08Frames, "fire\\muzzle_fire08.csv"},
    {&PowderMagazine::muzzleFire09Frames, "fire\\muzzle_fire09.csv"},
    {&PowderMagazine::bazGraySmokeFrames, "smoke\\baz_graysmoke05.csv"},
    {&PowderMagazine::bazWhiteSmokeFrames, "smoke\\baz_whitesmoke05.csv"},
    {&PowderMagazine::unitexp00Frames, "unitexp\\unitexp00.csv"},
    {&PowderMagazine::unitexp01Frames, "unitexp\\unitexp01.csv"},
    {&PowderMagazine::cannon00Frames, "BulletTxAnm\\cannon\\cannon00.csv"},
    {&PowderMagazine::cannon01Frames, "BulletTxAnm\\cannon\\cannon01.csv"},
};

struct VariantTable {
    int kind;
    int variant;
    const char* name;
};

// Below effectFolder + "hit\ground\".
const VariantTable kGroundTables[] = {
    {0, 0, "cityarea\\cityarea00.csv"},     {0, 1, "cityarea\\cityarea01.csv"},
    {0, 2, "cityarea\\cityarea02.csv"},     {0, 3, "cityarea\\cityarea03.csv"},
    {1, 0, "soil\\soil00.csv"},             {1, 1, "soil\\soil01.csv"},
    {1, 2, "soil\\soil02.csv"},             {2, 0, "snowyfield\\snowyfield00.csv"},
    {2, 1, "snowyfield\\snowyfield01.csv"}, {2, 2, "snowyfield\\snowyfield02.csv"},
    {2, 3, "snowyfield\\snowyfield03.csv"}, {3, 0, "desert\\desert00.csv"},
    {3, 3, "desert\\desert03.csv"},         {3, 4, "desert\\desert04.csv"},
};

// Below effectFolder + "ItemFx\"; kinds 4 and 10 have none.
const VariantTable kItemTables[] = {
    {0, 0, "repair\\repair_lines.csv"}, {1, 0, "kizuna\\kizuna_lines.csv"}, {2, 0, "boost\\boost_lines.csv"},
    {2, 1, "boost\\boost_ring.csv"},    {3, 0, "shingo\\shingo.csv"},        {5, 0, "restore\\restore.csv"},
    {6, 0, "otori\\otori.csv"},         {7, 0, "flash\\flash.csv"},          {8, 0, "hawkeye\\hawkeye.csv"},
    {9, 0, "snipe\\snipeRight.csv"},    {9, 1, "snipe\\snipeLeft.csv"},
};

struct BulletSize {
    const char* name;
    float size;
};

// "BEAM-MG_BULET" is spelled as the unit table spells it.
const BulletSize kBulletSizes[] = {
    {"MG_BULLET", 10},          {"BAZ_BULLET", 20},        {"MIS_BULLET", 20},          {"CAN_BULLET", 25},
    {"L-CAN_BULLET", 30},       {"GRN_BULLET", 20},        {"BEAM-PIN_BULLET", 20},     {"BEAM-YEL_BULLET", 20},
    {"L-BEAM-PIN_BULLET", 25},  {"L-BEAM-YEL_BULLET", 25}, {"LL-BEAM-YEL_BULLET", 30},  {"LL-BEAM-PIN_BULLET", 30},
    {"VAL_BULLET", 10},         {"FLASH-YEL_BULLET", 15},  {"SPREAD-YEL_BULLET", 20},   {"NEEDLE_BULLET", 15},
    {"LONG-BEAM_BULLET", 25},   {"SHORT-BEAM_BULLET", 20}, {"BEAM-MG_BULET", 15},       {"SCAN_BULLET", 25},
};

struct ModelSource {
    std::unique_ptr<QZCommonLib::Object3D> PowderMagazine::*model;
    const char* file;
};

const ModelSource kModels[] = {
    {&PowderMagazine::cartridgeModel, "Resource\\bullet\\G2TAMA37.GDS"},
    {&PowderMagazine::missileModel, "Resource\\bullet\\missile01.GDS"},
    {&PowderMagazine::bazookaShellModel, "Resource\\bullet\\G2TAMA02.GDS"},
    {&PowderMagazine::grenadeModel, "Resource\\bullet\\G2TAMA03.GDS"},
};

// What a failed load threw, as text.
std::string failureText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const char* text) {
        return text;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown failure";
    }
}

// The short-set line of the report.
void checkMinimum(const EffectTextureSet& set, size_t minimum, std::vector<std::string>& problems) {
    if (set.size() < minimum)
        problems.push_back(set.name() + ": " + std::to_string(set.size()) + " of " + std::to_string(minimum) +
                           " pictures");
}

std::unique_ptr<std::map<int, UvAnimationFrameList>> loadVariants(const VariantTable* begin, const VariantTable* end,
                                                                  int kind, const std::string& folder) {
    auto variants = std::make_unique<std::map<int, UvAnimationFrameList>>();
    for (const VariantTable* table = begin; table != end; ++table)
        if (table->kind == kind) PowderMagazine::loadGroundAnimation(*variants, folder, table->name, table->variant);
    return variants;
}

// The set of a kind, or none: an empty set that every asker of a kind that
// was never loaded shares, so that its misses are still reported once an index.
const EffectTextureSet& kindSet(const std::vector<std::unique_ptr<EffectTextureSet>>& sets, int kind,
                                const EffectTextureSet& none) {
    if (kind >= 0 && static_cast<size_t>(kind) < sets.size()) return *sets[static_cast<size_t>(kind)];
    return none;
}

const UvAnimationFrameList& variantTable(const PowderMagazine::AnimationMap& map, int kind, int variant) {
    static const UvAnimationFrameList none;
    const auto inner = map.find(kind);
    if (inner == map.end() || !inner->second) return none;
    const auto table = inner->second->find(variant);
    return table != inner->second->end() ? table->second : none;
}

}  // namespace

PowderMagazine::~PowderMagazine() { releaseAll(); }

// ---------------------------------------------------------------- loading

bool PowderMagazine::loadTextureSet(const std::string& pattern, const std::string& folder, EffectTextureSet& set,
                                    int sizeLevel, std::vector<std::string>* failures) {
    set.setName(folder + pattern);
    std::set<std::string> names;
    if (QZCommonLib::PackFileSystem::instance().listWild(folder + pattern, names) == 0) return false;
    for (const std::string& name : names) {
        auto material = std::make_unique<QZCommonLib::Material>();
        try {
            // Keyed on opaque black: the art keeps exact black for what it cuts out.
            material->setTexture(std::make_unique<QZCommonLib::VariableSizeTexture>(name.c_str(), true, 0u, sizeLevel));
        } catch (...) {
            if (failures != nullptr) failures->push_back(name + ": " + failureText(std::current_exception()));
        }
        set.append(std::move(material));
    }
    return true;
}

void PowderMagazine::loadGroundAnimation(std::map<int, UvAnimationFrameList>& map, const std::string& folder,
                                         const std::string& table, int variant) {
    UvAnimationFrameList frames;
    loadUvAnimationCsv(effectFolder + folder + table, frames);
    map.emplace(variant, std::move(frames));
}

void PowderMagazine::buildBulletSizeTable() {
    bulletSizes.clear();
    for (const BulletSize& row : kBulletSizes) bulletSizes.emplace(row.name, row.size);
}

bool PowderMagazine::loadAll() {
    buildBulletSizeTable();
    const int quality = QZCommonLib::textureSizeLevel();
    std::vector<std::string> problems;
    for (const SetSource& source : kSets) {
        EffectTextureSet& set = this->*source.set;
        loadTextureSet(source.pattern, *source.base + source.folder, set,
                       source.sizeLevel == kQualityLevel ? quality : source.sizeLevel, &problems);
    }
    auto loadKinds = [&](const KindSource* begin, const KindSource* end, int sizeLevel,
                         std::vector<std::unique_ptr<EffectTextureSet>>& sets) {
        for (const KindSource* source = begin; source != end; ++source) {
            const std::string folder = effectFolder + source->folder;
            auto set = std::make_unique<EffectTextureSet>();
            loadTextureSet(source->pattern, folder, *set, sizeLevel, &problems);
            sets.push_back(std::move(set));
        }
    };
    loadKinds(std::begin(kGroundSets), std::end(kGroundSets), quality, groundTextures);
    loadKinds(std::begin(kItemSets), std::end(kItemSets), kFullSize, itemTextures);

    for (const TableSource& table : kTables) loadUvAnimationCsv(effectFolder + table.name, this->*table.frames);
    for (int terrain = 0; terrain < 4; ++terrain)
        groundAnimations[terrain] = loadVariants(std::begin(kGroundTables), std::end(kGroundTables), terrain,
                                                 "hit\\ground\\");
    for (const VariantTable& table : kItemTables)
        if (!itemAnimations.count(table.kind))
            itemAnimations[table.kind] =
                loadVariants(std::begin(kItemTables), std::end(kItemTables), table.kind, "ItemFx\\");
    loadUvAnimationCsv(battle2dFolder + "Explosion\\battlemode2dExp.csv", battleMode2dExpFrames);

    for (const ModelSource& source : kModels) {
        try {
            auto model = std::make_unique<QZCommonLib::Object3D>(source.file);
            model->applyMaterial(0);
            this->*source.model = std::move(model);
        } catch (...) {
            problems.push_back(std::string(source.file) + ": " + failureText(std::current_exception()));
        }
    }

    for (const SetSource& source : kSets) checkMinimum(this->*source.set, source.minimum, problems);
    for (size_t kind = 0; kind < std::size(kGroundSets); ++kind)
        checkMinimum(*groundTextures[kind], kGroundSets[kind].minimum, problems);
    for (size_t kind = 0; kind < std::size(kItemSets); ++kind)
        checkMinimum(*itemTextures[kind], kItemSets[kind].minimum, problems);
    if (problems.empty()) return true;
    std::string list;
    for (const std::string& problem : problems) list += (list.empty() ? "" : "\n") + problem;
    QZCommonLib::showErrorBox("PowderMagazine::loadAll", list);
    return false;
}

// ---------------------------------------------------------------- releasing

void PowderMagazine::releaseTextureSet(EffectTextureSet& set) { set.clear(); }

void PowderMagazine::releaseAnimationMap(AnimationMap& map) { map.clear(); }

void PowderMagazine::releaseAll() {
    // The water rings' shared picture goes with the rest of the effect art.
    WaterRingManager::releaseSharedArt();
    VernierArt::release();
    for (const SetSource& source : kSets) releaseTextureSet(this->*source.set);
    // Deleting a set of a kind releases it.
    groundTextures.clear();
    itemTextures.clear();
    for (const TableSource& table : kTables) (this->*table.frames).clear();
    battleMode2dExpFrames.clear();
    releaseAnimationMap(groundAnimations);
    releaseAnimationMap(itemAnimations);
    for (const ModelSource& source : kModels) (this->*source.model).reset();
}

// ---------------------------------------------------------------- lookups

const UvAnimationFrameList& PowderMagazine::getGroundAnimation(int terrain, int variant) const {
    return variantTable(groundAnimations, terrain, variant);
}

const UvAnimationFrameList& PowderMagazine::getItemAnimation(int item, int variant) const {
    return variantTable(itemAnimations, item, variant);
}

float PowderMagazine::getBulletSize(const std::string& bullet) const {
    const auto found = bulletSizes.find(bullet);
    return found != bulletSizes.end() ? found->second : 0.f;
}

const EffectTextureSet& PowderMagazine::groundSet(int terrain) const {
    static const EffectTextureSet none{"ground set of an unknown kind"};
    return kindSet(groundTextures, terrain, none);
}

const EffectTextureSet& PowderMagazine::itemSet(int item) const {
    static const EffectTextureSet none{"item set of an unknown kind"};
    return kindSet(itemTextures, item, none);
}
