/*
 * Reads drop-point text through readDropPoints and compares the outcome with a one-line picture of
 * both sides, so a table row can state a whole file's result. The reader's text goes in through a
 * string stream, and describe turns the returned pair of lists into text. groupsOf is checked
 * separately on such lists.
 */
#include <game/battle/DropPointFile.h>

#include <cp932.h>
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace {

// Each side as "id(x,z,heading,group)" records, side 0 first.
std::string describe(const std::array<std::vector<DropPoint>, 2>& sides) {
    std::ostringstream out;
    for (int side = 0; side < 2; ++side) {
        out << side << ":";
        for (const DropPoint& p : sides[side]) {
            out << " " << p.id << "(" << p.x << "," << p.z << "," << p.headingDegrees << "," << p.group << ")";
            // The records read here carry no y and no flag, so a "!" in the output means the
            // reader set one of them, and the comparison fails.
            if (p.y != 0 || p.flag) out << "!";
        }
        out << (side == 0 ? " " : "");
    }
    return out.str();
}

}  // namespace

// FEDERAL selects index 1 and VESK index 0, and the choice holds until the next side word.
// Headings are cut toward zero: "45.9" gives 45.
TEST(DropPointFile, ReadsTheRecordsOfEachSide) {
    const struct {
        const char* what;
        const char* file;
        const char* sides;
        std::string error = {};
    } cases[] = {
        {"both sides after their words, comments and a GROUPS line",
         "# points\nGROUPS,2\nFEDERAL\n0,-90,300,0,1\n1,-30.5,300,0,1 # second\nVESK,anything\n0,-90,-300,180,2\n",
         "0: 0(-90,-300,180,2) 1: 0(-90,300,0,1) 1(-30.5,300,0,1)"},
        {"a record before any side word is ignored", "5,1,1,0,1\ngroups,1\nVESK\n0,1,2,3,4\n", "0: 0(1,2,3,4) 1:"},
        {"the side words switch back and forth", "VESK\n0,1,1,0,2\nFEDERAL\n1,2,2,0,1\nVESK\n2,3,3,0,2\n",
         "0: 0(1,1,0,2) 2(3,3,0,2) 1: 1(2,2,0,1)"},
        {"other words, num and the editor's words skip their lines",
         "FEDERAL\nnum,0,0,0,0,1\nMANUAL,1,1,1,1,1\nBASE_FIX,3\nfoo,7\n0,0,0,0,1\n", "0: 1: 0(0,0,0,1)"},
        {"quotes are spaces, CR LF line ends, extra fields and reals",
         "FEDERAL\r\n\"0\",\"10.5\",\"-20\",\"45.9\",\"3\",\"x\"\r\n1,1e1,-2,-45,3\r\n",
         "0: 1: 0(10.5,-20,45,3) 1(10,-2,-45,3)"},
        {"a record without its comma", "FEDERAL\n0,10 20,0,1\n", "0: 1:", platform::utf8ToCp932("カンマが無い")},
        {"a record with a word for a number", "VESK\n0,10,z,0,1\n", "0: 1:",
         platform::utf8ToCp932("数詞を期待したが裏切られた")},
        {"GROUPS without its comma", "GROUPS 2\n", "0: 1:", platform::utf8ToCp932("カンマが無い")},
        {"GROUPS without its count", "GROUPS,two\n", "0: 1:", platform::utf8ToCp932("数詞を期待したが裏切られた")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::istringstream in(c.file);
        // When readDropPoints throws, the assignment below never happens and this text stays, so
        // the failing rows expect "0: 1:" even where a side word was read first.
        std::string sides = "0: 1:", error;
        try {
            sides = describe(readDropPoints(in));
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        EXPECT_EQ(sides, c.sides);
        EXPECT_EQ(error, c.error);
    }
}

TEST(DropPointFile, GroupsAreTheDistinctGroupsAscending) {
    // Group 3 stands twice and before 1, so the result shows both the merging and the sorting.
    std::istringstream in("FEDERAL\n0,0,0,0,3\n1,0,0,0,1\n2,0,0,0,3\n");
    const auto sides = readDropPoints(in);
    EXPECT_EQ(groupsOf(sides[1]), (std::vector<int32_t>{1, 3}));
    EXPECT_TRUE(groupsOf(sides[0]).empty());
}
