/*
 * Runs event scripts through EventSceneDataManager and compares the resulting events, written as
 * text by describe, with the expected lines. The table cases go through parse, which feeds a
 * string to parseScript on a fresh manager and keeps both the events and the error. The last test
 * goes through the loaders instead, with scripts in a mounted pack, and lets several scripts
 * gather in one manager. Since the comparison is textual, a change to the format in describe
 * touches the expected strings of all these tests.
 */
#include "tests/support/TempDir.h"

#include <commonlib/resources/PackFileSystem.h>
#include <commonlib/resources/PackWriter.h>
#include <game/battle/EventSceneDataManager.h>

#include <cp932.h>
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace {

// Events as one line each: [trigger kind, time, side, first-last, ratio,
// source, sequence] then every command as time:kind.subKind.side(args up to
// the last non-zero one) and its text.
std::string describe(const std::vector<EventSceneData>& events) {
    std::ostringstream out;
    for (const EventSceneData& event : events) {
        out << "[" << event.getTriggerKind() << " " << event.getTriggerTime() << " " << event.getTriggerSide() << " "
            << event.getTriggerId1() << "-" << event.getTriggerId2() << " " << event.getTriggerRatio() << " src"
            << event.getSourceNumber() << " seq" << event.getSequenceNumber() << "]";
        for (const EventSceneCommand& command : event.getCommands()) {
            out << " " << command.time << ":" << command.kind << "." << command.subKind << "." << command.side << "(";
            // Trailing zeros are dropped, so a zero at the end can't be told from a number never
            // read: "Set,ALLY,50,0,0,0,0" prints as (50). The cases that count numbers therefore
            // use non-zero values. With all eight at zero, last ends at -1 and the brackets stay
            // empty.
            int last = 7;
            while (last >= 0 && command.args[last] == 0) --last;
            for (int i = 0; i <= last; ++i) out << (i > 0 ? "," : "") << command.args[i];
            out << ")" << command.text;
        }
        out << "\n";
    }
    return out.str();
}

// Both fields can be filled at once: an error does not undo the events that were finished before
// it.
struct Parsed {
    std::string events;
    std::string error;  // empty: none
};

// A new manager for each call keeps the sequence numbers starting at 1. Source 0 stands for a
// script that belongs to no card.
Parsed parse(const std::string& script, int32_t source = 0) {
    EventSceneDataManager manager;
    std::istringstream in(script);
    Parsed parsed;
    try {
        manager.parseScript(source, in, "test.csv");
    } catch (const std::runtime_error& e) {
        parsed.error = e.what();
    }
    // Done after the catch on purpose, so that events closed by an END ahead of the bad line are
    // still compared.
    parsed.events = describe(manager.getEvents());
    return parsed;
}

// The reader's messages are CP932 bytes, so the expected texts are converted before they are
// compared. They say that a comma is missing and that a number was expected.
const std::string kNoComma = platform::utf8ToCp932("カンマが無い");
const std::string kNoNumber = platform::utf8ToCp932("数詞を期待したが裏切られた");

struct ScriptCase {
    const char* what;
    const char* script;
    const char* events;
    std::string error = {};  // empty: none
};

}  // namespace

