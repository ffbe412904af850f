/*
 * Turns the unit table's CSV text into records that are looked up by unit id. A load empties the
 * global tables, rebuilds the attack-motion rows, walks the cells once and finally binds effect
 * names to factories. During the walk a row fills one pending unit and, block by block, one
 * pending weapon; finished weapons move to a global list and finished units to a global map. Units
 * point into the weapon list and weapons into the handle registry, so these tables are emptied
 * together.
 */
#include "game/units/UnitTable.h"

#include "commonlib/base/DebugStream.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/resources/ArcStream.h"
#include "commonlib/resources/CsvReader.h"
#include "game/units/FireEffectRegistry.h"
#include "game/units/UnitTableTexts.h"

#include <cp932.h>
#include <windows.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

using QZCommonLib::CSVValue;

namespace {

// ---------------------------------------------------------------- the global tables

std::map<int32_t, VantorSpec>& vtIdMap() {
    // Map nodes stay put when others are added, which lets findVantorSpec hand out the address of
    // a record.
    static std::map<int32_t, VantorSpec> map;
    return map;
}

// Owns every weapon record, in reading order.
std::vector<std::unique_ptr<WeaponSpec>>& weaponList() {
    // Growth of the vector moves the unique_ptrs, not the weapons, so the raw pointers in the unit
    // records stay valid.
    static std::vector<std::unique_ptr<WeaponSpec>> list;
    return list;
}

std::map<std::string, std::unique_ptr<EffectNameHandle>>& handleRegistry() {
    static std::map<std::string, std::unique_ptr<EffectNameHandle>> registry;
    return registry;
}

std::map<std::string, AttackMotion>& attackMotions() {
    static std::map<std::string, AttackMotion> table;
    return table;
}

// The initialisers follow the field order of AttackMotion, where the last frame comes before the
// fire and return frames. HAND_FIRE thus raises over 301 to 329, fires over 330 to 348 and lowers
// over 349 to 369.
void buildAttackMotions() {
    std::map<std::string, AttackMotion>& table = attackMotions();
    table.clear();
    table["HAND_FIRE"] = {false, 301, 369, 330, 349};
    table["HAND_CC_G"] = {false, 300, 343, 323, 325};
    table["HAND_CC_S"] = {false, 300, 343, 323, 325};
    table["FIX_A"] = {true, 501, 569, 530, 550};
    table["FIX_B"] = {true, 601, 669, 630, 650};
    table["HAND_WHIP"] = {true, 300, 399, 356, 398};
}

// ---------------------------------------------------------------- cells

float cellFloat(const CSVValue& cell) { return static_cast<float>(std::atof(cell.text.c_str())); }
// Parsing stops at the first character that does not fit, so "12a" gives 12 and an empty cell 0;
// bad cells raise no error.
int32_t cellInt(const CSVValue& cell) { return std::atoi(cell.text.c_str()); }
bool cellFlag(const CSVValue& cell) { return cellInt(cell) != 0; }

// Column names (UTF-8 here) to the store of their cell, keyed by their cp932
// bytes as the table holds them.
template <class Record>
using ColumnStore = void (*)(Record&, const CSVValue&);

template <class Record>
std::map<std::string, ColumnStore<Record>> byCp932(
    std::initializer_list<std::pair<const char*, ColumnStore<Record>>> columns) {
    std::map<std::string, ColumnStore<Record>> out;
    // emplace keeps the first entry if a column name is listed twice.
    for (const auto& [name, store] : columns) out.emplace(platform::utf8ToCp932(name), store);
    return out;
}

const std::map<std::string, ColumnStore<VantorSpec>>& unitColumns() {
    // Built on the first call and kept, so the names are converted once and not per cell. The
    // lambdas capture nothing, which lets them convert to the plain function pointers of
    // ColumnStore.
    static const auto columns = byCp932<VantorSpec>({
        {"名称", [](VantorSpec& s, const CSVValue& c) { s.name = internSpecText(c.text); }},
        {"英語表記", [](VantorSpec& s, const CSVValue& c) { s.englishName = internSpecText(c.text); }},
        {"本体GDS", [](VantorSpec& s, const CSVValue& c) { s.bodyModel = internSpecTextOrNull(c.text); }},
        {"盾GDS", [](VantorSpec& s, const CSVValue& c) { s.shieldModel = internSpecTextOrNull(c.text); }},
        {"武器1GDS", [](VantorSpec& s, const CSVValue& c) { s.weaponModel[0] = internSpecTextOrNull(c.text); }},
        {"武器2GDS", [](VantorSpec& s, const CSVValue& c) { s.weaponModel[1] = internSpecTextOrNull(c.text); }},
        {"武器3GDS", [](VantorSpec& s, const CSVValue& c) { s.weaponModel[2] = internSpecTextOrNull(c.text); }},
        {"回避", [](VantorSpec& s, const CSVValue& c) { s.evasion = cellInt(c); }},
        {"HP", [](VantorSpec& s, const CSVValue& c) { s.hp = cellFloat(c); }},
        {"装甲値", [](VantorSpec& s, const CSVValue& c) { s.armour = cellFloat(c); }},
        {"盾HP", [](VantorSpec& s, const CSVValue& c) { s.shieldHp = cellFloat(c); }},
        {"前移動速度", [](VantorSpec& s, const CSVValue& c) { s.forwardSpeed = cellFloat(c); }},
        {"後移動速度", [](VantorSpec& s, const CSVValue& c) { s.backSpeed = cellFloat(c); }},
        {"水中移動速度", [](VantorSpec& s, const CSVValue& c) { s.waterSpeed = cellFloat(c); }},
        {"水中後方移動速度", [](VantorSpec& s, const CSVValue& c) { s.waterBackSpeed = cellFloat(c); }},
        {"旋回速度", [](VantorSpec& s, const CSVValue& c) { s.turnSpeed = cellFloat(c); }},
        {"上半身旋回速度", [](VantorSpec& s, const CSVValue& c) { s.torsoTurnSpeed = cellFloat(c); }},
        {"上半身旋回限度", [](VantorSpec& s, const CSVValue& c) { s.torsoTurnLimit = cellFloat(c); }},
        {"移動タイプ", [](VantorSpec& s, const CSVValue& c) { s.moveType = cellInt(c); }},
        {"脚タイプ", [](VantorSpec& s, const CSVValue& c) { s.legType = cellInt(c); }},
        {"視認距離", [](VantorSpec& s, const CSVValue& c) { s.sightRange = cellFloat(c); }},
        {"レーダー距離", [](VantorSpec& s, const CSVValue& c) { s.radarRange = cellFloat(c); }},
        {"通信距離", [](VantorSpec& s, const CSVValue& c) { s.commRange = cellFloat(c); }},
        {"IF", [](VantorSpec& s, const CSVValue& c) { s.flagIF = cellFlag(c); }},
        {"QE", [](VantorSpec& s, const CSVValue& c) { s.flagQE = cellFlag(c); }},
        {"バーニアタイプ", [](VantorSpec& s, const CSVValue& c) { s.vernierType = cellInt(c); }},
        {"称号：カラー", [](VantorSpec& s, const CSVValue& c) { s.titleColour = cellInt(c); }},
        {"称号：タイプ", [](VantorSpec& s, const CSVValue& c) { s.titleType = cellInt(c); }},
    });
    return columns;
}

// Every weapon column but the block's opening "名称" and closing "カード対応".
const std::map<std::string, ColumnStore<WeaponSpec>>& weaponColumns() {
    // A null store marks a column that is known but ignored; weaponCell tests for it before
    // calling.
    static const auto columns = byCp932<WeaponSpec>({
        {"タイプ", [](WeaponSpec& w, const CSVValue& c) { w.type = cellInt(c); }},
        {"命中修正", [](WeaponSpec& w, const CSVValue& c) { w.hitModifier = cellFloat(c); }},
        {"威力", [](WeaponSpec& w, const CSVValue& c) { w.power = cellFloat(c); }},
        {"銃口エフェクト", [](WeaponSpec& w, const CSVValue& c) { w.muzzleEffect = getEffectNameHandle(c.text); }},
        {"弾エフェクト", [](WeaponSpec& w, const CSVValue& c) { w.bulletEffect = getEffectNameHandle(c.text); }},
        {"命中エフェクト", [](WeaponSpec& w, const CSVValue& c) { w.hitEffect = getEffectNameHandle(c.text); }},
        {"地面エフェクト", [](WeaponSpec& w, const CSVValue& c) { w.groundEffect = getEffectNameHandle(c.text); }},
        {"最低射程", [](WeaponSpec& w, const CSVValue& c) { w.minRange = cellFloat(c); }},
        {"最大射程", [](WeaponSpec& w, const CSVValue& c) { w.maxRange = cellFloat(c); }},
        {"最適距離", [](WeaponSpec& w, const CSVValue& c) { w.optimalRange = cellFloat(c); }},
        {"装弾数", [](WeaponSpec& w, const CSVValue& c) { w.rounds = cellInt(c); }},
        {"カートリッジ数", [](WeaponSpec& w, const CSVValue& c) { w.cartridges = cellInt(c); }},
        {"弾タイプ", [](WeaponSpec& w, const CSVValue& c) { w.bulletType = cellInt(c); }},
        {"硬直時間", [](WeaponSpec& w, const CSVValue& c) { w.stiffTime = cellFloat(c); }},
        {"交換時間", [](WeaponSpec& w, const CSVValue& c) { w.changeTime = cellFloat(c); }},
        {"移動射撃可", [](WeaponSpec& w, const CSVValue& c) { w.fireWhileMoving = cellFlag(c); }},
        {"制御ノード", [](WeaponSpec& w, const CSVValue& c) { w.controlNode = internSpecText(c.text); }},
        {"発射ノード", [](WeaponSpec& w, const CSVValue& c) { w.muzzleNode = internSpecText(c.text); }},
        {"モーション", [](WeaponSpec& w, const CSVValue& c) { w.motion = cellInt(c); }},
        {"攻撃モーション", [](WeaponSpec& w, const CSVValue& c) { w.attackMotion = findAttackMotion(c.text); }},
        {"同時発射フラグ", [](WeaponSpec& w, const CSVValue& c) { w.singleShot = cellInt(c) == 0; }},
        {"予備２", nullptr},
        {"予備３", nullptr},
        {"予備４", nullptr},
    });
    return columns;
}

// The texts the loader compares cells with, as cp932.
struct Words {
    std::string header = platform::utf8ToCp932("＃");
    std::string markers[3] = {platform::utf8ToCp932("武器１性能"), platform::utf8ToCp932("武器２性能"),
                              platform::utf8ToCp932("武器３性能")};
    std::string name = platform::utf8ToCp932("名称");
    std::string cardGroup = platform::utf8ToCp932("カード対応");
    std::string titleColour = platform::utf8ToCp932("称号：カラー");
    std::string titleType = platform::utf8ToCp932("称号：タイプ");
};

const Words& words() {
    // Kept as one static instance because the texts are compared for many cells of the table.
    static const Words instance;
    return instance;
}

// One pass over the table's cells.
class UnitTableLoader {
public:
    UnitTableLoader(const std::string& path, std::ostream& log) : path_(path), log_(log) {}

