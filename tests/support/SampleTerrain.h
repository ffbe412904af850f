// The sample battlefield as the program reads it, for the terrain benchmarks
// and the tests that need real ground: resgen's field file read with the
// shipped attribute table's rows.
#pragma once

#include "tests/support/FakeFieldCatalogs.h"

#include "commonlib/field/FieldFile.h"
#include "tools/resgen/SampleBattlefield.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

inline QZCommonLib::FieldCatalogsFactory sampleCatalogs() {
    std::ifstream in(std::string(CORVANTIS_SAMPLE_DATA) + "/Resource/field/mapobjects/objectAttr.csv");
    if (!in) throw std::runtime_error("no objectAttr.csv in the sample data");
    return FakeFieldCatalogs::factory(QZCommonLib::readMapObjectAttributes(in), 4);
}

inline std::unique_ptr<QZCommonLib::HeightMap> loadSampleBattlefield() {
    std::istringstream in(QZCommonLib::writeFieldFile(resgen::sampleBattlefield()));
    return QZCommonLib::readFieldFile(in, sampleCatalogs());
}
