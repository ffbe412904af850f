// The card table read from text of the test, or from the shipped file packed
// as the program reads it. Each test starts and ends with no table.
#pragma once

#include "tests/support/TempDir.h"

#include "commonlib/resources/PackFileSystem.h"
#include "game/cards/CardTable.h"
#include "tools/resgen/Generators.h"

#include <cp932.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

class CardTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        QZCommonLib::PackFileSystem::instance().unmountAll();
        releaseCardDB();
    }
    void TearDown() override {
        releaseCardDB();
        QZCommonLib::PackFileSystem::instance().unmountAll();
    }

    // The shipped card and pilot tables in the packs of the test's folder.
    void mountShippedTables() {
        resgen::ResourceOutput output;
        resgen::generateCardTables({CORVANTIS_SAMPLE_DATA}, output);
        output.write(dir.path());
        QZCommonLib::PackFileSystem::instance().mount("Resource");
    }

    // The table of that text (UTF-8 here, cp932 as read).
    static void load(const std::string& utf8) {
        std::istringstream in(platform::utf8ToCp932(utf8));
        CardTable::instance().load(in);
    }

    static std::string cp932(const char* utf8) { return platform::utf8ToCp932(utf8); }

    TempDir dir;
};