// An event is kept only when its END is read; until then commands and the latest trigger gather in
// it. So in "trigger,TIME,1", "trigger,TIME,2", "1,END" the second trigger wins, and the event
// still gets number 1 because the replaced trigger used none up. After END the trigger is cleared,
// and an event closed without a new one prints kind 0 and sequence 0.
TEST(EventSceneScript, ReadsEventsAndCommandsLineByLine) {
    // The side number depends on the command, not only on the word: an unknown word gives 2 for
    // Set but 1 for Backstep, and CAMERA ENEMY shows in the sub-kind (3.1.0) with side 0. In
    // "0,5,SCORE,2" the 0 is first taken as the time; as 5 is no command word, reading starts
    // again there, and the score gets time 5.
    const ScriptCase cases[] = {
        {"an empty file", "", ""},
        {"comments and EVENT lines", "# a script\nEVENT,opening\n\n   # more\nEVENT\n", ""},
        {"a timed event of two commands and END",
         "trigger,TIME,10\n0,SOUND,bench_start.wav\n10,SCORE,10\n25,END\n",
         "[1 10 0 0-0 0 src0 seq1] 0:6.0.0()Resource/Sound/bench_start.wav 10:7.0.0(10) 25:9.0.0()\n"},
        {"timed and destruction events numbered in file order, the trigger reset after END",
         "trigger,TIME,5\n1,END\ntrigger,DESTROY,ENEMY,3,6,50.5\n2,END\ntrigger,DESTROY,ALLY,1,2,100\n3,END\n4,END\n",
         "[1 5 0 0-0 0 src0 seq1] 1:9.0.0()\n[2 0 1 3-6 50.5 src0 seq2] 2:9.0.0()\n"
         "[2 0 0 1-2 100 src0 seq3] 3:9.0.0()\n[0 0 0 0-0 0 src0 seq0] 4:9.0.0()\n"},
        {"a trigger without END is replaced; commands before the first trigger join the first event",
         "0,GAME,WIN\ntrigger,TIME,1\ntrigger,TIME,2\n1,END\n",
         "[1 2 0 0-0 0 src0 seq1] 0:8.0.0() 1:9.0.0()\n"},
        {"any other trigger word gives no trigger", "trigger,SOON,3\n1,END\n", "[0 0 0 0-0 0 src0 seq0] 1:9.0.0()\n"},
        {"commands after the last END are dropped", "1,END\n2,SCORE,5\n", "[0 0 0 0-0 0 src0 seq0] 1:9.0.0()\n"},
        {"ANIM Fade with a name and no numbers", "0,ANIM,Fade,fade_out.dds\n1,END\n",
         "[0 0 0 0-0 0 src0 seq0] 0:1.2.0()UnitEffect/fade_out.dds 1:9.0.0()\n"},
        {"ANIM numbers are optional and end at anything else",
         "0,ANIM,a.dds,2.5,7\n0,ANIM_T,Fade,b.dds,1,2,x,4\n0,ANIM_T,c.dds 9\n1,END\n",
         "[0 0 0 0-0 0 src0 seq0] 0:1.0.0(2.5)UnitEffect/a.dds 0:2.2.0(1,2)UnitEffect/b.dds 0:2.0.0()UnitEffect/c.dds "
         "1:9.0.0()\n"},
        {"Disp OFF and ON skip the token after the actor unchecked",
         "0,UNIT,Disp,ALLY,3,OFF\n0,UNIT,Disp,ENEMY,3;ON\n0,UNIT,Disp,ALLY,4\n1,END\n",
         "[0 0 0 0-0 0 src0 seq0] 0:4.15.0(3,5) 0:4.15.1(3,4) 0:4.15.0(4,4) 1:9.0.0()\n"},
        {"GAME LOSE, WIN and any other word", "0,GAME,LOSE\n0,GAME,WIN\n0,GAME,DRAW\n1,END\n",
         "[0 0 0 0-0 0 src0 seq0] 0:8.1.0() 0:8.0.0() 0:8.0.0() 1:9.0.0()\n"},
        {"Set with ALLY and ENEMY takes five numbers, with any other word four",
         "0,UNIT,Set,ALLY,50,1,2,3,90\n0,UNIT,Set,ENEMY,51,1,2,3,-90\n0,UNIT,Set,DUMMY,900,1,2,3\n1,END\n",
         "[0 0 0 0-0 0 src0 seq0] 0:4.0.0(50,1,2,3,90) 0:4.0.1(51,1,2,3,-90) 0:4.0.2(900,1,2,3) 1:9.0.0()\n"},
        {"Set ALLY with four numbers misses its comma at the line end", "trigger,TIME,1\n1,END\n0,UNIT,Set,ALLY,50,1,2,3\n",
         "[1 1 0 0-0 0 src0 seq1] 1:9.0.0()\n", kNoComma},
        {"the UNIT verbs and their sides", "0,UNIT,Move,ALLY,1,2,3,4,5\n0,UNIT,Back,ENEMY,1,2,3,4,5\n"
         "0,UNIT,Backstep,X,1,2,3,4\n0,UNIT,Jump,ALLY,1,2\n0,UNIT,Hover,ALLY,1,2,3,4\n0,UNIT,Hover2,ALLY,1,2,3,4,5\n"
         "0,UNIT,Destroy,ALLY,1\n0,UNIT,Delete,ENEMY,2\n0,UNIT,Action,ALLY,1,2,3,4\n0,UNIT,Watch,ALLY,1,2\n"
         "0,UNIT,Rotate,ALLY,1,2,3\n0,UNIT,Attack,ENEMY,1,2,3,4,5,6\n0,UNIT,Weapon,ALLY,1,2\n"
         "0,UNIT,Grenade,ALLY,7,bomb.x,1,2,3,4,5\n0,UNIT,Fly,ALLY,1\n1,END\n",
         "[0 0 0 0-0 0 src0 seq0] 0:4.1.0(1,2,3,4,5) 0:4.2.1(1,2,3,4,5) 0:4.3.1(1,2,3,4) 0:4.4.0(1,2) "
         "0:4.5.0(1,2,3,4) 0:4.6.0(1,2,3,4,5) 0:4.7.0(1) 0:4.8.1(2) 0:4.9.0(1,2,3,4) 0:4.10.0(1,2) 0:4.11.0(1,2,3) "
         "0:4.12.1(1,2,3,4,5,6) 0:4.13.0(1,2) 0:4.14.0(7,1,2,3,4,5)Resource/Bullet/bomb.x 1:9.0.0()\n"},
        {"Move with four numbers misses its comma", "0,UNIT,Move,ALLY,1,2,3,4\n1,END\n", "", kNoComma},
        {"Move with a word for a number", "0,UNIT,Move,ALLY,1,2,far,4,5\n1,END\n", "", kNoNumber},
        {"the CAMERA forms", "0,CAMERA,ALLY,1,2,3,4,5,6\n0,CAMERA,ENEMY,1,2,3,4,5,6\n0,CAMERA,LOC,1,2,3,4,5,6\n"
         "0,CAMERA,LOC2,1,2,3,4\n0,CAMERA,SHAKE,1,2,3\n0,CAMERA,WEAPON,ENEMY,1,2,3,4,5\n0,CAMERA,WATCH,X,1,2,3\n"
         "0,CAMERA,ROTATE,1,2,3\n0,CAMERA,ORBIT,1,2,3,4,5,6\n1,END\n",
         "[0 0 0 0-0 0 src0 seq0] 0:3.0.0(1,2,3,4,5,6) 0:3.1.0(1,2,3,4,5,6) 0:3.2.0(1,2,3,4,5,6) 0:3.3.0(1,2,3,4) "
         "0:3.4.0(1,2,3) 0:3.5.1(1,2,3,4,5) 0:3.6.0(1,2,3) 0:3.7.0(1,2,3) 0:3.0.0(1,2,3,4,5,6) 1:9.0.0()\n"},
        {"CAMERA ALLY without its comma", "0,CAMERA,ALLY 1,2,3,4,5,6\n1,END\n", "", kNoComma},
        {"the EFFECT forms", "0,EFFECT,Create,LOC,1,2,3,4\n0,EFFECT,Create,ALLY,1,2\n0,EFFECT,Create,ENEMY,1,2\n"
         "0,EFFECT,Status_On,ALLY,3\n0,EFFECT,Status_Off,ENEMY,3\n0,EFFECT,Make,ALLY,1,2\n1,END\n",
         "[0 0 0 0-0 0 src0 seq0] 0:5.0.3(1,2,3,4) 0:5.0.0(1,2) 0:5.0.1(1,2) 0:5.1.0(3) 0:5.2.1(3) 0:5.0.0(1,2) "
         "1:9.0.0()\n"},
        {"text after the fields and a trailing comment are ignored",
         "0,SCORE,10,extra,fields\n0,SOUND,a.wav # the start\n1,END # done\n",
         "[0 0 0 0-0 0 src0 seq0] 0:7.0.0(10) 0:6.0.0()Resource/Sound/a.wav 1:9.0.0()\n"},
        {"a line without a command word goes on from that word",
         "0,trigger,TIME,4\n0,5,SCORE,2\n0,NOTHING,SCORE,3\n1,END\n",
         "[1 4 0 0-0 0 src0 seq1] 5:7.0.0(2) 1:9.0.0()\n"},
        {"negative and real numbers, SCORE cut toward zero", "-1.5,UNIT,Set,ENEMY,51,-10,0.5,1e2,-45\n0,SCORE,7.9\n2,END\n",
         "[0 0 0 0-0 0 src0 seq0] -1.5:4.0.1(51,-10,0.5,100,-45) 0:7.0.0(7) 2:9.0.0()\n"},
        {"keywords are case-sensitive", "0,sound,a.wav\n0,Score,1\n1,End\n2,END\n", "[0 0 0 0-0 0 src0 seq0] 2:9.0.0()\n"},
        {"a name split across a line end is refused with its line", "1,END\n0,SOUND,bench_start.\nwav\n1,END\n",
         "[0 0 0 0-0 0 src0 seq0] 1:9.0.0()\n", "test.csv line 2: a file name is a word, a '.' and a word on one line"},
        {"a name cut at the line end is refused", "0,UNIT,Grenade,ALLY,7,\n1,END\n", "",
         "test.csv line 1: a file name is a word, a '.' and a word on one line"},
        {"a name part that is a number is refused", "0,ANIM,1up.dds\n1,END\n", "",
         "test.csv line 1: a file name is a word, a '.' and a word on one line"},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Parsed parsed = parse(c.script);
        EXPECT_EQ(parsed.events, c.events);
        EXPECT_EQ(parsed.error, c.error);
    }
}

