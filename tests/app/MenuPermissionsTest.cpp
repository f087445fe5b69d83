/*
 * Checks how the menu is enabled from the operator's post and a module. A SQLite fixture is seeded
 * with posts, groups and per-entry rights, and the rights are read through ReadMenuPermissions and
 * MDIForm1::权限设置. The tests cover how the query binds its values, the time-out it runs under, the
 * order of the rows it delivers, the menu entries left enabled, and how a failed read is reported.
 * The expected lists follow the order that enabledEntries walks.
 */
#include "app/MDIForm1.h"
#include "app/MenuPermissions.h"
#include "support/RecordingMessages.h"
#include "app/QStringPrinter.h"
#include "support/SqliteFixture.h"
#include "support/TsqlCheck.h"

#include <QAction>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kestrune {

namespace {

// Every seeded right for the module under test carries this value in Memo. The row with "其它" shows
// that a right for another module is left out.
const QString kModule = QStringLiteral("报表");

// Post "" (the operator context is empty) belongs to the granted group G1 and to group G2,
// whose grant is withdrawn.
void insertPermissions(SqliteFixture& db)
{
    // The empty post matches the empty operator context, so G1 and G2 are the candidate groups for
    // that post. G2's 授权 of 0 removes it, and G3 belongs to post P9, so only G1's rights should
    // reach the menu.
    const QStringList post = {QStringLiteral("组代号"), QStringLiteral("岗位代号"), QStringLiteral("授权")};
    db.insert(QStringLiteral("岗位权限设置"), post, {QStringLiteral("G1"), QStringLiteral(""), 1});
    db.insert(QStringLiteral("岗位权限设置"), post, {QStringLiteral("G2"), QStringLiteral(""), 0});
    db.insert(QStringLiteral("岗位权限设置"), post, {QStringLiteral("G3"), QStringLiteral("P9"), 1});
    const QStringList rights = {QStringLiteral("GroupID"), QStringLiteral("FormName"), QStringLiteral("Popedom"),
                                QStringLiteral("Memo")};
    // Writes one GroupPrivilege row, in which Popedom 1 grants the entry and 0 denies it.
    auto grant = [&](const char* group, const char* entry, int popedom, const QString& module) {
        db.insert(QStringLiteral("GroupPrivilege"), rights,
                  {QString::fromUtf8(group), QString::fromUtf8(entry), popedom, module});
    };
    grant("G1", "统计报表", 1, kModule);
    grant("G1", "增值税开票明细表", 1, kModule);
    grant("G1", "停车费明细表", 0, kModule);
    grant("G1", "预开票汇总表", 1, kModule); // granted and denied: the grant wins
    grant("G1", "预开票汇总表", 0, kModule);
    grant("G1", "关于软件", 0, kModule);      // a named row decides even for an always-enabled entry
    grant("G1", "不存在的菜单", 1, kModule);  // names no entry: skipped
    grant("G1", "开票票据核对表", 1, QStringLiteral("其它"));
    grant("G2", "增值税预开明细表", 1, kModule);
    grant("G3", "增值税开票统计汇总表", 1, kModule);
}

// Walks a fixed list of twelve entry names and fails the test for any name the form does not have.
// It returns the object names of the enabled entries, in this list's order.
QStringList enabledEntries(const MDIForm1& form)
{
    QStringList names;
    for (const char* name : {"统计报表", "停车费明细表", "增值税开票明细表", "增值税预开明细表", "开票票据核对表",
                             "增值税开票统计汇总表", "预开票汇总表", "退出系统", "退出", "关于", "关于软件", "联系我们"}) {
        const QAction* entry = form.menuEntry(QString::fromUtf8(name));
        EXPECT_NE(entry, nullptr) << name;
        if (entry && entry->isEnabled())
            names << entry->objectName();
    }
    return names;
}

// The value with a quote would widen the WHERE clause if it were pasted into the text. Each
// dialect must instead give two markers bound in order, post then module, and keep the value out
// of the text.
TEST(MenuPermissions, QueryBindsPostAndModuleInBothDialects)
{
    const QString hostile = QStringLiteral("x' Or '1'='1");
    for (SqlDialect dialect : {SqlDialect::sqlServer(), SqlDialect::sqlite()}) {
        const Query q = MenuPermissionQuery(dialect, hostile, kModule);
        EXPECT_EQ(countParameterMarkers(q.text), 2);
        EXPECT_EQ(q.values, (QVariantList{hostile, kModule}));
        EXPECT_FALSE(q.text.contains(hostile));
    }
    // An empty parse error means the SQL Server text is valid T-SQL.
    EXPECT_EQ(tsqlParseError(MenuPermissionQuery(SqlDialect::sqlServer(), QString(), kModule).text), QString());
}

// The permissions are read when the main window opens: a list query, which stops after
// 30 seconds even when a report query without a limit ran before it.
TEST(MenuPermissions, AreReadWithTheListTimeOutAfterAReport)
{
    SqliteFixture db;
    insertPermissions(db);
    Connection& c = db.connection();
    // The report statement runs first, under kReportQueryTimeout, so that a time-out carried over
    // from it would show up in the permission read.
    ResultSet report(c, {QStringLiteral("Select 1"), {}}, kReportQueryTimeout);
    ASSERT_TRUE(report.next());
    QList<int> seen;
    // Records the time-out of each statement run after this point. The expected single value of 30
    // shows that the read is one statement under the list time-out.
    c.setStatementWatcher([&](const Query&, QueryTimeout timeout) { seen.append(timeout.seconds); });
    ASSERT_TRUE(ReadMenuPermissions(c, QString(), kModule, [](const QString&, bool) {}).ok());
    EXPECT_EQ(seen, QList<int>{30});
}

TEST(MenuPermissions, RowsComeGrantLastForTheOperatorsPostAndModule)
{
    SqliteFixture db;
    insertPermissions(db);
    QStringList rows;
    const Status read = ReadMenuPermissions(db.connection(), QString(), kModule, [&](const QString& entry, bool enabled) {
        rows << entry + (enabled ? QStringLiteral("+") : QStringLiteral("-"));
    });
    ASSERT_TRUE(read.ok()) << read.error().description.toStdString();
    // There are seven G1 rows for this module. The G2 and G3 rows drop out by grant and post, and
    // 开票票据核对表 drops out by module. 预开票汇总表 comes back twice, once as a denial and once as a grant.
    ASSERT_EQ(rows.size(), 7);
    // Denials first, then grants (the order within each is the database's).
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(rows[i].endsWith(u'-')) << rows[i].toStdString();
    for (int i = 3; i < 7; ++i)
        EXPECT_TRUE(rows[i].endsWith(u'+')) << rows[i].toStdString();
    // Compared as a set because the database orders the rows within each half. The check still
    // shows that the unknown entry 不存在的菜单 is delivered and left for the form to skip.
    EXPECT_EQ(QSet<QString>(rows.begin(), rows.end()),
              (QSet<QString>{QStringLiteral("停车费明细表-"), QStringLiteral("预开票汇总表-"), QStringLiteral("关于软件-"),
                             QStringLiteral("统计报表+"), QStringLiteral("增值税开票明细表+"),
                             QStringLiteral("预开票汇总表+"), QStringLiteral("不存在的菜单+")}));
}

TEST(MenuPermissions, MenuFollowsThePermissionsOfThePost)
{
    SqliteFixture db;
    insertPermissions(db);
    db.openGlobal();
    QTemporaryDir dir;
    MDIForm1 form(dir.filePath(QStringLiteral("MDI.BMP")), nullptr);
    RecordingMessages recorder;

    form.权限设置(kModule);

    // 预开票汇总表 is enabled because its grant comes after its denial. 关于软件 is disabled by its denial
    // row. 增值税预开明细表, 开票票据核对表 and 增值税开票统计汇总表 stay disabled, excluded by G2's withdrawn grant, by
    // module and by post.
    EXPECT_EQ(enabledEntries(form),
              (QStringList{QStringLiteral("统计报表"), QStringLiteral("增值税开票明细表"), QStringLiteral("预开票汇总表"),
                           QStringLiteral("退出系统"), QStringLiteral("退出"), QStringLiteral("关于"),
                           QStringLiteral("联系我们")}));
    EXPECT_TRUE(recorder.boxes.isEmpty());

    // An unknown module grants nothing; the entries that are never restricted stay usable.
    MDIForm1 other(dir.filePath(QStringLiteral("MDI.BMP")), nullptr);
    // The quoted module is bound as a value, so it matches no row. Even 关于软件 stays enabled because
    // no denial row names it here.
    other.权限设置(QStringLiteral("报表' Or '1'='1"));
    EXPECT_EQ(enabledEntries(other), (QStringList{QStringLiteral("退出系统"), QStringLiteral("退出"),
                                                 QStringLiteral("关于"), QStringLiteral("关于软件"),
                                                 QStringLiteral("联系我们")}));
}

TEST(MenuPermissions, FailureIsReportedAndTheMenuStaysRestricted)
{
    SqliteFixture db;
    // Without the table the read fails, which takes the form down its error path.
    db.exec(QStringLiteral("Drop Table GroupPrivilege"));
    db.openGlobal();
    QTemporaryDir dir;
    MDIForm1 form(dir.filePath(QStringLiteral("MDI.BMP")), nullptr);
    RecordingMessages recorder;

    form.权限设置(kModule);

    ASSERT_EQ(recorder.boxes.size(), 1);
    EXPECT_EQ(recorder.boxes[0].title, QStringLiteral("提示"));
    EXPECT_FALSE(recorder.boxes[0].question);
    EXPECT_TRUE(recorder.boxes[0].text.startsWith(QStringLiteral("错误号："))) << recorder.boxes[0].text.toStdString();
    EXPECT_TRUE(recorder.boxes[0].text.contains(QStringLiteral("\n错误描述：")));
    EXPECT_TRUE(recorder.boxes[0].text.contains(QStringLiteral("GroupPrivilege")));
    // The menu is left as it is with no rights at all: only the entries that are never restricted
    // are usable.
    EXPECT_EQ(enabledEntries(form), (QStringList{QStringLiteral("退出系统"), QStringLiteral("退出"),
                                                 QStringLiteral("关于"), QStringLiteral("关于软件"),
                                                 QStringLiteral("联系我们")}));
}

TEST(MenuPermissions, ErrorText)
{
    // The text is "错误号：" and the number, a newline, then "错误描述：" and the description.
    EXPECT_EQ(MenuPermissionErrorText({-2147217865, QStringLiteral("对象名 'GroupPrivilege' 无效。")}),
              QStringLiteral("错误号：-2147217865\n错误描述：对象名 'GroupPrivilege' 无效。"));
}

} // namespace

} // namespace kestrune
