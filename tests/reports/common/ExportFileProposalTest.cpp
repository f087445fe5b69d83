#include "reports/common/windows/WorkbookExport.h"

#include "support/FakeSaveDialog.h"
#include "support/RecordingMessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace kestrune {

namespace {

// A dot inside the proposed name (an office called "No.1", a title "1.5期") is part of the
// name, not an extension: the dialog proposes the whole name with the workbook extension,
// and accepting it writes that very name.
TEST(ChooseExportFileProposal, ADotInTheProposedNameIsKeptWhole)
{
    const struct {
        const char16_t* proposed;
        const char16_t* shown;
    } cases[] = {
        {u"【一处】增值税开票明细表_20240101-20240131", u"【一处】增值税开票明细表_20240101-20240131.xlsx"},
        {u"【No.1管理处】增值税开票明细表_20240101-20240131",
         u"【No.1管理处】增值税开票明细表_20240101-20240131.xlsx"},
        {u"【1.5期】停车费明细表_20240301-20240331", u"【1.5期】停车费明细表_20240301-20240331.xlsx"},
    };
    QWidget window;
    RecordingMessages recorded;
    for (const auto& c : cases) {
        const QString proposed = QString::fromUtf16(c.proposed);
        const QString shown = QString::fromUtf16(c.shown);
        QTemporaryDir dir;
        FakeSaveDialog dialog;
        dialog.answers = {dir.filePath(shown)}; // the user accepts the proposal
        const std::optional<QString> chosen = ChooseExportFile(&window, proposed, WorkbookFilter());
        ASSERT_EQ(dialog.requests.size(), 1);
        EXPECT_EQ(dialog.requests.first().DefaultName, shown) << proposed.toStdString();
        EXPECT_EQ(chosen, std::optional<QString>(dir.filePath(shown))) << proposed.toStdString();
    }
    EXPECT_TRUE(recorded.boxes.isEmpty());
}

// Sets an environment variable for its lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : mName(name), mHad(qEnvironmentVariableIsSet(name)), mOld(qgetenv(name))
    {
        qputenv(mName, value);
    }
    ~ScopedEnv()
    {
        if (mHad)
            qputenv(mName, mOld);
        else
            qunsetenv(mName);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* mName;
    bool mHad;
    QByteArray mOld;
};

// The dialog opens in the documents folder, then in the folder of the last workbook exported
// in the session, never in the folder the program was started from.
TEST(ChooseExportFileFolder, TheLastExportFolderElseTheDocumentsFolder)
{
    QTemporaryDir home;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents/报表")));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("config")));
    const QString documents = home.filePath(QStringLiteral("Documents"));
    const QString chosenFolder = home.filePath(QStringLiteral("Documents/报表"));
    ScopedEnv homeEnv("HOME", QFile::encodeName(home.path()));
    ScopedEnv configEnv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    const QString startedIn = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    SetLastExportFolder(QString());

    QWidget window;
    RecordingMessages recorded;
    FakeSaveDialog dialog;
    dialog.answers = {chosenFolder + QStringLiteral("/月报.xlsx"), std::nullopt, std::nullopt};
    const std::optional<QString> chosen = ChooseExportFile(&window, QStringLiteral("月报"), WorkbookFilter());
    ASSERT_TRUE(chosen.has_value());
    WorkbookExportFrame frame;
    frame.Window = &window;
    WorkbookLayout layout;
    layout.Title = QStringLiteral("月报");
    layout.Header.Rows = {{QStringLiteral("序")}};
    layout.Header.Widths = {500};
    ASSERT_TRUE(ExportGridToWorkbook(frame, layout, *chosen));
    EXPECT_FALSE(ChooseExportFile(&window, QStringLiteral("季报"), WorkbookFilter()).has_value());
    ASSERT_TRUE(QDir(chosenFolder).removeRecursively());
    EXPECT_FALSE(ChooseExportFile(&window, QStringLiteral("年报"), WorkbookFilter()).has_value());

    ASSERT_EQ(dialog.requests.size(), 3);
    EXPECT_EQ(dialog.requests[0].Folder, documents);
    EXPECT_EQ(dialog.requests[1].Folder, chosenFolder);
    EXPECT_EQ(dialog.requests[2].Folder, documents); // the last folder is gone
    EXPECT_EQ(dialog.requests[1].DefaultName, QStringLiteral("季报.xlsx"));

    QDir::setCurrent(startedIn);
    SetLastExportFolder(QString());
}

} // namespace

} // namespace kestrune