// Every event of a card's cut-in script carries the card's number and no
// sequence number, so a card's timed event never stands for the benchmark
// event of the same number; the benchmark script numbers its own.
TEST(EventSceneScript, CardScriptsCarryTheirCardsNumber) {
    // The first event is timed and the second has no trigger. The same text is parsed with two
    // sources, so the timed event's sequence number, 0 for card 7005 and 1 for source 0, can
    // differ only through the source.
    const char* script = "trigger,TIME,3\n0,SCORE,1\n1,END\n2,UNIT,Set,ALLY,50,0,0,0,0\n3,END\n";
    EXPECT_EQ(parse(script, 7005).events,
              "[1 3 0 0-0 0 src7005 seq0] 0:7.0.0(1) 1:9.0.0()\n[0 0 0 0-0 0 src7005 seq0] 2:4.0.0(50) 3:9.0.0()\n");
    EXPECT_EQ(parse(script, 0).events,
              "[1 3 0 0-0 0 src0 seq1] 0:7.0.0(1) 1:9.0.0()\n[0 0 0 0-0 0 src0 seq0] 2:4.0.0(50) 3:9.0.0()\n");
}

// The loaders read packed scripts only, one after another into one manager.
TEST(EventSceneScript, LoadsPackedScriptsInCallOrder) {
    TempDir dir;
    QZCommonLib::PackFileSystem& packs = QZCommonLib::PackFileSystem::instance();
    // The pack file system is one shared instance, so packs left mounted by another test could
    // otherwise answer the lookups below.
    packs.unmountAll();
    QZCommonLib::PackWriter pack('P', 'K', 0);
    pack.add("Resource\\Scripts\\CardEffect_7005.csv", "trigger,TIME,1\n0,SCORE,5\n1,END\n");
    pack.add("Resource\\Scripts\\CardEffect_7010.csv", "trigger,TIME,2\n0,GAME,LOSE\n1,END\n");
    pack.add("Resource\\Scripts\\Benchmark.csv", "trigger,TIME,20\n25,END\n");
    // The pack has to be on disk before mount looks for files that begin with "Resource".
    pack.write("Resource0000.pak");
    packs.mount("Resource");
    dir.write("Resource/Scripts/CardEffect_7011.csv", "1,END\n");  // loose: not read

    EXPECT_EQ(cardEffectScriptName(7005), "Resource/Scripts/CardEffect_7005.csv");
    EventSceneDataManager manager;
    manager.loadCardEffectScript(7005);
    // This script exists only as a loose file. Had it been read, an event with src7011 would stand
    // between the other two; instead the call adds nothing, throws nothing and leaves the next
    // load unharmed.
    manager.loadCardEffectScript(7011);
    manager.loadCardEffectScript(7010);
    // Two timed card events are already in the manager, yet this one gets sequence number 1,
    // because card events use up no numbers.
    manager.loadScript("Resource\\Scripts\\Benchmark.csv");
    manager.loadScript("Resource\\Scripts\\Missing.csv");
    EXPECT_EQ(describe(manager.getEvents()),
              "[1 1 0 0-0 0 src7005 seq0] 0:7.0.0(5) 1:9.0.0()\n[1 2 0 0-0 0 src7010 seq0] 0:8.1.0() 1:9.0.0()\n"
              "[1 20 0 0-0 0 src0 seq1] 25:9.0.0()\n");
    for (const EventSceneData& event : manager.getEvents()) {
        EXPECT_FALSE(event.isFired());
        // describe prints the source of the event but not that of its commands, so it is compared
        // here.
        for (const EventSceneCommand& command : event.getCommands()) EXPECT_EQ(command.source, event.getSourceNumber());
    }
    // The fired mark belongs to the copy alone, so a caller that plays copied events leaves the
    // manager's own list unfired.
    EventSceneData copy = manager.getEvents()[0];
    copy.markFired();
    EXPECT_TRUE(copy.isFired());
    EXPECT_FALSE(manager.getEvents()[0].isFired());
    packs.unmountAll();
}
