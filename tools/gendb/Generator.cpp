/*
 * Writes a deterministic demo SQLite database of a charging office. GenerateDatabase validates the
 * options, reads the built-in schema from a Qt resource, and writes to "<path>.part" inside one
 * transaction with journaling off. It creates the tables with their indexes set aside and lets
 * Generator fill them: reference tables first, then bills and their lines, then the tables that
 * point at some of those bills. It then rebuilds the indexes, runs ANALYZE, commits and renames
 * the file onto path. All randomness comes from one Random seeded by options.seed, so the order of
 * every draw decides the output. Database and Statement report each SQLite error by throwing
 * std::runtime_error, which GenerateDatabase turns into false and an error text.
 */
#include "tools/gendb/Generator.h"

#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

namespace {

// ---------------------------------------------------------------------------------------
// Random numbers: xoshiro256** seeded through splitmix64. The standard library's
// distributions differ between implementations, so every draw is derived here.
class Random {
public:
    // Each of the four state words is a successive splitmix output; splitMix advances the local
    // copy of seed by reference between them.
    explicit Random(quint64 seed)
    {
        for (quint64& word : mState)
            word = splitMix(seed);
    }

    quint64 next()
    {
        // One xoshiro256** step: the result comes from the second word, then the four words are
        // mixed for the next call.
        const quint64 result = rotl(mState[1] * 5, 7) * 9;
        const quint64 t = mState[1] << 17;
        mState[2] ^= mState[0];
        mState[3] ^= mState[1];
        mState[1] ^= mState[2];
        mState[0] ^= mState[3];
        mState[2] ^= t;
        mState[3] = rotl(mState[3], 45);
        return result;
    }

    // Uniform in [0, bound), bound > 0, without modulo bias.
    quint64 below(quint64 bound)
    {
        // (0 − bound) wraps to 2^64 − bound, so this is 2^64 mod bound. Draws below it are
        // rejected, leaving a range that is a whole multiple of bound. For bound 1000, 2^64 mod
        // 1000 = 616, so draws 0 … 615 are redrawn.
        const quint64 threshold = (0 - bound) % bound;
        for (;;) {
            const quint64 r = next();
            if (r >= threshold)
                return r % bound;
        }
    }

    // Uniform in [low, high].
    qint64 between(qint64 low, qint64 high) { return low + qint64(below(quint64(high - low) + 1)); }

