// The sample units' models: for every kind its body as a model script over
// a binary model, each with its "L_" twin, under "Resource\VT\"; the weapons
// and shields the kinds hold under "Resource\Weapon\" (one binary model a
// shape, one script a side colour scheme); and the four atlases.
#include "tools/resgen/Generators.h"
#include "tools/resgen/UnitModels.h"

namespace resgen {

namespace {

constexpr int kModelPack = 2;
constexpr const char* kBodyFolder = "Resource\\VT\\";
constexpr const char* kWeaponFolder = "Resource\\Weapon\\";
constexpr const char* kLowDetail = "L_";

std::string withExtension(const std::string& script, const char* extension) {
    return script.substr(0, script.rfind('.')) + extension;
}

std::string textureName(const char* kind, int32_t side) {
    return std::string(kind) + "_tex" + std::to_string(side) + ".bmp";
}

}  // namespace

void generateUnitModels(const GeneratorContext& context, ResourceOutput& output) {
    for (int32_t side = 0; side < 2; ++side) {
        output.packed(kModelPack, kBodyFolder + textureName("vt", side), bmpImage(bodyTexture(side), false));
        output.packed(kModelPack, kWeaponFolder + textureName("wp", side), bmpImage(weaponTexture(side), false));
    }
    for (const SampleUnit& unit : sampleUnits()) {
        const std::string prototype = withExtension(unit.body, ".GDT");
        const std::string crawler = unit.tracked ? crawlerDescription(unit) : "";
        const std::string description =
            unit.tracked ? dataText(readSource(context.sampleData / "Resource/VT" / crawler), true) : "";
        for (const bool low : {false, true}) {
            const std::string prefix = low ? kLowDetail : "";
            output.packed(kModelPack, kBodyFolder + prefix + prototype, writeGdt(unitBody(unit, low)));
            output.packed(kModelPack, kBodyFolder + prefix + unit.body,
                          writeGds(prefix + prototype, {{textureName("vt", unit.side), 0}}));
            if (unit.tracked) output.packed(kModelPack, kBodyFolder + prefix + crawler, description);
        }
    }
    // The heat rod's links, one level each (the whip loads them by name).
    for (const bool tip : {true, false}) {
        const std::string script = tip ? "HG41200_HR0.GDS" : "HG41200_HR1.GDS";
        const std::string prototype = withExtension(script, ".GDT");
        output.packed(kModelPack, kWeaponFolder + prototype, writeGdt(whipLinkModel(tip)));
        output.packed(kModelPack, kWeaponFolder + script, writeGds(prototype, {{textureName("wp", 0), 0}}));
    }
    // The crawler belts' links, one model a side.
    for (const bool right : {true, false}) {
        const std::string link = right ? "RITAI_R" : "RITAI_L";
        output.packed(kModelPack, kBodyFolder + link + ".GDT", writeGdt(beltLink(right)));
        output.packed(kModelPack, kBodyFolder + link + ".GDS", writeGds(link + ".GDT", {{textureName("vt", 0), 0}}));
    }
    for (const SampleWeaponModel& weapon : sampleWeaponModels()) {
        const std::string prototype = weaponPrototype(weapon.shape);
        for (const bool low : {false, true}) {
            const std::string prefix = low ? kLowDetail : "";
            output.packed(kModelPack, kWeaponFolder + prefix + prototype, writeGdt(weaponModel(weapon.shape, low)));
            output.packed(kModelPack, kWeaponFolder + prefix + weapon.script,
                          writeGds(prefix + prototype, {{textureName("wp", weapon.side), 0}}));
        }
    }
}

}  // namespace resgen
