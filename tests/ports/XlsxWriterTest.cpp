/*
 * Checks that WriteXlsx and XlsxSheetWriter put a finished workbook at the target path and nothing
 * else. The workbook is built in a hidden temporary file in the target folder and replaces the
 * target only when complete. A failed write therefore leaves any earlier file byte for byte as it
 * was and no stray file behind. Errors carry a system error number and a description that starts
 * with the cause text from FileFailureCause and names the path or cell involved. The optional
 * per-row callback lets one test swap the temporary file for /dev/full in the middle of a write.
 */
#include "ports/XlsxWriter.h"

#include "support/XlsxReadBack.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace kestrune {

namespace {

// Two cells in different rows and columns give a small workbook whose A1 text and B2 number the
// tests read back.
SheetModel smallSheet(const QString& text)
{
    SheetModel sheet(2);
    sheet.setText(0, 0, text, 0);
    sheet.setNumber(1, 1, 42, 0);
    return sheet;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    // Succeeds only if every byte was written; a short write counts as failure.
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    // An unreadable or missing file gives an empty array, which never equals the expected earlier
    // content, so a lost file fails the comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A sheet the library refuses while writing: a cell longer than a spreadsheet cell holds.
SheetModel sheetThatFailsHalfway()
{
    SheetModel sheet(1);
    for (int r = 0; r < 50; ++r)
        sheet.setText(r, 0, u"行", 0);
    // Fifty ordinary rows come first, so the failure happens after writing has begun. The
    // 40000-character text sits in model row 50, which is cell A51.
    sheet.setText(50, 0, QString(40000, QLatin1Char('x')), 0);
    return sheet;
}

QStringList entries(const QString& folder)
{
    // Hidden and system entries are listed too, so a leftover dot-named temporary file would show
    // up; sorting by name makes the list comparable.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(XlsxWriter, WritesTheWorkbookUnderTheNameAndNothingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("月报.xlsx"));
    ASSERT_FALSE(WriteXlsx(smallSheet(QStringLiteral("你好")), path).has_value());
    // Only the target name may remain in the folder, so no temporary file is left behind after
    // success.
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("月报.xlsx")});

    const XlsxReadBack book = ReadBackXlsx(path);
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    EXPECT_EQ(book.sheets.size(), 1);
    EXPECT_EQ(book.text(QStringLiteral("A1")), QStringLiteral("你好"));
    EXPECT_EQ(book.number(QStringLiteral("B2")), 42);
    // A new workbook is readable by others like any document, not private as a temp file.
    EXPECT_TRUE(QFile::permissions(path) & QFileDevice::ReadOther);
}

TEST(XlsxWriter, ReplacesAnExistingFileWhenTheWorkbookIsComplete)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    ASSERT_TRUE(writeFile(path, "old content"));
    // The old bytes are replaced outright: the read-back finds the new text at A1.
    ASSERT_FALSE(WriteXlsx(smallSheet(QStringLiteral("new")), path).has_value());
    EXPECT_EQ(ReadBackXlsx(path).text(QStringLiteral("A1")), QStringLiteral("new"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("book.xlsx")});
}

TEST(XlsxWriter, AFailedWriteLeavesAnExistingFileAndNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    ASSERT_TRUE(writeFile(path, "the user's earlier workbook"));
    const auto error = WriteXlsx(sheetThatFailsHalfway(), path);
    ASSERT_TRUE(error.has_value());
    // The description must name the cell the library refused: A51, for model row 50, column 0.
    EXPECT_NE(error->Number, 0);
    EXPECT_TRUE(error->Description.contains(QStringLiteral("A51"))) << error->Description.toStdString();
    // The earlier file must be unchanged byte for byte, because the failed workbook never replaced
    // it.
    EXPECT_EQ(contentOf(path), QByteArray("the user's earlier workbook"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("book.xlsx")});
}

TEST(XlsxWriter, AFailedWriteLeavesNoFileWhereNoneWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    // With no earlier file, a failure must leave the folder empty, temporary file included.
    ASSERT_TRUE(WriteXlsx(sheetThatFailsHalfway(), path).has_value());
    EXPECT_TRUE(entries(dir.path()).isEmpty());
}

TEST(XlsxWriter, AFolderThatCannotBeWrittenGivesAnErrorAndNoFile)
{
    QTemporaryDir dir;
    const QString plainFile = dir.filePath(QStringLiteral("not-a-folder"));
    ASSERT_TRUE(writeFile(plainFile, ""));
    const QString targets[] = {
        dir.filePath(QStringLiteral("missing/book.xlsx")), // the folder does not exist
        plainFile + QStringLiteral("/book.xlsx"),          // a file stands where the folder should be
    };
    for (const QString& target : targets) {
        const auto error = WriteXlsx(smallSheet(QStringLiteral("x")), target);
        ASSERT_TRUE(error.has_value()) << target.toStdString();
        EXPECT_FALSE(error->Description.isEmpty());
        // Neither target may exist afterwards, and the listing below shows that no temporary file
        // was left beside the plain file either.
        EXPECT_FALSE(QFile::exists(target));
    }
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("not-a-folder")});
}

