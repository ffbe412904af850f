// The card table read from text of the test, or from the shipped file packed
// as the program reads it. Each test starts and ends with no table and no
// unit table; message boxes are recorded, not shown.
#pragma once

#include "tests/support/TempDir.h"

#include "commonlib/resources/PackFileSystem.h"
#include "game/cards/CardTable.h"
#include "game/units/UnitTable.h"
#include "tools/resgen/Generators.h"

#include <cp932.h>
#include <gtest/gtest.h>
#include <messagebox.h>

#include <initializer_list>
#include <sstream>
#include <string>

class CardTableTest : public ::testing::Test {
public:
    // The columns every card reads.
    static inline const std::string kBaseHeader =
        "PROPERTYNAMELINE,名称,工場,種別,読み,１行説明,カード説明1,カード説明2,カード説明3,カード説明4,カード説明5,"
        "カード説明6,カード説明7,カード説明8,カード説明9,カード説明10,カード説明11,レアリティー";

    // A data line under kBaseHeader: id, name, factory, kind, reading, the
    // thirteen common texts, then the kind's cells.
    static std::string line(const std::string& id, const std::string& name, const std::string& factory,
                            const std::string& kind, const std::string& cells = "") {
        return id + "," + name + "," + factory + "," + kind + ",よみ,一行,一,二,三,四,五,六,七,八,九,十,十一,Ｒ" + cells + "\n";
    }

protected:
    void SetUp() override {
        QZCommonLib::PackFileSystem::instance().unmountAll();
        platform::setMainThread();
        platform::installMessageBoxRecorder();
        releaseCardDB();
        clearVantorSpecs();
    }
    void TearDown() override {
        releaseCardDB();
        clearVantorSpecs();
        platform::uninstallMessageBoxRecorder();
        QZCommonLib::PackFileSystem::instance().unmountAll();
    }

    using Generate = void (*)(const resgen::GeneratorContext&, resgen::ResourceOutput&);

    // The shipped card, pilot and unit tables, and what the other
    // generators make, in the packs of the test's folder. The unit table
    // is loaded, as the start-up loads it before any card is looked up.
    void mountShippedTables(std::initializer_list<Generate> others = {}) {
        const resgen::GeneratorContext context{CORVANTIS_SAMPLE_DATA};
        resgen::ResourceOutput output;
        resgen::generateCardTables(context, output);
        resgen::generateUnitTable(context, output);
        for (Generate generate : others) generate(context, output);
        output.write(dir.path());
        QZCommonLib::PackFileSystem::instance().mount("Resource");
        loadVantorSpecs(kVantorSpecFile);
    }

    // The table of that text (UTF-8 here, cp932 as read).
    static void load(const std::string& utf8) {
        std::istringstream in(platform::utf8ToCp932(utf8));
        CardTable::instance().load(in);
    }

    static std::string cp932(const char* utf8) { return platform::utf8ToCp932(utf8); }

    TempDir dir;
};
