/*
 * Keeps one ordered table that pairs a label with the function producing that part of the sample
 * data. All entries share one signature, so a caller can walk the list and hand each the same
 * context and output. Position matters: moving an entry changes when its files reach the output.
 */
#include "tools/resgen/Generators.h"

namespace resgen {

const std::vector<Generator>& generators() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<Generator> list = {
        {"options", generateOptions},
        {"models", generateModels},
        {"window sounds", generateWindowSounds},
        {"bullet sounds", generateBulletSounds},
        {"music", generateMusic},
        {"field", generateField},
        {"effects", generateEffects},
        {"render parameters", generateShaderEnvParams},
        {"map objects", generateMapObjectModels},
        {"map textures", generateMapTextures},
        {"sky textures", generateSkyTextures},
        {"layouts", generateLayouts},
        {"menu texts", generateMenuTexts},
        {"backgrounds", generateBackgrounds},
        {"cursors", generateCursors},
        {"web page", generateWebPage},
        {"weather textures", generateWeatherTextures},
        {"water textures", generateWaterTextures},
        {"card tables", generateCardTables},
        {"effect art", generateEffectArt},
        {"unit table", generateUnitTable},
        {"unit models", generateUnitModels},
        {"hud art", generateHudArt},
        {"card pictures", generateCardPictures},
        {"benchmark data", generateBenchmarkData},
    };
    return list;
}

}  // namespace resgen
