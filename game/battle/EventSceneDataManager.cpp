#include "game/battle/EventSceneDataManager.h"

#include "commonlib/resources/ArcStream.h"
#include "commonlib/resources/TextScanner.h"

#include <cp932.h>

#include <stdexcept>
#include <utility>

using QZCommonLib::TextScanner;

namespace {

// ---------------------------------------------------------------- the words

enum Keyword : int32_t {
    kEvent, kTrigger, kTime, kDestroy, kAnim, kAnimT, kCamera, kUnit, kEffect, kSound, kScore, kGame, kEnd,
    kFade, kSet, kMove, kBack, kBackstep, kJump, kHover, kHover2, kDestroyVerb, kDelete, kDisp, kAction,
    kWatch, kRotate, kAttack, kCreate, kStatusOn, kStatusOff, kWeapon, kGrenade, kAlly, kEnemy, kDummy,
    kLoc, kLoc2, kWeaponView, kWatchView, kRotateView, kShake, kWin, kLose, kOn, kOff,
};

const QZCommonLib::TextScannerKeyword kKeywords[] = {
    {"EVENT", kEvent}, {"trigger", kTrigger}, {"TIME", kTime}, {"DESTROY", kDestroy},
    {"ANIM", kAnim}, {"ANIM_T", kAnimT}, {"CAMERA", kCamera}, {"UNIT", kUnit},
    {"EFFECT", kEffect}, {"SOUND", kSound}, {"SCORE", kScore}, {"GAME", kGame},
    {"END", kEnd}, {"Fade", kFade}, {"Set", kSet}, {"Move", kMove},
    {"Back", kBack}, {"Backstep", kBackstep}, {"Jump", kJump}, {"Hover", kHover},
    {"Hover2", kHover2}, {"Destroy", kDestroyVerb}, {"Delete", kDelete}, {"Disp", kDisp},
    {"Action", kAction}, {"Watch", kWatch}, {"Rotate", kRotate}, {"Attack", kAttack},
    {"Create", kCreate}, {"Status_On", kStatusOn}, {"Status_Off", kStatusOff}, {"Weapon", kWeapon},
    {"Grenade", kGrenade}, {"ALLY", kAlly}, {"ENEMY", kEnemy}, {"DUMMY", kDummy},
    {"LOC", kLoc}, {"LOC2", kLoc2}, {"WEAPON", kWeaponView}, {"WATCH", kWatchView},
    {"ROTATE", kRotateView}, {"SHAKE", kShake}, {"WIN", kWin}, {"LOSE", kLose},
    {"ON", kOn}, {"OFF", kOff}, {nullptr, 0},
};

// A form's sub-kind and its count of required numbers, by the word that
// names it; sided forms read a side word before the numbers.
struct Form {
    int32_t word;
    int32_t subKind;
    int count;
    bool sided;
};

// CAMERA: any other word reads as ALLY.
const Form kCameraForms[] = {
    {kAlly, 0, 6, false},       {kEnemy, 1, 6, false},      {kLoc, 2, 6, false},        {kLoc2, 3, 4, false},
    {kShake, 4, 3, false},      {kWeaponView, 5, 5, true},  {kWatchView, 6, 3, true},   {kRotateView, 7, 3, false},
};

// UNIT verbs of the plain form: side, then the numbers. Set, Grenade and Disp
// have forms of their own; any other verb records nothing.
const Form kUnitForms[] = {
    {kMove, 1, 5, true},    {kBack, 2, 5, true},   {kBackstep, 3, 4, true}, {kJump, 4, 2, true},
    {kHover, 5, 4, true},   {kHover2, 6, 5, true}, {kDestroyVerb, 7, 1, true}, {kDelete, 8, 1, true},
    {kAction, 9, 4, true},  {kWatch, 10, 2, true}, {kRotate, 11, 3, true},  {kAttack, 12, 6, true},
    {kWeapon, 13, 2, true},
};

template <size_t n>
const Form* findForm(const Form (&forms)[n], int32_t word) {
    for (const Form& form : forms)
        if (form.word == word) return &form;
    return nullptr;
}

// ---------------------------------------------------------------- the parser

class ScriptParser {
public:
    ScriptParser(std::istream& in, int32_t source, const std::string& name, std::vector<EventSceneData>& events)
        : scanner_(in, kKeywords), source_(source), name_(name), events_(events) {
        scanner_.endOfLineToken = true;
        scanner_.commentChar = '#';
    }