TEST(FileFailureCause, NamesTheCauseInTheUsersWords)
{
    // Each system error number maps to the cause text shown at the start of error descriptions,
    // and several numbers share one text. EIO and 0 give an empty string. EDQUOT is tested only
    // where the platform defines it.
    const struct {
        int systemError;
        const char16_t* cause;
    } cases[] = {
        {ENOSPC, u"磁盘空间不足"},
#ifdef EDQUOT
        {EDQUOT, u"磁盘空间不足"},
#endif
        {EACCES, u"没有写入权限"},
        {EPERM, u"没有写入权限"},
        {EROFS, u"没有写入权限"},
        {ENOENT, u"文件夹不存在"},
        {ENOTDIR, u"文件夹不存在"},
        {EIO, u""},
        {0, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileFailureCause(c.systemError), QString::fromUtf16(c.cause)) << c.systemError;
}

TEST(XlsxWriter, AMissingFolderIsNamedAsTheCause)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("missing/book.xlsx"));
    const auto error = WriteXlsx(smallSheet(QStringLiteral("x")), target);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Number, ENOENT);
    EXPECT_TRUE(error->Description.startsWith(QStringLiteral("文件夹不存在"))) << error->Description.toStdString();
    // The number is the system's ENOENT, and the description names the missing folder in native
    // separators.
    EXPECT_TRUE(error->Description.contains(QDir::toNativeSeparators(dir.filePath(QStringLiteral("missing")))));
}

// A folder no one may write in, root included: the kernel's own /sys.
TEST(XlsxWriter, AFolderWithoutWritePermissionIsNamedAsTheCause)
{
    const QString folder = QStringLiteral("/sys/kernel");
    // The test runs only if the folder exists and a probe file cannot be opened there, so the
    // refusal really comes from the system; otherwise it is skipped.
    if (!QFileInfo(folder).isDir() || QFile(folder + QStringLiteral("/.kestrune-probe")).open(QIODevice::WriteOnly))
        GTEST_SKIP() << "no folder here refuses every writer";
    const auto error = WriteXlsx(smallSheet(QStringLiteral("x")), folder + QStringLiteral("/book.xlsx"));
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->Description.startsWith(QStringLiteral("没有写入权限"))) << error->Description.toStdString();
    // The system decides which of the three permission errors comes back, so any of them is
    // accepted.
    EXPECT_TRUE(error->Number == EACCES || error->Number == EPERM || error->Number == EROFS) << error->Number;
}

// A full disk, played by /dev/full: while the rows are written, the temporary file the
// workbook will be saved to is swapped for a link to it, so saving meets "no space left".
TEST(XlsxWriter, AFullDiskIsNamedAsTheCauseAndTheOldFileStays)
{
    if (!QFileInfo(QStringLiteral("/dev/full")).exists())
        GTEST_SKIP() << "no /dev/full here";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    ASSERT_TRUE(writeFile(path, "the user's earlier workbook"));
    bool swapped = false;
    // At row 0 the single hidden temporary file is replaced by a symbolic link to /dev/full, so
    // the later save of the workbook hits ENOSPC.
    const auto error = WriteXlsx(smallSheet(QStringLiteral("x")), path, [&](int row) {
        if (row != 0)
            return;
        const QStringList temporary = QDir(dir.path()).entryList({QStringLiteral(".kestrune-*")}, QDir::Files | QDir::Hidden);
        // Exactly one dot-prefixed temporary file must exist at that point, which shows the
        // workbook is being built in the target folder itself.
        ASSERT_EQ(temporary.size(), 1);
        const QString name = dir.filePath(temporary.first());
        swapped = QFile::remove(name) && QFile::link(QStringLiteral("/dev/full"), name);
    });
    // swapped guards against a pass that proves nothing: without the link, the error checks below
    // would not exercise the full-disk path.
    ASSERT_TRUE(swapped);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Number, ENOSPC);
    EXPECT_TRUE(error->Description.startsWith(QStringLiteral("磁盘空间不足"))) << error->Description.toStdString();
    EXPECT_FALSE(error->Description.contains(QStringLiteral("ZIP"), Qt::CaseInsensitive)) << error->Description.toStdString();
    EXPECT_EQ(contentOf(path), QByteArray("the user's earlier workbook"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("book.xlsx")});
}