    void run(QZCommonLib::CsvReader& reader) {
        // Four ways for a cell: a line end closes the row, column 1 decides what kind of row
        // begins, cells of a row without a unit id are searched for block markers, and the rest
        // are unit or weapon values. The marker rows therefore have to come before the first unit
        // row.
        for (;;) {
            const CSVValue& cell = reader.next();
            if (cell.kind == CSVValue::EndOfInput) break;
            if (cell.kind == CSVValue::EndOfLine) endRow();
            else if (reader.column == 1) firstCell(reader, cell);
            else if (!rowOpen_) marker(reader.column, cell);
            else rowCell(reader.column, cell);
            // A header row reads up to its line's end, which may be the input's.
            if (reader.current().kind == CSVValue::EndOfInput) break;
        }
        // Stores a last row that ends with the input and not with a line end; after a normal line
        // end there is no open row and the call does nothing.
        endRow();
    }

private:
    void endRow() {
        if (!rowOpen_) return;
        // A weapon still pending here never reached its card-group cell, the one that assigns it
        // to a slot, so it cannot be stored.
        if (weapon_ != nullptr) {
            log_ << path_ << ": VTID " << unit_.vtId << ": weapon block without its card-group cell discarded"
                 << std::endl;
            weapon_.reset();
        }
        // A later row with the same VTID overwrites the earlier record in place; the weapons of
        // the earlier row stay in the weapon list.
        vtIdMap()[unit_.vtId] = unit_;
        // Start from defaults again, or a column missing from the next row would keep this unit's
        // value.
        unit_ = VantorSpec{};
        rowOpen_ = false;
    }

