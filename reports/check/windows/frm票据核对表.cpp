/*
 * Drives the invoice check window. Loading fills the year and month lists, shows an empty header,
 * lists the departments and reads the invoice type lists; choosing a department retitles the
 * report. 开始统计 validates the filters and disables the controls while it runs. It reads the data
 * into mRunData, rebuilds the header for the items found, fills mTable and keeps mRunInfo for the
 * export. Export builds its workbook from mTable and mRunInfo, and closing is refused while
 * mRunning is set.
 */
#include "reports/check/windows/frm票据核对表.h"

#include "db/Connection.h"
#include "ports/Clock.h"
#include "reports/common/Departments.h"
#include "reports/common/windows/BusyInputGuard.h"
#include "reports/common/windows/ReportGrid.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace kestrune {

namespace {

constexpr int kFirstYear = 2016;
constexpr int kLastYear = 2049;

QString twoDigits(int number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

} // namespace

frm票据核对表::frm票据核对表(QWidget* parent) : CheckReportWindow(parent)
{
    setObjectName(QStringLiteral("frm票据核对表"));
    // Both signals call List1_Click, so clicking the department that is already selected also
    // retitles the report, e.g. after the year has changed.
    connect(List1, &QListWidget::itemSelectionChanged, this, [this] { List1_Click(); });
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    Form_Load();
}

void frm票据核对表::Form_Load()
{
    ShowOperatorPanels();
    const QDate today = clockPort().today();
    Combo1->clear();
    for (int year = kFirstYear; year <= kLastYear; ++year)
        Combo1->addItem(QString::number(year));
    // A year outside the list selects the nearest end of it.
    Combo1->setCurrentIndex(std::clamp(today.year(), kFirstYear, kLastYear) - kFirstYear);
    for (QComboBox* months : {Combo2, Combo3}) {
        months->clear();
        for (int month = 1; month <= 12; ++month)
            months->addItem(twoDigits(month));
    }
    Combo2->setCurrentIndex(0);
    // The period defaults to January through the current month.
    Combo3->setCurrentIndex(today.month() - 1);
    InitGridHeader();
    FillDepartmentList(List1);
    LoadInvoiceTypeCodes();
}

void frm票据核对表::InitGridHeader()
{
    mItems.clear();
    BuildChargeItemHeader();
}

void frm票据核对表::BuildChargeItemHeader()
{
    mTable = CheckTableHeader(mItems);
    MSFlexGrid1->showTableHeader(mTable);
}

bool frm票据核对表::LoadInvoiceTypeCodes()
{
    const Result<CheckInvoiceTypes> types = ReadCheckInvoiceTypes(gConnection);
    // On failure the flag stays false and the stored lists are empty; Command3_Click reloads them
    // before any run reads data.
    mInvoiceTypesLoaded = types.ok();
    const CheckInvoiceTypes lists = types ? *types : CheckInvoiceTypes();
    mInvoiceTypeList = lists.All;
    mSpecialTypeList = lists.Special;
    mNormalTypeList = lists.Ordinary;
    mDigitalTypeList = lists.Digital;
    if (!types)
        ShowInfoBox(ErrorCodeMessage(types.error().number, types.error().description));
    return mInvoiceTypesLoaded;
}

void frm票据核对表::List1_Click()
{
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    if (!selected.isEmpty())
        SetReportTitle(selected.first());
}

void frm票据核对表::SetReportTitle(const QListWidgetItem* item)
{
    // The title is built from the current year text, so each run calls this again to pick up a
    // year changed after the department was selected.
    Label1_0->setText(Combo1->currentText() + QStringLiteral("年度【") + ParseDepartmentItem(item).officeName
                      + QStringLiteral("】票据核对表"));
    // Sized to its text, keeping its place until the next layout centres it.
    FitTitle(Twips(Label1_0->x()));
}

CheckPeriod frm票据核对表::SelectedPeriod() const
{
    // The combo texts are zero-padded months, so "01" gives 1.
    return {Combo1->currentText().toInt(), Combo2->currentText().toInt(), Combo3->currentText().toInt()};
}

void frm票据核对表::DropReport()
{
    // Keeps the header of the last items and drops only the body rows.
    mTable.clearRows();
    MSFlexGrid1->showTableHeader(mTable);
}

bool frm票据核对表::ExtractChargeItems(const DepartmentCodes& codes, const CheckPeriod& period)
{
    const CheckInvoiceTypes types{mInvoiceTypeList, mSpecialTypeList, mNormalTypeList, mDigitalTypeList};
    Result<CheckData> data = ReadCheckData(gConnection, codes.deptCode, codes.officeCode, period, types);
    if (!data) {
        ShowInfoBox(ErrorBriefMessage(data.error().number, data.error().description));
        return false;
    }
    // mRunData holds the lines until FillMonthRows; the header is rebuilt for the new items before
    // any row is filled.
    mRunData = std::move(*data);
    mItems = mRunData.Items;
    BuildChargeItemHeader();
    return true;
}

void frm票据核对表::FillMonthRows(const CheckPeriod& period)
{
    mTable = BuildCheckTable(mRunData, period);
    // The data read is released once the table is built.
    mRunData = CheckData();
}

void frm票据核对表::SetRunning(bool running)
{
    mRunning = running;
    // The export button (Command2), Command1, the department list and the period combos are
    // disabled along with 开始统计.
    for (QWidget* control : std::initializer_list<QWidget*>{Command3, Command2, Command1, List1, Combo1, Combo2, Combo3})
        control->setEnabled(!running);
}

void frm票据核对表::Command3_Click()
{
    if (mRunning)
        return;
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    // Comparing the texts works because months are zero-padded: "03" sorts before "10" both as
    // text and as numbers.
    if (!ValidateFilters({
            {selected.isEmpty(), QStringLiteral("请先选择统计部门!")},
            {Combo3->currentText() < Combo2->currentText(), QStringLiteral("截至月份不能小于开始月份,请重新选择!"), Combo3},
        }))
        return;
    const QListWidgetItem* item = selected.first();
    const DepartmentCodes codes = ParseDepartmentItem(item);
    const CheckPeriod period = SelectedPeriod();
    // The title names the run: its year and its department.
    SetReportTitle(item);
    // Captured before the run but stored in mRunInfo only once the table is built, so a failed run
    // leaves the previous run's facts in place.
    const CheckRunInfo run{ReportTitle(), codes.label, Combo1->currentText(), Combo2->currentText(),
                           Combo3->currentText()};

    // Ends last: the input queued during the run is dropped, also the clicks aimed at the
    // controls the end of the run enables again.
    const BusyInputGuard busy(this);
    // Declared after busy, so it is destroyed first: the controls come back enabled and the focus
    // returns before the input guard ends.
    struct EndOfRun {
        frm票据核对表& window;
        QPointer<QWidget> focus; // disabled with the controls, it gets the focus back
        ~EndOfRun()
        {
            window.SetRunning(false);
            if (focus && window.isAncestorOf(focus) && focus->isEnabled())
                focus->setFocus();
        }
    } endOfRun{*this, QApplication::focusWidget()};
    // Set only after endOfRun exists, so every return below enables the controls again.
    SetRunning(true);

    WaitPanel extracting(*this, QStringLiteral("正在提取收费项目,请稍等......"));
    DropReport();
    // Lists that failed to load at load are loaded before anything else; a run never goes
    // on with empty or partial lists.
    if (!mInvoiceTypesLoaded && !LoadInvoiceTypeCodes())
        return;
    if (!ExtractChargeItems(codes, period))
        return;
    // No items means no lines for the period; the data read is dropped and the table keeps only
    // its header.
    if (mItems.isEmpty()) {
        mRunData = CheckData();
        ShowInfoBox(QStringLiteral("没有满足条件的开票数据,请重新设置条件!"));
        return;
    }

    WaitPanel generating(*this, QStringLiteral("正在生成票据核对表，请稍等......"));
    FillMonthRows(period);
    mRunInfo = run;
    MSFlexGrid1->showTable(mTable);
}

void frm票据核对表::Command2_Click()
{
    if (mRunning)
        return;
    WorkbookExportFrame frame;
    frame.Window = this;
    frame.Buttons = {Command1, Command2};
    frame.Progress = ProgressBar1;
    // The export goes ahead only when a run has left body rows in the table.
    frame.ReportShown = [this] { return mTable.rowCount() > 0; };
    const BusyInputGuard busy(this);
    RunWorkbookExport(frame, [&] {
        ExportJob job;
        job.DefaultName = SafeFileName(mRunInfo.Title);
        job.Filter = WorkbookFilter();
        job.RowCount = mTable.rowCount();
        // The bar's maximum counts the grid's two header rows: it never shows full.
        job.ProgressHeaderRows = mTable.headerRowCount();
        // Sheet rows are counted from the same layout that the writer exports.
        job.SheetRows = SheetRowCount(ExportLayout());
        job.Writer = [&](const QString& path) { ExportToExcel(frame, path); };
        return job;
    });
}

WorkbookLayout frm票据核对表::ExportLayout() const
{
    return TableWorkbookLayout(mTable, CheckWorkbookParts(mRunInfo, mTable));
}

void frm票据核对表::ExportToExcel(const WorkbookExportFrame& frame, const QString& path)
{
    ExportGridToWorkbook(frame, ExportLayout(), path);
}

void frm票据核对表::closeEvent(QCloseEvent* event)
{
    // A run in progress is never closed under: the request is refused until it has ended.
    if (mRunning) {
        // Ignoring the event keeps the window open; a close after the run has ended goes through
        // the base handler.
        event->ignore();
        return;
    }
    CheckReportWindow::closeEvent(event);
}

} // namespace kestrune