// A read-only file is never replaced, although the folder would let a rename replace it.
TEST(XlsxWriter, AReadOnlyFileIsNotReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    ASSERT_TRUE(writeFile(path, "the user's read-only workbook"));
    // Only the write bits on the file are removed and the folder stays writable, so a rename could
    // still replace the file; the refusal must come from the writer checking the file itself.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const auto error = WriteXlsx(smallSheet(QStringLiteral("new")), path);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Number, EACCES);
    // The description must mention the read-only state and give the full path in native
    // separators.
    EXPECT_TRUE(error->Description.contains(QStringLiteral("只读"))) << error->Description.toStdString();
    EXPECT_TRUE(error->Description.contains(QDir::toNativeSeparators(path)));
    EXPECT_EQ(contentOf(path), QByteArray("the user's read-only workbook"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("book.xlsx")});
}

TEST(XlsxWriter, ATargetThatIsAFolderIsLeftAsItWas)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("taken.xlsx"));
    // A folder with content sits at the target name; the write must fail without removing or
    // replacing that folder.
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/inside")));
    const auto error = WriteXlsx(smallSheet(QStringLiteral("x")), target);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/inside")).isDir());
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("taken.xlsx")});
}

TEST(XlsxWriter, ReportsEachRowAsItIsWritten)
{
    QTemporaryDir dir;
    SheetModel sheet(1);
    for (int r = 0; r < 4; ++r)
        sheet.setNumber(r, 0, r, 0);
    QList<int> rows;
    // The callback gets each row index once and in order, 0 to 3 for four rows.
    ASSERT_FALSE(WriteXlsx(sheet, dir.filePath(QStringLiteral("r.xlsx")), [&](int row) { rows << row; }).has_value());
    EXPECT_EQ(rows, (QList<int>{0, 1, 2, 3}));
}

TEST(XlsxSheetWriter, WritesASheetHandedOverInPartsAndKeepsTheFirstRowOfAnOpenMerge)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("parts.xlsx"));
    SheetModel sheet(2);
    CellStyle filled;
    filled.Fill = 0xC0C0FF;
    const auto style = sheet.addStyle(filled);
    // The writer is opened on the path before any rows exist and receives the sheet in parts; rows
    // it has written are dropped from the sheet.
    XlsxSheetWriter writer(path);
    // Column A of rows 2 to 4 is one merge, handed over before its last row is made.
    sheet.setText(0, 0, u"表头", 0);
    sheet.setText(1, 0, u"合并", style);
    sheet.setNumber(1, 1, 1, 0);
    sheet.setEmpty(2, 0, style);
    ASSERT_TRUE(sheet.merge({1, 0, 3, 0}));
    // Rows before 3 are due, but row 1 opens the merge over rows 1 to 3, whose last row has not
    // been made yet. So row 1 must stay in the sheet, and firstHeldRow stays at 1.
    ASSERT_FALSE(writer.writeRowsAndDrop(sheet, 3).has_value());
    EXPECT_EQ(sheet.firstHeldRow(), 1); // row 2 stays until the merge is written
    sheet.setEmpty(3, 0, style);
    sheet.setNumber(3, 1, 3, 0);
    // With the merge's last row now set, writing up to row 4 flushes rows 1 to 3 together with the
    // merge, so everything before row 4 is dropped.
    ASSERT_FALSE(writer.writeRowsAndDrop(sheet, 4).has_value());
    EXPECT_EQ(sheet.firstHeldRow(), 4);
    sheet.setText(5, 1, u"页脚", 0);
    // finish writes the rows still held, including row 5 added after the last drop, and only then
    // does the file appear under its name.
    ASSERT_FALSE(writer.finish(sheet).has_value());

    const XlsxReadBack book = ReadBackXlsx(path);
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    EXPECT_EQ(book.text(QStringLiteral("A1")), QStringLiteral("表头"));
    EXPECT_EQ(book.merges, QStringList{QStringLiteral("A2:A4")});
    EXPECT_EQ(book.text(QStringLiteral("A2")), QStringLiteral("合并"));
    EXPECT_EQ(book.fill(QStringLiteral("A2")), QStringLiteral("FFC0C0FF"));
    EXPECT_EQ(book.number(QStringLiteral("B2")), 1);
    EXPECT_EQ(book.number(QStringLiteral("B4")), 3);
    EXPECT_EQ(book.text(QStringLiteral("B6")), QStringLiteral("页脚"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("parts.xlsx")});
}

TEST(XlsxSheetWriter, AWriterLeftUnfinishedLeavesNoFile)
{
    QTemporaryDir dir;
    {
        XlsxSheetWriter writer(dir.filePath(QStringLiteral("never.xlsx")));
        const SheetModel sheet = smallSheet(QStringLiteral("x"));
        // writeRows succeeds but finish is never called, so when the writer goes out of scope
        // neither the workbook nor a temporary file may remain.
        ASSERT_FALSE(writer.writeRows(sheet, 1).has_value());
    }
    EXPECT_TRUE(entries(dir.path()).isEmpty());
}

} // namespace

} // namespace kestrune