    void firstCell(QZCommonLib::CsvReader& reader, const CSVValue& cell) {
        if (cell.text == words().header) {
            columnNames_.clear();
            // Consumes the rest of the header line, its line end included, so run() does not see
            // that end. The names are stored by column number, which is how rowCell finds them.
            while (reader.next().kind != CSVValue::EndOfLine && reader.current().kind != CSVValue::EndOfInput)
                columnNames_[reader.column] = reader.current().text;
            return;
        }
        // A row that does not begin with digits leaves rowOpen_ false, so its other cells go to
        // marker() and have no effect unless they match one.
        if (cell.kind != CSVValue::Digits) return;
        // Without the markers no unit column could be told from a weapon's.
        if (blockColumn_[0] == 0 || blockColumn_[1] == 0 || blockColumn_[2] == 0)
            throw std::runtime_error("Bad stream: " + path_ + ": line " + std::to_string(reader.line) +
                                     ": a unit row before the weapon block markers");
        rowOpen_ = true;
        unit_.vtId = cellInt(cell);
    }

    void marker(int column, const CSVValue& cell) {
        // If a marker text occurs again before or between unit rows, its latest column counts.
        for (int k = 0; k < 3; ++k)
            if (cell.text == words().markers[k]) blockColumn_[k] = column;
    }

