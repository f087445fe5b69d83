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

} // namespace

} // namespace kestrune