    void run() {
        scanner_.next();
        while (!(scanner_.kind & TextScanner::EndOfInput)) {
            if (scanner_.kind & TextScanner::EndOfLine) {
                scanner_.next();
                continue;
            }
            if (scanner_.id == kTrigger) {
                scanner_.next();
                readTrigger();
            } else if (scanner_.kind & TextScanner::Number) {
                // A line without a command word goes on from that word as
                // from the start of a line.
                if (!readCommand()) continue;
            }
            skipRestOfLine();
        }
    }

private:
    // ------------------------------------------------------------ tokens

    bool atLineEnd() const { return (scanner_.kind & (TextScanner::EndOfLine | TextScanner::EndOfInput)) != 0; }

    // Never past the line end, so that the next line is read whole.
    void skipRestOfLine() {
        if (!atLineEnd()) scanner_.skipLine();
    }
    void skipToken() {
        if (!atLineEnd()) scanner_.next();
    }

    void comma() {
        if (!scanner_.acceptChar(',')) throw std::runtime_error(platform::utf8ToCp932("カンマが無い"));
    }

    // The current token's keyword id (-1 for any other token), then moves on.
    // A line end is no word: it stays, and reads as an unknown word.
    int32_t word() {
        const int32_t id = atLineEnd() ? -1 : scanner_.id;
        skipToken();
        return id;
    }
    int32_t sideWord() { return word() == kAlly ? 0 : 1; }

    float number() { return static_cast<float>(scanner_.expectFloat()); }

    // count required numbers from args[first], each after a comma.
    void numbers(EventSceneCommand& command, int first, int count) {
        for (int i = first; i < first + count; ++i) {
            comma();
            command.args[i] = number();
        }
    }
    // Up to count numbers, each after a comma; anything else ends the list.
    void optionalNumbers(EventSceneCommand& command, int count) {
        for (int i = 0; i < count && scanner_.acceptChar(','); ++i) {
            if (!(scanner_.kind & TextScanner::Number)) return;
            command.args[i] = number();
        }
    }

    // A word, a '.' and a word, joined. Tokens of one line only: a line end
    // between them is no word, so the name can't swallow the next line.
    std::string fileName() {
        std::string name;
        for (int part = 0; part < 3; ++part) {
            const bool fits = part == 1 ? scanner_.kind == TextScanner::Character && scanner_.text == "."
                                        : scanner_.kind == TextScanner::Word;
            if (!fits)
                throw std::runtime_error(name_ + " line " + std::to_string(line_) +
                                         ": a file name is a word, a '.' and a word on one line");
            name += scanner_.text;
            scanner_.next();
        }
        return name;
    }

    // ------------------------------------------------------------ lines

    void readTrigger() {
        trigger_ = {};
        comma();
        const int32_t what = word();
        if (what == kTime) {
            trigger_.kind = 1;
            comma();
            trigger_.time = number();
        } else if (what == kDestroy) {
            trigger_.kind = 2;
            comma();
            trigger_.side = sideWord();
            comma();
            trigger_.first = scanner_.expectInt();
            comma();
            trigger_.last = scanner_.expectInt();
            comma();
            trigger_.ratio = number();
        }
    }

    // False when the word after the time names no command: nothing is
    // recorded and that word is current.
    bool readCommand() {
        line_ = scanner_.line;
        EventSceneCommand command;
        command.source = source_;
        command.time = number();
        comma();
        const int32_t kind = scanner_.id;
        if (kind < kAnim || kind > kEnd) return false;
        scanner_.next();
        command.kind = kind - kAnim + kAnimCommand;
        switch (kind) {
            case kAnim:
            case kAnimT: readAnim(command); break;
            case kCamera: readCamera(command); break;
            case kUnit:
                if (!readUnit(command)) return true;
                break;
            case kEffect: readEffect(command); break;
            case kSound:
                comma();
                command.text = "Resource/Sound/" + fileName();
                break;
            case kScore:
                comma();
                command.args[0] = static_cast<float>(scanner_.expectInt());
                break;
            case kGame:
                comma();
                command.subKind = word() == kLose ? 1 : 0;
                break;
            default: break;  // END
        }
        commands_.push_back(std::move(command));
        if (kind == kEnd) closeEvent();
        return true;
    }