    // True with a probability of perMille / 1000.
    bool chance(int perMille) { return below(1000) < quint64(perMille); }

private:
    // Used only with k = 7 and k = 45.
    static quint64 rotl(quint64 x, int k) { return (x << k) | (x >> (64 - k)); }
    static quint64 splitMix(quint64& x)
    {
        quint64 z = (x += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    std::array<quint64, 4> mState{};
};

// A weighted choice among n entries.
class WeightedPick {
public:
    WeightedPick() = default;
    // Stores running sums: weights {2, 0, 3} give {2, 2, 5}. A zero weight repeats the previous
    // sum, so its entry can never be picked.
    explicit WeightedPick(const std::vector<int>& weights)
    {
        qint64 sum = 0;
        for (int w : weights) {
            sum += w;
            mCumulative.push_back(sum);
        }
    }
    // Empty when there are no entries or every weight is zero.
    bool empty() const { return mCumulative.empty() || mCumulative.back() == 0; }
    // Must not be called on an empty picker, because below needs a bound above 0.
    int pick(Random& random) const
    {
        const qint64 r = qint64(random.below(quint64(mCumulative.back())));
        // upper_bound finds the first sum greater than r. With {2, 2, 5}, r = 0 or 1 gives entry
        // 0, r = 2 … 4 gives entry 2, and entry 1 never comes up.
        return int(std::upper_bound(mCumulative.begin(), mCumulative.end(), r) - mCumulative.begin());
    }

private:
    std::vector<qint64> mCumulative;
};

// ---------------------------------------------------------------------------------------
// A thin layer over sqlite3: the generator writes with prepared statements in one
// transaction, which is what makes a million lines quick.

// One value to bind.
struct Cell {
    // Kind selects which of integer, real or text is bound. text only views the caller's
    // characters.
    enum class Kind { Null, Integer, Real, Text };
    Kind kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    std::string_view text;

    Cell(std::nullptr_t) {}
    Cell(int v) : kind(Kind::Integer), integer(v) {}
    Cell(qint64 v) : kind(Kind::Integer), integer(v) {}
    Cell(double v) : kind(Kind::Real), real(v) {}
    // A null pointer binds NULL, which is how the definition tables mark a missing name.
    Cell(const char* v) : kind(v ? Kind::Text : Kind::Null), text(v ? std::string_view(v) : std::string_view()) {}
    Cell(std::string_view v) : kind(Kind::Text), text(v) {}
    Cell(const std::string& v) : kind(Kind::Text), text(v) {}
    // An empty optional binds NULL; otherwise the text views the optional's own string, which must
    // outlive the bind.
    Cell(const std::optional<std::string>& v) : kind(v ? Kind::Text : Kind::Null), text(v ? std::string_view(*v) : std::string_view()) {}

    // Money is written as a REAL in units of 1: 12345 cents become 123.45.
    static Cell money(qint64 cents) { return Cell(double(cents) / 100.0); }
};

class Database {
public:
    explicit Database(const std::string& path)
    {
        // On failure sqlite3_open_v2 may still hand back a handle carrying the message. A null
        // handle means none could be allocated, hence the fixed text.
        if (sqlite3_open_v2(path.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            const std::string message = mDb ? sqlite3_errmsg(mDb) : "out of memory";
            sqlite3_close(mDb);
            mDb = nullptr;
            // The handle is closed and nulled before throwing, so the destructor does not close it
            // a second time.
            throw std::runtime_error(message);
        }
    }
    // The destructor closes the handle without reporting errors; close() is the path that reports
    // them.
    ~Database() { sqlite3_close(mDb); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void exec(const std::string& script)
    {
        char* message = nullptr;
        // sqlite3_exec runs every statement in script in turn, and the first error stops it and
        // throws.
        if (sqlite3_exec(mDb, script.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string text = message ? message : "unknown error";
            sqlite3_free(message);
            throw std::runtime_error(text);
        }
    }

    // Throws when SQLite refuses to close, for instance while a Statement on this handle is still
    // unfinalized, so every Statement must be gone first.
    void close()
    {
        if (sqlite3_close(mDb) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(mDb));
        mDb = nullptr;
    }

    sqlite3* handle() const { return mDb; }
    // Throws with SQLite's latest message for this handle; callers use it right after a failing
    // call.
    void fail() const { throw std::runtime_error(sqlite3_errmsg(mDb)); }

private:
    sqlite3* mDb = nullptr;
};

class Statement {
public:
    // The Database is held by reference and must outlive the Statement.
    Statement(Database& db, const std::string& sql) : mDb(db)
    {
        if (sqlite3_prepare_v2(db.handle(), sql.c_str(), int(sql.size()), &mStmt, nullptr) != SQLITE_OK)
            db.fail();
    }
    ~Statement() { sqlite3_finalize(mStmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds the values in order and runs the statement once.
    void run(std::initializer_list<Cell> cells)
    {
        // Binds the cells at 1-based positions. Text is bound SQLITE_TRANSIENT, so SQLite copies
        // it and the Cell's view may end after the call.
        int index = 0;
        for (const Cell& cell : cells) {
            ++index;
            int rc = SQLITE_OK;
            switch (cell.kind) {
            case Cell::Kind::Null: rc = sqlite3_bind_null(mStmt, index); break;
            case Cell::Kind::Integer: rc = sqlite3_bind_int64(mStmt, index, cell.integer); break;
            case Cell::Kind::Real: rc = sqlite3_bind_double(mStmt, index, cell.real); break;
            case Cell::Kind::Text:
                rc = sqlite3_bind_text(mStmt, index, cell.text.data(), int(cell.text.size()), SQLITE_TRANSIENT);
                break;
            }
            if (rc != SQLITE_OK)
                mDb.fail();
        }
        const int rc = sqlite3_step(mStmt);
        // Reset before the result is checked, so the statement can be reused even after a failed
        // step. Every run binds all positions again.
        sqlite3_reset(mStmt);
        // SQLITE_ROW is accepted, so a statement that returns rows is simply stopped after its
        // first one.
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            mDb.fail();
    }

    // Steps once; true while there is a row.
    bool step()
    {
        // Used for queries: there is no reset, so the caller steps until false.
        const int rc = sqlite3_step(mStmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            mDb.fail();
        return false;
    }
    std::string text(int column) const
    {
        // A NULL column reads as an empty string.
        const unsigned char* value = sqlite3_column_text(mStmt, column);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    }

private:
    Database& mDb;
    sqlite3_stmt* mStmt = nullptr;
};

// Builds a parameterised insert, e.g. insertSql("t", {"a", "b"}) gives INSERT INTO t (a,b) VALUES
// (?,?). Table and column names are put in unquoted.
std::string insertSql(const char* table, std::initializer_list<const char*> columns)
{
    std::string sql = std::string("INSERT INTO ") + table + " (";
    std::string markers;
    bool first = true;
    for (const char* column : columns) {
        if (!first) {
            sql += ',';
            markers += ',';
        }
        first = false;
        sql += column;
        markers += '?';
    }
    return sql + ") VALUES (" + markers + ")";
}

// pattern must take exactly one %lld. Output beyond 63 characters is cut off by the 64-byte
// buffer.
std::string format(const char* pattern, qint64 value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, static_cast<long long>(value));
    return buffer;
}

// ---------------------------------------------------------------------------------------
// The fixed part of the charging office's data.

struct DepartmentDef {
    const char* code;
    const char* name;
    const char* parent; // nullptr: none
    // Weights are relative: the nine nonzero shares add up to 104, so "4" gets 16 of every 104
    // bills on average.
    int billWeight;     // share of the bills; 0 issues none
};

// Codes run "1" … "11" so that "9" sorts before "10" only by length first.
constexpr DepartmentDef kDepartments[] = {
    {"1", "集团总部", nullptr, 0},
    {"2", "华南区域公司", "1", 0},
    {"3", "华东区域公司", "1", 0},
    {"4", "阳光花园物业服务中心", "2", 16},
    {"5", "翠湖苑物业服务中心", "2", 12},
    {"6", "金色家园物业服务中心", "2", 14},
    {"7", "滨江华府物业服务中心", "3", 15},
    {"8", "锦绣商业广场物业服务中心", "3", 18},
    {"9", "碧桂湾物业服务中心", "3", 10},
    {"10", "海棠湾物业服务中心", "3", 11},
    {"11", "云山壹号物业服务中心", "2", 8}, // ended a quarter into the period
};
// From mEndedDay on, this department issues no bills, and its department row and its office get
// that day as their end date.
constexpr int kEndedDepartment = 10; // index of "11"

struct OfficeDef {
    const char* code;
    const char* name; // nullptr: NULL in the database
    // Offices of one department must sit next to each other in kOffices, because officeOf picks
    // among consecutive entries.
    int department;   // index into kDepartments
    const char* community;
};

// Several entries exist only for the report cases: department index 7 has two offices, office "04"
// has a CR LF in its name, and office "09" has no name. The department of "09" has ended, which
// keeps the unnamed-office rule for listed departments satisfied.
constexpr OfficeDef kOffices[] = {
    {"01", "阳光花园管理处", 3, "阳光花园"},
    {"02", "翠湖苑管理处", 4, "翠湖苑"},
    {"03", "金色家园管理处", 5, "金色家园"},
    {"04", "滨江华府\r\n管理处", 6, "滨江华府"},
    {"05", "锦绣商业广场A区管理处", 7, "锦绣商业广场A区"},
    {"06", "锦绣商业广场B区管理处", 7, "锦绣商业广场B区"},
    {"07", "碧桂湾管理处", 8, "碧桂湾"},
    {"08", "海棠湾管理处", 9, "海棠湾"},
    {"09", nullptr, 10, "云山壹号"},
};
// Index of office "09", which ends on the same day as its department.
constexpr int kEndedOffice = 8;

enum class NumberStyle { Paper, Digital };

struct BillTypeDef {
    const char* code;
    const char* name;
    int fixedAmount;
    const char* category;
    int weight;
    NumberStyle style;
    // Bills per slip: after this many bills of one department and type, slipFor opens a new slip
    // and restarts the numbering at a random value.
    int slipCapacity;
    const char* invoiceCode; // 发票代码 of its bills; nullptr: NULL
};

constexpr BillTypeDef kBillTypes[] = {
    {"01", "增值税专用发票", 0, "发票", 90, NumberStyle::Paper, 250, "01"},
    {"02", "增值税普通发票", 0, "发票", 200, NumberStyle::Paper, 250, "04"},
    {"03", "增值税电子普通发票", 0, "发票", 170, NumberStyle::Paper, 1000, "10"},
    {"04", "增值税电子专用发票", 0, "发票", 20, NumberStyle::Paper, 1000, "08"},
    {"05", "电子发票", 0, "发票", 90, NumberStyle::Paper, 1000, "11"},
    {"06", "全电发票", 0, "发票", 140, NumberStyle::Digital, 5000, nullptr},
    {"07", "收据", 0, "收据", 150, NumberStyle::Paper, 100, nullptr},
    {"08", "定额发票", 1, "发票", 30, NumberStyle::Paper, 500, "04"},
};
// Index of 增值税专用发票, whose invoice code drawInvoiceCode sometimes lengthens.
constexpr int kSpecialType = 0;
// Index of 全电发票, the only Digital type and the one replacements switch to half the time.
constexpr int kDigitalType = 5;

struct ItemDef {
    const char* name;
    const char* category;
    // Rates are whole percents; writeChargeItems stores them as fractions in setupsfxm and as
    // whole numbers in the tax-control table.
    int ratePercent; // -1: NULL
    int minYuan;
    int maxYuan;
    int weight;
};

// The first items are the ones every demo needs (parking, the maintenance fund, names with
// brackets and a percent sign, every tax rate); more are numbered "其他收费NN".
constexpr ItemDef kItems[] = {
    {"物业管理费", "物业服务", 6, 80, 3000, 400},
    {"停车管理费", "停车管理", 6, 60, 600, 120},
    {"维修资金", "代收代付", 0, 500, 20000, 3},
    {"车位费(地上)", "停车位租赁", 9, 150, 800, 50},
    {"管理费（商铺）", "物业服务", 6, 500, 8000, 40},
    {"临时停车费", "临时停车", 5, 5, 120, 90},
    {"水费", "代收水电", 3, 20, 400, 150},
    {"电费", "代收水电", 13, 30, 900, 150},
    {"装修押金", "押金", -1, 1000, 5000, 12},
    {"滞纳金(0.05%/日)", "其他", 6, 1, 200, 20},
    {"垃圾清运费", "物业服务", 6, 10, 300, 60},
    {"公共能耗分摊费", "物业服务", 6, 10, 200, 60},
    {"场地租赁费", "租赁", 9, 500, 6000, 25},
    {"车位费(地下)", "停车位租赁", 5, 200, 1200, 50},
    {"月卡停车费", "停车收费", 9, 150, 600, 60},
    {"燃气费", "代收代付", 9, 20, 500, 40},
    {"有偿服务费", "其他服务", 6, 20, 800, 30},
    {"装修管理费", "物业服务", 6, 200, 3000, 15},
    {"广告位租金", "租赁", 9, 800, 9000, 10},
    {"门禁卡工本费", "其他", 13, 10, 50, 25},
    {"二次供水费", "代收水电", 3, 10, 150, 40},
    {"空调能源费", "能源", 13, 100, 2000, 30},
    {"电梯运行费", "物业服务", 6, 20, 300, 40},
    {"代收有线电视费", "代收代付", 0, 20, 300, 20},
    {"保洁服务费", "其他服务", 6, 50, 1500, 25},
};
// Index of 维修资金. It is kept out of mItemPick, so only the departments in
// kMaintenanceFundDepartments bill it.
constexpr int kMaintenanceFundItem = 2;
// Rates of the numbered extra items in turn: the first extra item gets 6, the seventh gets 6
// again.
constexpr int kExtraItemRates[] = {6, 9, 13, 3, 5, 0};

// Departments whose bills may carry the maintenance fund (the others never do).
constexpr int kMaintenanceFundDepartments[] = {3, 6};

struct PaymentDef {
    const char* name; // nullptr: NULL on the bill
    int weight;
    bool listed;    // in 收款方式列表
    // An online payment gets a transaction number, but only when the bill is collected.
    bool online;    // carries a transaction number
};

// " 现金 " and "微信" are left out of 收款方式列表 and the last entry puts NULL on the bill; each of these
// exists for one report case.
constexpr PaymentDef kPayments[] = {
    {"现金", 150, true, false},
    {"微信支付", 250, true, true},
    {"支付宝", 150, true, true},
    {"银行转账", 200, true, false},
    {"POS刷卡", 150, true, true},
    {"支票", 20, true, false},
    {" 现金 ", 20, false, false},
    {"微信", 50, false, true},
    {nullptr, 10, false, false},
};

constexpr const char* kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱", "胡",
                                     "郭", "何", "林", "高", "罗", "郑", "梁", "谢", "宋", "唐", "许", "邓", "冯", "韩", "曹"};
constexpr const char* kGivenChars[] = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰", "娟",
                                       "涛", "明", "超", "秀", "霞", "平", "刚", "桂", "英", "华", "建", "国", "文", "辉",
                                       "玲", "鹏", "斌", "宇", "浩", "凯", "欣", "婷", "晨", "睿", "嘉", "怡"};
constexpr const char* kCompanies[] = {"深圳市前海云帆科技有限公司", "广州市粤信餐饮管理有限公司", "上海禾木文化传播有限公司",
                                      "杭州青石贸易有限公司", "佛山市顺景建材有限公司", "东莞市恒通物流有限公司",
                                      "中国建设银行股份有限公司深圳分行", "惠州市鑫源便利店", "珠海横琴瑞康医疗器械有限公司",
                                      "苏州工业园区星辰教育咨询有限公司"};

// The share of one bill with this many lines (1 … 6), in per mille.
constexpr int kLineCountWeights[] = {150, 200, 250, 200, 120, 80};
// Six: the length of every BillLine array.
constexpr int kMaxLines = int(std::size(kLineCountWeights));
constexpr int kMeanLinesPerMille = 3180; // 1×150 + 2×200 + … + 6×80

// ---------------------------------------------------------------------------------------

struct ChargeItemRow {
    std::string code;
    std::string name;
    std::string category;
    // Kept with its -1 sentinel so both writers and drawLines can tell an item without rate.
    int ratePercent; // -1: NULL
    int minYuan;
    int maxYuan;
};

// A bill kept for a while after it was written, so that later bills can exchange with it,
// replace it or repeat its number.
struct RecentBill {
    qint64 id;
    std::string number;
    std::string slip;
    int type;
    int day;
};

// A bill the further tables (owners' postings, vouchers) refer to.
struct PostedBill {
    std::string number;
    std::string slip;
    int office;
    std::string collected;
    std::string payment;
    std::string cashier;
    std::string itemCode;
    // Amount of the bill's first line only, which writeFurtherTables posts as the gross amount.
    qint64 cents;
    // That line's amount less its tax; a NULL tax counts as 0.
    qint64 netCents;
};

struct Slip {
    std::string code;
    // Next bill number on this slip; billNumber turns it into text.
    qint64 nextNumber = 0;
    // Zero both before the first bill and once the slip is full; either way slipFor opens a new
    // slip.
    int remaining = 0;
};

// Tax of an amount that includes it: amount × rate / (1 + rate), to the cent, halves away
// from zero.
qint64 taxOf(qint64 cents, int ratePercent)
{
    // The rounded value is (2|n| + d) / (2d) = floor(|n| / d + 1/2), and the sign is put back
    // afterwards. For 10000 cents at 6%: n = 60000, d = 106, (120000 + 106) / 212 = 566, against
    // the exact 566.04. −10000 gives −566.
    const qint64 numerator = cents * ratePercent;
    const qint64 denominator = 100 + ratePercent;
    const qint64 magnitude = ((numerator < 0 ? -numerator : numerator) * 2 + denominator) / (2 * denominator);
    return numerator < 0 ? -magnitude : magnitude;
}

class Generator {
public:
    // The options are held by reference and must outlive the Generator. mDays counts the period's
    // days inclusive: 1 to 31 May gives daysTo 30, plus 1, so 31.
    Generator(const GeneratorOptions& options, Database& db)
        : mOptions(options), mDb(db), mRandom((quint64(options.seed) << 32) ^ 0x4B455354ULL),
          mDays(int(options.firstDay.daysTo(options.lastDay)) + 1)
    {
        // Day texts for the period and a margin after it (late collections, voids, refunds).
        for (int d = 0; d < mDays + 400; ++d)
            mDayTexts.push_back(options.firstDay.addDays(d).toString(QStringLiteral("yyyy-MM-dd")).toStdString());
        // A quarter into the period, rounded down: 31 days put the end on day 7, so bills of the
        // ended department stop after day 6.
        mEndedDay = mDays / 4;
    }

    // The order is required: later writers read mStaff from writeDepartments, mItems from
    // writeChargeItems and mPosted from writeBills. It also fixes the sequence of random draws, so
    // reordering changes every row for a given seed.
    GeneratorResult run()
    {
        writeDepartments();
        writeBillTypes();
        writeChargeItems();
        writePayments();
        writeBills();
        writeFurtherTables();
        return mResult;
    }

private:
    // Days past the stored margin read as its last day, and negative days read as the first.
    std::string dayText(int day) const { return mDayTexts[size_t(std::clamp(day, 0, int(mDayTexts.size()) - 1))]; }
    std::string dateTime(int day)
    {
        // A time between 08:00:00 and 18:59:59. For example, 30000 seconds give " 08:20:00".
        const qint64 seconds = mRandom.between(8 * 3600, 19 * 3600 - 1);
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, " %02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
        return dayText(day) + buffer;
    }
    // The "yyyy-MM" start of the day's text.
    std::string monthText(int day) const { return dayText(day).substr(0, 7); }
    std::string personName()
    {
        std::string name = kSurnames[mRandom.below(std::size(kSurnames))];
        // The given name has two characters with a 70% chance, otherwise one.
        const int length = mRandom.chance(700) ? 2 : 1;
        for (int i = 0; i < length; ++i)
            name += kGivenChars[mRandom.below(std::size(kGivenChars))];
        return name;
    }
    std::string digits(int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += char('0' + mRandom.below(10));
        return text;
    }

    void writeDepartments();
    void writeBillTypes();
    void writeChargeItems();
    void writePayments();
    void writeBills();
    void writeFurtherTables();

    enum class BillEvent { None, Voided, Refunded, Negative, Exchange, Replacement, SharedNumber };
    struct BillLine {
        int item = 0;
        qint64 cents = 0;
        std::optional<qint64> tax; // NULL now and then
    };
    struct Collection {
        std::optional<std::string> when; // NULL: not collected
        int preIssued = 0;
    };

    void preparePickers();
    BillEvent drawEvent(qint64 index);
    std::optional<RecentBill> takeEarlier(int department, BillEvent event);
    Collection drawCollection(int day, const std::string& issued, bool negative);
    std::optional<std::string> drawPayer();
    std::optional<std::string> drawAddress(int office);
    std::optional<std::string> drawInvoiceCode(int type);
    // Fills `count` lines; returns the bill's amount in cents.
    qint64 drawLines(int department, int count, bool negative, std::array<BillLine, kMaxLines>& lines);

    int pickDepartment(int day);
    int officeOf(int department);
    Slip& slipFor(int department, int type, int day);
    std::string openSlip(int type, int day);
    std::string billNumber(int type, qint64 number) const;

    const GeneratorOptions& mOptions;
    Database& mDb;
    Random mRandom;
    int mDays;
    int mEndedDay;
    std::vector<std::string> mDayTexts;
    std::vector<ChargeItemRow> mItems;
    // Indexed like kDepartments; drawn in writeDepartments, one pair per department.
    std::vector<std::array<std::string, 2>> mStaff; // per department: cashier, issuer
    // Indexed department × number of types + type, so each department numbers each type on its own
    // slips.
    std::vector<Slip> mSlips;                         // per department × type
    // Shared by all slips, so every slip code is unique across departments and types.
    qint64 mSlipCounter = 0;
    // Per department, the last bills (up to 64) that later bills may exchange with, replace or
    // repeat the number of.
    std::vector<std::deque<RecentBill>> mRecent;
    // At most 80 collected, positive bills with a named payment, used by writeFurtherTables.
    std::vector<PostedBill> mPosted;
    WeightedPick mTypePick, mPaymentPick, mLineCountPick, mItemPick, mFundItemPick;
    GeneratorResult mResult;
};

void Generator::writeDepartments()
{
    Statement department(mDb, insertSql("职能部门new", {"职能部门编号", "职能部门名称", "终止日期"}));
    Statement parent(mDb, insertSql("上级部门new", {"职能部门编号", "上级部门编号", "终止日期"}));
    Statement office(mDb, insertSql("设置管理处", {"GYD_DH", "GYD_Name", "对应部门代号", "终止日期"}));
    // Ends at midnight of mEndedDay, so every bill that department issues, being dated before that
    // day, stays before the end.
    const std::string ended = dayText(mEndedDay) + " 00:00:00";
    for (int i = 0; i < int(std::size(kDepartments)); ++i) {
        const DepartmentDef& d = kDepartments[i];
        department.run({d.code, d.name, i == kEndedDepartment ? Cell(ended) : Cell(nullptr)});
        if (d.parent)
            parent.run({d.code, d.parent, nullptr});
        // One cashier and one issuer per department, drawn in department order.
        mStaff.push_back({personName(), personName()});
    }
    // "10" moved from the southern to the eastern region: its old link has ended.
    parent.run({"10", "2", dayText(0).substr(0, 4) + "-01-01 00:00:00"});
    for (int i = 0; i < int(std::size(kOffices)); ++i) {
        const OfficeDef& o = kOffices[i];
        office.run({o.code, o.name, kDepartments[o.department].code, i == kEndedOffice ? Cell(ended) : Cell(nullptr)});
    }
}

void Generator::writeBillTypes()
{
    Statement type(mDb, insertSql("票据类型", {"票据类型代号", "票据类型", "定额", "类别"}));
    for (const BillTypeDef& t : kBillTypes)
        type.run({t.code, t.name, t.fixedAmount, t.category});
}

void Generator::writeChargeItems()
{
    // Codes are the 1-based index at least two digits wide: item 26 gets "26", named 其他收费01, with
    // rate 6. From 100 items on, the codes have three digits.
    for (int i = 0; i < mOptions.chargeItems; ++i) {
        ChargeItemRow item;
        item.code = format("%02lld", i + 1);
        if (i < int(std::size(kItems))) {
            const ItemDef& d = kItems[i];
            item.name = d.name;
            item.category = d.category;
            item.ratePercent = d.ratePercent;
            item.minYuan = d.minYuan;
            item.maxYuan = d.maxYuan;
        } else {
            const int extra = i - int(std::size(kItems));
            item.name = format("其他收费%02lld", extra + 1);
            item.category = "其他";
            item.ratePercent = kExtraItemRates[extra % std::size(kExtraItemRates)];
            item.minYuan = 10;
            item.maxYuan = 500;
        }
        mItems.push_back(item);
    }
    Statement item(mDb, insertSql("setupsfxm", {"dh", "XM", "税率", "收费类别", "显示名称"}));
    Statement taxControl(mDb, insertSql("税控盘收费项目设置", {"DH", "管理处", "税率"}));
    for (const ChargeItemRow& i : mItems) {
        // The rate goes in as a fraction (6 becomes 0.06), or NULL for an item without one.
        item.run({i.code, i.name, i.ratePercent < 0 ? Cell(nullptr) : Cell(i.ratePercent / 100.0), i.category, i.name});
        // An item without a rate was never set up on a tax-control device.
        if (i.ratePercent < 0)
            continue;
        for (const OfficeDef& o : kOffices)
            taxControl.run({i.code, o.code, double(i.ratePercent)});
    }
}

void Generator::writePayments()
{
    Statement payment(mDb, insertSql("收款方式列表", {"收款方式"}));
    for (const PaymentDef& p : kPayments) {
        // Only listed methods go in, so the unlisted ones appear on bills alone.
        if (p.listed)
            payment.run({p.name});
    }
}

int Generator::pickDepartment(int day)
{
    // Function-level statics, built once per process from constant tables, so every Generator
    // shares them. Departments of weight 0 (the headquarters and both regions) are never picked.
    static const WeightedPick before = [] {
        std::vector<int> weights;
        for (const DepartmentDef& d : kDepartments)
            weights.push_back(d.billWeight);
        return WeightedPick(weights);
    }();
    static const WeightedPick after = [] {
        std::vector<int> weights;
        for (int i = 0; i < int(std::size(kDepartments)); ++i)
            weights.push_back(i == kEndedDepartment ? 0 : kDepartments[i].billWeight);
        return WeightedPick(weights);
    }();
    // From mEndedDay on, the ended department has weight 0 and can no longer be picked.
    return (day < mEndedDay ? before : after).pick(mRandom);
}

int Generator::officeOf(int department)
{
    int first = -1;
    int count = 0;
    for (int i = 0; i < int(std::size(kOffices)); ++i) {
        if (kOffices[i].department == department) {
            if (first < 0)
                first = i;
            ++count;
        }
    }
    // A single office is returned without a draw. Several offices draw one at random among the
    // consecutive entries from the first. Only the departments of weight 0 have no office, and
    // they are never picked, so -1 is not returned for a picked department.
    return count <= 1 ? first : first + int(mRandom.below(quint64(count)));
}

std::string Generator::openSlip(int type, int day)
{
    Statement slip(mDb, insertSql("票据入库单", {"入库单编号", "票据类型编号"}));
    // "RK", the day's year and month, and the running counter: the twelfth slip, opened on a day
    // in May 2023, is "RK202305-00012".
    std::string code = "RK" + dayText(day).substr(0, 4) + dayText(day).substr(5, 2) + format("-%05lld", ++mSlipCounter);
    slip.run({code, kBillTypes[type].code});
    return code;
}

Slip& Generator::slipFor(int department, int type, int day)
{
    Slip& slip = mSlips[size_t(department) * std::size(kBillTypes) + size_t(type)];
    if (slip.remaining == 0) {
        const BillTypeDef& t = kBillTypes[type];
        slip.code = openSlip(type, day);
        slip.remaining = t.slipCapacity;
        // Digital numbers start at a random multiple of 1000 below 10^15, leaving room to count
        // within a slip. Paper numbers start between 1000000 and 89999999, so even with a slip's
        // capacity added they keep 8 digits.
        slip.nextNumber = t.style == NumberStyle::Digital ? mRandom.between(1, 999999999999LL) * 1000
                                                          : mRandom.between(1000000, 89999999);
    }
    return slip;
}

std::string Generator::billNumber(int type, qint64 number) const
{
    if (kBillTypes[type].style == NumberStyle::Digital)
        return dayText(0).substr(2, 2) + "44" + format("%016lld", number);
    // Paper numbers are zero-padded to 8 digits.
    return format("%08lld", number);
}

void Generator::preparePickers()
{
    std::vector<int> weights;
    for (const BillTypeDef& t : kBillTypes)
        weights.push_back(t.weight);
    mTypePick = WeightedPick(weights);
    weights.clear();
    for (const PaymentDef& p : kPayments)
        weights.push_back(p.weight);
    mPaymentPick = WeightedPick(weights);
    // Picks an index 0 … 5; writeBills adds 1 to get the line count.
    mLineCountPick = WeightedPick(std::vector<int>(std::begin(kLineCountWeights), std::end(kLineCountWeights)));

    std::vector<int> items;
    std::vector<int> fundItems;
    for (int i = 0; i < int(mItems.size()); ++i) {
        // Numbered extra items all weigh 10.
        const int w = i < int(std::size(kItems)) ? kItems[i].weight : 10;
        items.push_back(i == kMaintenanceFundItem ? 0 : w);
        // The fund has weight 0 for ordinary departments and ten times its weight (30) for the
        // fund departments; every other item weighs the same in both pickers.
        fundItems.push_back(i == kMaintenanceFundItem ? w * 10 : w);
    }
    // With the maintenance fund as the only item, every department may bill it.
    mItemPick = WeightedPick(items).empty() ? WeightedPick(fundItems) : WeightedPick(items);
    mFundItemPick = WeightedPick(fundItems);
}

Generator::BillEvent Generator::drawEvent(qint64 index)
{
    // Exactly one draw per bill, taken as per mille ranges: 0–19 voided, 20–29 refunded, 30–44
    // negative, 45–54 exchange, 55–69 replacement, 70–71 shared number, the rest none.
    const quint64 draw = mRandom.below(1000);
    if (draw < 20)
        return BillEvent::Voided;
    if (draw < 30)
        return BillEvent::Refunded;
    if (draw < 45)
        return BillEvent::Negative;
    if (draw < 55)
        return BillEvent::Exchange;
    if (draw < 70)
        return BillEvent::Replacement;
    // Rare, so also one in every thousand bills for certain.
    if (draw < 72 || index % 1000 == 500)
        return BillEvent::SharedNumber;
    return BillEvent::None;
}

std::optional<RecentBill> Generator::takeEarlier(int department, BillEvent event)
{
    // Only bills written with no event or as negatives enter this deque, so a bill that was itself
    // voided, exchanged or replaced is never picked.
    std::deque<RecentBill>& recent = mRecent[size_t(department)];
    if (recent.empty())
        return std::nullopt;
    const size_t pick = size_t(mRandom.below(recent.size()));
    RecentBill earlier = recent[pick];
    // A bill is exchanged or replaced once at most; its number may be repeated again.
    if (event != BillEvent::SharedNumber)
        recent.erase(recent.begin() + qsizetype(pick));
    return earlier;
}

// Starts as collected at the moment of issue, then lets later draws change that. Each else-if
// branch draws only when the branches above it were not taken, so its chance is conditional.
Generator::Collection Generator::drawCollection(int day, const std::string& issued, bool negative)
{
    Collection c;
    c.when = issued;
    if (!negative && mRandom.chance(60)) {
        // Pre-issued: collected some months later, or (also when that is after the period) never.
        c.preIssued = 1;
        // Three to 150 days after issue. A bill issued on day 10 of 31 and drawn 3 is collected on
        // day 13; drawn 40, it lands on day 50 ≥ 31 and stays uncollected.
        const int on = day + int(mRandom.between(3, 150));
        if (mRandom.chance(300) || on >= mDays)
            c.when.reset();
        else
            c.when = dateTime(on);
    } else if (mRandom.chance(40)) {
        // A late collection may fall after the period; dayText covers 400 days beyond it and
        // clamps anything further.
        c.when = dateTime(day + int(mRandom.between(1, 60)));
    } else if (mRandom.chance(5)) {
        c.when.reset();
    }
    return c;
}

std::optional<std::string> Generator::drawPayer()
{
    // 0 … 4 give no payer, 5 … 124 a company, the rest a person.
    const quint64 draw = mRandom.below(1000);
    if (draw < 5)
        return std::nullopt;
    std::string payer = draw < 125 ? std::string(kCompanies[mRandom.below(std::size(kCompanies))]) : personName();
    // A second name is added after a CR LF in 1% of cases, or after a bare LF in 0.3% of those
    // left.
    if (mRandom.chance(10))
        payer += "\r\n" + personName();
    else if (mRandom.chance(3))
        payer += "\n" + personName();
    return payer;
}

std::optional<std::string> Generator::drawAddress(int office)
{
    if (mRandom.chance(100))
        return std::nullopt;
    // The building is 1–24 and the unit 1–4. The room is floor × 100 + door: a floor draw of 7 and
    // a door draw of 3 give "703室".
    const std::string building = format("%lld栋", mRandom.between(1, 24));
    const std::string unit = format("%lld单元", mRandom.between(1, 4));
    const std::string room = format("%lld室", mRandom.between(1, 32) * 100 + mRandom.between(1, 6));
    // A CR LF between building and unit in 0.5% of addresses.
    return std::string(kOffices[office].community) + building + (mRandom.chance(5) ? "\r\n" : "") + unit + room;
}

std::optional<std::string> Generator::drawInvoiceCode(int type)
{
    const char* code = kBillTypes[type].invoiceCode;
    // Types without an invoice code give NULL.
    if (!code)
        return std::nullopt;
    // Older special invoices carry a long code instead of "01".
    if (type == kSpecialType && mRandom.chance(150))
        return "44002" + digits(5);
    return std::string(code);
}

qint64 Generator::drawLines(int department, int count, bool negative, std::array<BillLine, kMaxLines>& lines)
{
    // Only departments with index 3 or 6, codes "4" and "7", may bill the maintenance fund.
    const bool fundAllowed = std::find(std::begin(kMaintenanceFundDepartments), std::end(kMaintenanceFundDepartments), department)
                             != std::end(kMaintenanceFundDepartments);
    const WeightedPick& picker = fundAllowed ? mFundItemPick : mItemPick;
    qint64 total = 0;
    for (int k = 0; k < count; ++k) {
        int item = picker.pick(mRandom);
        // Mostly distinct items; now and then a second line of the same item.
        auto repeated = [&] {
            return std::any_of(lines.begin(), lines.begin() + k, [item](const BillLine& l) { return l.item == item; });
        };
        // Redraws up to four times while the item repeats an earlier line of this bill. Each
        // repeat stops the redrawing with a 10% chance, so now and then a repeat remains. The
        // chance is only drawn when a repeat was found.
        for (int tries = 0; tries < 4 && repeated() && !mRandom.chance(100); ++tries)
            item = picker.pick(mRandom);
        const ChargeItemRow& it = mItems[size_t(item)];
        // Uniform in cents between the item's minimum and maximum, both inclusive.
        qint64 cents = mRandom.between(qint64(it.minYuan) * 100, qint64(it.maxYuan) * 100);
        if (negative)
            cents = -cents;
        std::optional<qint64> tax;
        // 2% of lines of a rated item get a NULL tax; lines of an item without rate always do.
        if (it.ratePercent >= 0 && !mRandom.chance(20))
            tax = taxOf(cents, it.ratePercent);
        lines[size_t(k)] = {item, cents, tax};
        // The return value is the sum of the very amounts stored on the lines, which keeps a
        // bill's amount equal to the sum of its lines.
        total += cents;
    }
    return total;
}

void Generator::writeBills()
{
    Statement bill(mDb, insertSql("票据", {"ID", "票据编号", "入库单编号", "开票日期", "收款日期", "作废日期", "退票日期", "内换日期",
                                          "内换票据编号", "对应调换票据入库单", "被换票票据编号", "被换票入库单编号", "开票部门编号",
                                          "金额", "收款方式", "付款人", "地址", "预开", "收款人", "开票人", "交易订单号", "发票代码"}));
    Statement line(mDb, insertSql("票据开票数据", {"票据编号", "入库单编号", "票据id", "收费项目代号", "金额", "税额", "税率", "项目", "摘要"}));
    Statement exchanged(mDb, "UPDATE 票据 SET 内换日期=?, 内换票据编号=?, 对应调换票据入库单=? WHERE ID=?");
    Statement refunded(mDb, "UPDATE 票据 SET 退票日期=? WHERE ID=?");

    mSlips.assign(std::size(kDepartments) * std::size(kBillTypes), Slip());
    mRecent.assign(std::size(kDepartments), {});
    preparePickers();

    // Any lines above 0 switch to lines mode, in which bills is ignored.
    const bool byLines = mOptions.lines > 0;
    // The bills are spread evenly over the period, in issue order.
    const qint64 expectedBills = byLines ? std::max<qint64>(1, mOptions.lines * 1000 / kMeanLinesPerMille) : mOptions.bills;

    // In lines mode the loop runs until the line total is reached, which may take more or fewer
    // bills than expected.
    for (qint64 i = 0; byLines ? mResult.lines < mOptions.lines : i < mOptions.bills; ++i) {
        const qint64 id = i + 1;
        // Bill i falls on day i × mDays / expectedBills: with 300 bills over 31 days, bill 150 is
        // on day 15. Bills beyond the estimate are clamped to the last day.
        const int day = int(std::min<qint64>(mDays - 1, i * mDays / expectedBills));
        const int department = pickDepartment(day);
        const int office = officeOf(department);

        BillEvent event = drawEvent(i);
        std::optional<RecentBill> earlier;
        if (event == BillEvent::Exchange || event == BillEvent::Replacement || event == BillEvent::SharedNumber) {
            earlier = takeEarlier(department, event);
            // With no earlier bill to refer to, the bill falls back to an ordinary one.
            if (!earlier)
                event = BillEvent::None;
        }

        // Drawn for every bill, even when the event below replaces it, so the number of draws does
        // not depend on the event.
        int type = mTypePick.pick(mRandom);
        std::string number;
        std::string slip;
        if (event == BillEvent::SharedNumber) {
            // Another slip of the same type whose numbering repeats an earlier bill's number.
            type = earlier->type;
            number = earlier->number;
            // A fresh slip holding only this bill, outside slipFor, so the department's current
            // slip and its numbering are left alone.
            slip = openSlip(type, day);
        } else {
            if (event == BillEvent::Replacement)
                type = mRandom.chance(500) ? kDigitalType : earlier->type;
            Slip& s = slipFor(department, type, day);
            // Takes the slip's number and advances it, and uses up one of its places.
            number = billNumber(type, s.nextNumber++);
            slip = s.code;
            --s.remaining;
        }

        const std::string issued = dateTime(day);
        // Besides the dedicated events, 15% of replacements are negative and 10% are voided.
        const bool negative = event == BillEvent::Negative || (event == BillEvent::Replacement && mRandom.chance(150));
        const bool voided = event == BillEvent::Voided || (event == BillEvent::Replacement && mRandom.chance(100));
        const Collection collection = drawCollection(day, issued, negative);

        // Drawn for every bill; the name, transaction number and cashier are only kept when the
        // bill was collected.
        const PaymentDef& payment = kPayments[mPaymentPick.pick(mRandom)];
        std::optional<std::string> paymentName, orderNumber, cashier;
        if (collection.when) {
            if (payment.name)
                paymentName = payment.name;
            if (payment.online)
                orderNumber = dayText(day).substr(0, 4) + digits(24);
            cashier = mStaff[size_t(department)][0];
        }
        const std::optional<std::string> payer = drawPayer();
        const std::optional<std::string> address = drawAddress(office);
        const std::optional<std::string> invoiceCode = drawInvoiceCode(type);

        int lineCount = mLineCountPick.pick(mRandom) + 1;
        if (byLines)
            lineCount = int(std::min<qint64>(lineCount, mOptions.lines - mResult.lines));
        std::array<BillLine, kMaxLines> lines{};
        const qint64 billCents = drawLines(department, lineCount, negative, lines);

        std::optional<std::string> voidDay, refundDay;
        if (voided)
            voidDay = dateTime(std::min(mDays - 1, day + int(mRandom.between(0, 3))));
        if (event == BillEvent::Refunded)
            refundDay = dateTime(std::min(mDays - 1, day + int(mRandom.between(1, 30))));

        std::optional<std::string> exchangeDay, exchangeNumber, exchangeSlip, replacedNumber, replacedSlip;
        if (event == BillEvent::Exchange) {
            // Both bills of an internal exchange name each other.
            exchangeDay = issued;
            exchangeNumber = earlier->number;
            exchangeSlip = earlier->slip;
            // The earlier bill is updated to name this one, and this one names it back when its
            // row is inserted below. Both carry this bill's issue time as the exchange date.
            exchanged.run({issued, number, slip, earlier->id});
        } else if (event == BillEvent::Replacement) {
            replacedNumber = earlier->number;
            replacedSlip = earlier->slip;
            // Half of the replaced bills are also marked refunded at the moment of the
            // replacement.
            if (mRandom.chance(500))
                refunded.run({issued, earlier->id});
        }

        // The cells must follow the column order given when the statement was prepared.
        bill.run({id, number, slip, issued, collection.when, voidDay, refundDay, exchangeDay, exchangeNumber, exchangeSlip,
                  replacedNumber, replacedSlip, kDepartments[department].code, Cell::money(billCents), paymentName, payer, address,
                  collection.preIssued, cashier, mStaff[size_t(department)][1], orderNumber, invoiceCode});

        const std::string month = monthText(day);
        // The period text, e.g. "2023年05月"; each line's 摘要 is that period followed by the item
        // name.
        const std::string period = month.substr(0, 4) + "年" + month.substr(5, 2) + "月";
        for (int k = 0; k < lineCount; ++k) {
            const BillLine& l = lines[size_t(k)];
            const ChargeItemRow& it = mItems[size_t(l.item)];
            line.run({number, slip, id, it.code, Cell::money(l.cents), l.tax ? Cell::money(*l.tax) : Cell(nullptr),
                      it.ratePercent < 0 ? Cell(nullptr) : Cell(it.ratePercent / 100.0), it.name, period + it.name});
        }

        // Collected, positive bills with a named payment. The cashier and collection time are set
        // whenever the bill is collected, so both are present here.
        if (mPosted.size() < 80 && paymentName && !negative) {
            const BillLine& l = lines[0];
            mPosted.push_back({number, slip, office, *collection.when, *paymentName, *cashier, mItems[size_t(l.item)].code, l.cents,
                               l.cents - l.tax.value_or(0)});
        }
        // Only ordinary and negative bills may later be referred to. The deque is capped at 64,
        // dropping its oldest entry.
        if (event == BillEvent::None || event == BillEvent::Negative) {
            std::deque<RecentBill>& recent = mRecent[size_t(department)];
            recent.push_back({id, number, slip, type, day});
            if (recent.size() > 64)
                recent.pop_front();
        }
        ++mResult.bills;
        mResult.lines += lineCount;
    }
}

void Generator::writeFurtherTables()
{
    Statement post(mDb, insertSql("岗位权限设置", {"id", "组代号", "岗位代号", "授权"}));
    Statement privilege(mDb, insertSql("GroupPrivilege", {"GroupID", "FormName", "Popedom", "Memo"}));
    const char* forms[] = {"增值税开票明细表", "增值税预开明细表", "停车费明细表", "开票票据核对表", "增值税开票统计汇总表", "预开票汇总表"};
    // Fixed rows: three posts, and per report form one grant for G01 and one for G02, where G02 is
    // granted only the first three forms.
    post.run({1, "G01", "01", 1});
    post.run({2, "G02", "02", 1});
    post.run({3, "G03", "03", 0});
    for (int i = 0; i < int(std::size(forms)); ++i) {
        privilege.run({"G01", forms[i], 1, "统计报表"});
        privilege.run({"G02", forms[i], i < 3 ? 1 : 0, "统计报表"});
    }

    Statement building(mDb, insertSql("楼表", {"L_id", "管理处"}));
    Statement room(mDb, insertSql("室表", {"L_id", "S_ID", "室", "地址1", "地址2", "地址3", "地址4", "字1", "字2", "字3", "字4"}));
    Statement owner(mDb, insertSql("业主表", {"S_ID", "ZH_ID", "姓名"}));
    Statement space(mDb, insertSql("车位说明表", {"ID", "产权人", "管理处"}));
    Statement application(mDb, insertSql("车位申请登记表", {"登记ID", "车主姓名", "管理处"}));
    std::vector<std::vector<std::string>> ownersByOffice(std::size(kOffices));
    std::vector<std::vector<std::string>> spacesByOffice(std::size(kOffices));
    qint64 ownerCounter = 0;
    for (int o = 0; o < int(std::size(kOffices)); ++o) {
        const OfficeDef& office = kOffices[o];
        for (int b = 1; b <= 2; ++b) {
            const std::string buildingId = std::string(office.code) + format("-%02lld", b);
            building.run({buildingId, office.code});
            for (int r = 1; r <= 3; ++r) {
                // Room numbers are r × 3 followed by "01": "301", "601" and "901". Each office
                // thus gets 2 buildings of 3 rooms, and so 6 owners.
                const std::string roomNo = format("%lld01", r * 3);
                const std::string roomId = buildingId + "-" + roomNo;
                room.run({buildingId, roomId, roomNo, office.community, format("%lld栋", b), "1单元", roomNo + "室", "栋", "单元", "层", "室"});
                const std::string account = format("ZH%06lld", ++ownerCounter);
                owner.run({roomId, account, personName()});
                ownersByOffice[size_t(o)].push_back(account);
            }
        }
        for (int s = 1; s <= 3; ++s) {
            const std::string spaceId = std::string("CW") + office.code + format("%03lld", s);
            // The first space of each office belongs to 开发商; the others get a drawn name.
            space.run({spaceId, s == 1 ? std::string("开发商") : personName(), office.code});
            spacesByOffice[size_t(o)].push_back(spaceId);
            application.run({std::string("DJ") + office.code + format("%03lld", s), personName(), office.code});
        }
    }

    Statement voucher(mDb, insertSql("收入凭证", {"ID", "审批日期", "审批同意", "收款方式"}));
    constexpr int kVouchers = 8;
    for (int v = 1; v <= kVouchers; ++v)
        voucher.run({v, dateTime(std::min(mDays - 1, v * 7)), v == 5 ? 0 : 1, v == 8 ? "退款" : "银行转账"});

    Statement posting(mDb, insertSql("WYZJ", {"ZH_ID", "ZJ_LX", "zj_cny", "zj_je", "收入", "zj_skrq", "收款人", "收款方式", "票据入库单编号",
                                               "发票号码", "DJ_ID", "CW_ID"}));
    Statement attachment(mDb, insertSql("收入凭证附件清单", {"票据本编号", "票据编号", "凭证ID", "金额"}));
    for (int p = 0; p < int(mPosted.size()); ++p) {
        const PostedBill& b = mPosted[size_t(p)];
        const auto& owners = ownersByOffice[size_t(b.office)];
        const auto& spaces = spacesByOffice[size_t(b.office)];
        // The collection time's year and month, e.g. "2023-05-12 …" gives "202305".
        const std::string period = b.collected.substr(0, 4) + b.collected.substr(5, 2);
        // Owners cycle through the bill's office, and every fourth posting names a space. For p =
        // 13: owner index 13 % 6 = 1, and no space, since 13 % 4 = 1.
        posting.run({owners[size_t(p) % owners.size()], b.itemCode, period, Cell::money(b.cents), Cell::money(b.netCents),
                     b.collected, b.cashier, b.payment, b.slip, b.number, format("DJ%08lld", p + 1),
                     p % 4 == 0 ? Cell(spaces[size_t(p) % spaces.size()]) : Cell(nullptr)});
        // Every tenth attachment, from p = 3 on, lists the bill number with "(红冲)" appended.
        // Vouchers cycle 1 … 8: p = 13 goes to voucher 6 and gets the suffix.
        const std::string listed = p % 10 == 3 ? b.number + "(红冲)" : b.number;
        attachment.run({b.slip, listed, p % kVouchers + 1, Cell::money(b.cents)});
    }
}

// Runs the schema with its indexes set aside: rows go in first and the indexes are built
// once at the end, which is far quicker than keeping them up to date row by row.
std::vector<std::string> createTablesOnly(Database& db, const std::string& schema)
{
    // The schema runs in full first, then its explicit indexes are read back and dropped. Indexes
    // SQLite makes for constraints have no sql text and stay in place.
    db.exec(schema);
    std::vector<std::pair<std::string, std::string>> indexes;
    {
        // The listing statement is finalized in its own scope, so no read of sqlite_master is
        // still open while the indexes are dropped.
        Statement list(db, "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name");
        while (list.step())
            indexes.emplace_back(list.text(0), list.text(1));
    }
    std::vector<std::string> statements;
    for (const auto& [name, sql] : indexes) {
        db.exec("DROP INDEX \"" + name + "\"");
        statements.push_back(sql);
    }
    // The CREATE INDEX texts in name order, for GenerateDatabase to run after the rows are in.
    return statements;
}

} // namespace

QString GeneratorSchemaText()
{
    // Read from a Qt resource; an empty result, which GenerateDatabase treats as a missing schema,
    // means it could not be opened.
    QFile file(QStringLiteral(":/kestrune/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Returns the first problem found, or an empty string when the options are usable.
QString ValidateGeneratorOptions(const GeneratorOptions& options)
{
    // Negative bills only matter when lines is 0, because any lines above 0 make bills ignored.
    if (options.lines < 0 || (options.lines == 0 && options.bills < 0))
        return QStringLiteral("the number of bills or lines must not be negative");
    // One to 999 items; the codes are then at most three digits.
    if (options.chargeItems < 1 || options.chargeItems > 999)
        return QStringLiteral("the number of charge items must be between 1 and 999");
    // Both days must be valid; a period of a single day is allowed.
    if (!options.firstDay.isValid() || !options.lastDay.isValid() || options.lastDay < options.firstDay)
        return QStringLiteral("the period must have a first day on or before its last day");
    return {};
}

bool GenerateDatabase(const QString& path, const GeneratorOptions& options, QString* error, GeneratorResult* result)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    // Invalid options return before any file is touched.
    if (const QString problem = ValidateGeneratorOptions(options); !problem.isEmpty())
        return fail(problem);
    const QString schema = GeneratorSchemaText();
    if (schema.isEmpty())
        return fail(QStringLiteral("the built-in schema is missing"));

    // Written under a temporary name and renamed once complete, so that a failed run never
    // leaves a partial database where one is expected.
    const QString partialPath = path + QStringLiteral(".part");
    // Clears a leftover partial file, so SQLite starts from an empty one.
    QFile::remove(partialPath);
    try {
        GeneratorResult written;
        {
            Database db(partialPath.toUtf8().toStdString());
            // No journal and no syncing: a failed run's file is deleted rather than rolled back,
            // so neither is needed.
            db.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA temp_store=MEMORY;");
            // Everything up to COMMIT, the schema included, is one transaction.
            db.exec("BEGIN");
            const std::vector<std::string> indexes = createTablesOnly(db, schema.toStdString());
            // Built only after the tables exist, because the Generator's writers prepare
            // statements against them.
            Generator generator(options, db);
            written = generator.run();
            // The indexes are rebuilt once, over the finished rows.
            for (const std::string& index : indexes)
                db.exec(index);
            // Statistics, as a maintained database has them: the planner then knows how few
            // bills a department has in a period against all its bills.
            db.exec("ANALYZE");
            db.exec("COMMIT");
            // Closed explicitly so a close error is thrown and reported. Every Statement has been
            // destroyed by now, so none holds the handle open.
            db.close();
        }
        namespace fs = std::filesystem;
        // Paths go through UTF-16 so names outside the local 8-bit encoding survive. rename
        // replaces an existing file, and its own failure throws std::filesystem::error, which the
        // catch below handles.
        fs::rename(fs::path(partialPath.toStdU16String()), fs::path(path.toStdU16String()));
        // result is only written after a complete, renamed database.
        if (result)
            *result = written;
        return true;
    } catch (const std::exception& e) {
        // By now unwinding has closed the Database, so the partial file can be removed.
        QFile::remove(partialPath);
        return fail(QString::fromStdString(std::string(e.what())));
    }
}

} // namespace kestrune
