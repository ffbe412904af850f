// The effect resource store: every texture set, CSV animation table and
// bullet model the effects and bullets draw with, and the bullets' impact
// sizes. A singleton that lives until the exit sweep; the battle session
// loads it before play and releases it when it ends, on the main thread while
// no effect exists. Effects read its members from both threads without locks.
#pragma once

#include "commonlib/base/AutoTermination.h"
#include "commonlib/base/ISingleton.h"
#include "commonlib/models/Object3D.h"
#include "game/3DEffect/EffectTextureSet.h"
#include "game/3DEffect/UvAnimation.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// "Resource\effect\" and "Resource\Battle2D\".
extern const std::string effectFolder;
extern const std::string battle2dFolder;

class PowderMagazine : public QZCommonLib::ISingleton<PowderMagazine>, public QZCommonLib::IAutoTermination {
public:
    using AnimationMap = std::map<int, std::unique_ptr<std::map<int, UvAnimationFrameList>>>;

    // The store, built empty on the first call; never loads it.
    static PowderMagazine* getInstance() { return lazyInstance(); }
    // The store while one lives, else null; never builds one.
    static PowderMagazine* existing() { return liveInstance(); }

    // ---------------------------------------------------------------- loading

    // The impact sizes, then every set, table and model. Nothing that fails
    // stops it: a picture that does not decode keeps its index without a
    // texture, a missing table shows its own box and stays empty, a model
    // that does not load stays null. Afterwards one "Error" box lists the
    // pictures and models that failed and the sets shorter than the effects
    // need; false when there was any.
    bool loadAll();
    // Frees everything loadAll loaded but the impact sizes; harmless when
    // nothing is loaded. Must run while the device that made the textures lives.
    void releaseAll();

    // Appends a material with the picture of every packed entry matching
    // folder + pattern, in name order, colour key opaque black, at the size
    // level. False (set untouched) when nothing matches. A picture that does
    // not decode is appended without a texture and its name and reason are
    // added to failures when given.
    static bool loadTextureSet(const std::string& pattern, const std::string& folder, EffectTextureSet& set,
                               int sizeLevel, std::vector<std::string>* failures = nullptr);
    // Reads effectFolder + folder + table into map under variant; an existing
    // variant stays.
    static void loadGroundAnimation(std::map<int, UvAnimationFrameList>& map, const std::string& folder,
                                    const std::string& table, int variant);
    void buildBulletSizeTable();

    // ---------------------------------------------------------------- lookups

    // The table of a loaded pair; an empty table for any other.
    const UvAnimationFrameList& getGroundAnimation(int terrain, int variant) const;
    const UvAnimationFrameList& getItemAnimation(int item, int variant) const;
    // The bullet's impact size; 0 for a name not in the table.
    float getBulletSize(const std::string& bullet) const;
    // The set of a terrain kind (0..3) or item kind (0..10); an empty set
    // outside.
    const EffectTextureSet& groundSet(int terrain) const;
    const EffectTextureSet& itemSet(int item) const;

    // ---------------------------------------------------------------- the art

    EffectTextureSet fireTextures{"fire"}, beamTextures{"beam"}, smokeTextures{"smoke"};
    EffectTextureSet moveTextures{"move"}, attackTextures{"attack"}, avoidTextures{"avoid"};
    EffectTextureSet hitTextures{"hit"}, defenseTextures{"defense"};
    EffectTextureSet saberTextures{"saber"}, heatTextures{"heat"}, mcgTextures{"mcg"}, bmrfTextures{"bmrf"};
    EffectTextureSet tsubazeriTextures{"tsubazeri"}, unitexpTextures{"unitexp"}, cannonTextures{"cannon"};
    EffectTextureSet battle2dBulletTextures{"battle2d_bullet"}, minibomTextures{"minibom"};
    // By terrain kind: 0 cityarea, 1 soil, 2 snowyfield, 3 desert.
    std::vector<std::unique_ptr<EffectTextureSet>> groundTextures;
    // By item kind: 0 repair, 1 kizuna, 2 boost, 3 shingo, 4 fukutu, 5 restore,
    // 6 otori, 7 flash, 8 hawkeye, 9 snipe, 10 share.
    std::vector<std::unique_ptr<EffectTextureSet>> itemTextures;

    UvAnimationFrameList saberExplosionFrames, saberPlasmaFrames, saberHibanaFrames, saberSlashFrames;
    UvAnimationFrameList heat02Frames, heat03Frames, heat00Frames, heat04Frames;
    UvAnimationFrameList mcg02Frames, mcg00Frames, bmrf00Frames, bmrf01Frames;
    UvAnimationFrameList tsubaFlashAFrames, tsubaFlashBFrames, tsubaFlashCFrames, tsubaEnergyFrames,
        tsubaParticleFrames;
    UvAnimationFrameList muzzleFire08Frames, muzzleFire09Frames, bazGraySmokeFrames, bazWhiteSmokeFrames;
    UvAnimationFrameList unitexp00Frames, unitexp01Frames, cannon00Frames, cannon01Frames;
    UvAnimationFrameList battleMode2dExpFrames;
    // Terrain kind (item kind), then variant.
    AnimationMap groundAnimations;
    AnimationMap itemAnimations;

    std::unique_ptr<QZCommonLib::Object3D> cartridgeModel, missileModel, bazookaShellModel, grenadeModel;
    std::map<std::string, float> bulletSizes;

private:
    friend class QZCommonLib::ISingleton<PowderMagazine>;
    PowderMagazine() = default;
    // Releases once more, then frees the containers.
    ~PowderMagazine() override;

    // Deletes every material of the set with its texture.
    static void releaseTextureSet(EffectTextureSet& set);
    // Deletes every inner map with its tables and empties the outer one.
    static void releaseAnimationMap(AnimationMap& map);
};