    void rowCell(int column, const CSVValue& cell) {
        const auto named = columnNames_.find(column);
        if (named == columnNames_.end()) return;
        const std::string& name = named->second;
        // The column decides before the name does, because the name column occurs both among the
        // unit's columns and at the start of the weapon blocks. With markers at columns 30, 55 and
        // 80, a name at column 2 is the unit's and one at column 30 opens a weapon.
        if (column < blockColumn_[0]) {
            const auto store = unitColumns().find(name);
            if (store != unitColumns().end()) store->second(unit_, cell);
        } else if (name == words().name) {
            openWeapon(cell);
        } else if (weapon_ != nullptr) {
            weaponCell(column, name, cell);
        }
        // The title columns may also stand to the right of the weapon blocks, where unitColumns()
        // is not consulted. To the left of them the value is simply stored a second time.
        if (name == words().titleColour) unit_.titleColour = cellInt(cell);
        if (name == words().titleType) unit_.titleType = cellInt(cell);
    }

    void openWeapon(const CSVValue& cell) {
        // An empty name means an unused block: with no weapon pending, the block's other cells
        // find weapon_ null and are dropped.
        if (cell.text.empty()) return;
        if (weapon_ != nullptr)
            log_ << path_ << ": VTID " << unit_.vtId << ": weapon block without its card-group cell discarded"
                 << std::endl;
        // The assignment frees a weapon that is still pending, which is why it is logged first.
        weapon_ = std::make_unique<WeaponSpec>();
        weapon_->name = internSpecText(cell.text);
    }

    void weaponCell(int column, const std::string& name, const CSVValue& cell) {
        if (name == words().cardGroup) {
            closeWeapon(column, cell);
            return;
        }
        const auto store = weaponColumns().find(name);
        if (store != weaponColumns().end() && store->second != nullptr) store->second(*weapon_, cell);
    }

    void closeWeapon(int column, const CSVValue& cell) {
        weapon_->cardGroup = cellInt(cell);
        // The size before the push is the position the weapon will get, so the index has to be
        // taken before push_back.
        weapon_->index = static_cast<int32_t>(weaponList().size());
        // Counts the later markers passed: with markers at 30, 55 and 80, a card-group cell at
        // column 50 gives slot 0, at 60 slot 1 and at 90 slot 2.
        const int slot = (column > blockColumn_[1]) + (column > blockColumn_[2]);
        if (unit_.weapons[slot] != nullptr)
            log_ << path_ << ": VTID " << unit_.vtId << ": weapon slot " << slot + 1 << " written twice, the later "
                 << "weapon kept" << std::endl;
        // Take the raw pointer before the move. The move leaves weapon_ null, which ends the
        // block: following cells are ignored until another name opens a weapon, and endRow finds
        // nothing to discard.
        unit_.weapons[slot] = weapon_.get();
        weaponList().push_back(std::move(weapon_));
    }