    void readAnim(EventSceneCommand& command) {
        comma();
        int count = 1;
        if (scanner_.id == kFade) {
            command.subKind = 2;
            scanner_.next();
            comma();
            count = 4;
        }
        command.text = "UnitEffect/" + fileName();
        optionalNumbers(command, count);
    }

    void readCamera(EventSceneCommand& command) {
        comma();
        const Form* form = findForm(kCameraForms, word());
        if (form == nullptr) form = &kCameraForms[0];
        command.subKind = form->subKind;
        if (form->sided) {
            comma();
            command.side = word() == kEnemy ? 1 : 0;
        }
        numbers(command, 0, form->count);
    }

    // False for a verb that records nothing.
    bool readUnit(EventSceneCommand& command) {
        comma();
        const int32_t verb = word();
        if (verb == kSet) {
            comma();
            const int32_t side = word();
            command.side = side == kAlly ? 0 : side == kEnemy ? 1 : 2;  // 2: a dummy
            numbers(command, 0, command.side == 2 ? 4 : 5);
            return true;
        }
        if (verb == kGrenade || verb == kDisp) {
            command.subKind = verb == kGrenade ? 14 : 15;
            comma();
            command.side = sideWord();
            comma();
            command.args[0] = number();
            skipToken();  // the separator after a0, whatever it is
            if (verb == kDisp) {
                command.args[1] = word() == kOff ? 5.0f : 4.0f;
            } else {
                command.text = "Resource/Bullet/" + fileName();
                numbers(command, 1, 5);
            }
            return true;
        }
        const Form* form = findForm(kUnitForms, verb);
        if (form == nullptr) return false;
        command.subKind = form->subKind;
        comma();
        command.side = sideWord();
        numbers(command, 0, form->count);
        return true;
    }

    void readEffect(EventSceneCommand& command) {
        comma();
        const int32_t verb = word();
        if (verb == kStatusOn || verb == kStatusOff) {
            command.subKind = verb == kStatusOn ? 1 : 2;
            comma();
            command.side = sideWord();
            numbers(command, 0, 1);
            return;
        }
        // Create, and any other word as Create.
        comma();
        const int32_t where = word();
        command.side = where == kLoc ? 3 : where == kAlly ? 0 : 1;
        numbers(command, 0, where == kLoc ? 4 : 2);
    }

    // Only the benchmark script numbers its timed and destruction events;
    // every event of a card's script carries the card's number, so that it
    // never stands for a benchmark event of the same number.
    void closeEvent() {
        const bool numbered = trigger_.kind != 0 && source_ == 0;
        events_.emplace_back(trigger_, source_, numbered ? sequence_++ : 0, std::move(commands_));
        trigger_ = {};
        commands_.clear();
    }

    TextScanner scanner_;
    const int32_t source_;
    const std::string& name_;
    std::vector<EventSceneData>& events_;
    EventTrigger trigger_;
    std::vector<EventSceneCommand> commands_;
    int32_t sequence_ = 1;
    int line_ = 1;  // of the command being read
};

}  // namespace

std::string cardEffectScriptName(int32_t number) {
    return "Resource/Scripts/CardEffect_" + std::to_string(number) + ".csv";
}

std::vector<EventSceneData>& EventSceneDataManager::getEvents() { return events_; }

void EventSceneDataManager::loadCardEffectScript(int32_t number) {
    parseScript(number, cardEffectScriptName(number));
}

void EventSceneDataManager::loadScript(const std::string& path) { parseScript(0, path); }

void EventSceneDataManager::parseScript(int32_t source, const std::string& path) {
    QZCommonLib::iarcstream in(path, std::ios::in);
    if (!in) return;
    parseScript(source, in, path);
}

void EventSceneDataManager::parseScript(int32_t source, std::istream& in, const std::string& name) {
    ScriptParser(in, source, name, events_).run();
}