    const std::string& path_;
    std::ostream& log_;
    // The names live in a static map that outlasts the loader; a header row empties it before
    // refilling.
    std::map<int, std::string>& columnNames_ = columnNameMap();
    // The column of each block's marker; 0 means not met yet, as a row's first cell is column 1.
    int blockColumn_[3] = {0, 0, 0};
    bool rowOpen_ = false;
    VantorSpec unit_;
    // Set only between a block's name cell and its card-group cell.
    std::unique_ptr<WeaponSpec> weapon_;

    static std::map<int, std::string>& columnNameMap() {
        static std::map<int, std::string> map;
        return map;
    }
};

}  // namespace

void loadVantorSpecs(const std::string& path) {
    QZCommonLib::basic_dbg_ostream log;
    loadVantorSpecs(path, log);
}

void loadVantorSpecs(const std::string& path, std::ostream& log) {
    // Clearing before the file is opened leaves an empty table, not the previous one, when the
    // open fails.
    clearVantorSpecs();
    // Text mode: the packs hand out the lines without their CR.
    QZCommonLib::iarcstream in(path, std::ios::in);
    if (in.fail()) throw std::runtime_error("Bad stream: " + path + " cannot be read");
    loadVantorSpecs(in, path, log);
}

void loadVantorSpecs(std::istream& in, const std::string& name, std::ostream& log) {
    clearVantorSpecs();
    QZCommonLib::CsvReader reader(in);
    // Has to come before the run: weapon cells copy their attack-motion row at once, so an
    // unfilled table would give them zero frames.
    buildAttackMotions();
    UnitTableLoader(name, log).run(reader);
    // Has to come after the run, since the handles are created by the weapon cells.
    bindEffectNameHandles();
}

VantorSpec* findVantorSpec(int32_t vtId) {
    const auto found = vtIdMap().find(vtId);
    if (found != vtIdMap().end()) return &found->second;
    // Without a framework the box is shown with no owner window.
    QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance();
    const std::string text = platform::utf8ToCp932("VT_Specに存在しないVTIDが渡された ") + std::to_string(vtId);
    MessageBoxA(framework != nullptr ? framework->getWindow() : nullptr, text.c_str(), "Error", MB_OK);
    return nullptr;
}

void clearVantorSpecs() {
    // Pointers to handles, weapons or units kept from an earlier load dangle after this. Their
    // texts do not, as the string pool is left alone.
    handleRegistry().clear();
    weaponList().clear();
    // The records point at the weapons just freed.
    vtIdMap().clear();
}

AttackMotion findAttackMotion(const std::string& name) {
    const auto found = attackMotions().find(name);
    // The caller gets a copy. An unknown key gives flag false, which VantorObject3D takes as a
    // hand-held weapon.
    return found != attackMotions().end() ? found->second : AttackMotion{};
}

EffectNameHandle* getEffectNameHandle(const std::string& name) {
    // operator[] inserts a null entry for a new name, and the reference lets the code below fill
    // that entry without a second lookup. A handle made after bindEffectNameHandles keeps its null
    // factory until that function runs again.
    std::unique_ptr<EffectNameHandle>& handle = handleRegistry()[name];
    if (handle == nullptr) {
        handle = std::make_unique<EffectNameHandle>();
        handle->name = internSpecText(name);
    }
    return handle.get();
}

int bindEffectNameHandles() {
    int bound = 0;
    for (const auto& [name, factory] : fireEffectRegistry()) {
        const auto handle = handleRegistry().find(name);
        // Factories whose name no weapon uses are skipped, and handles without a factory keep
        // their null; neither counts as an error.
        if (handle == handleRegistry().end()) continue;
        // Key and pooled name were both set from one string in getEffectNameHandle, so a mismatch
        // means the registry is damaged.
        if (name != handle->second->name) throw std::runtime_error("ERROR");
        handle->second->factory = factory;
        ++bound;
    }
    return bound;
}
