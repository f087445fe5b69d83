#include "reports/detail/windows/SplitRatioGrid.h"

#include "ports/windows/Messages.h"
#include "reports/common/ReportWindowLogic.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>

#include <array>

namespace kestrune {

namespace {

// Captions as designed; their blanks set the columns' first widths.
const std::array<QString, 5> kCaptions = {QStringLiteral("序  "), QStringLiteral("停车费项目                   "),
    QStringLiteral("开发商 "), QStringLiteral("物业公司"), QString()};
const std::array<GridAlign, 5> kAlignments = {
    GridAlign::Centre, GridAlign::Left, GridAlign::Right, GridAlign::Right, GridAlign::General};

constexpr int kEnter = 13;

} // namespace

SplitRatioGrid::SplitRatioGrid(QWidget* parent)
    : ReportGrid(parent)
    , mEditor(new QLineEdit(this))
{
    mEditor->setObjectName(QStringLiteral("txtGRD"));
    mEditor->hide();
    mEditor->installEventFilter(this);
    connect(this, &QTableWidget::cellClicked, this, &SplitRatioGrid::MSFlexGrid2_Click);
    InitSplitGrid();
}

void SplitRatioGrid::InitSplitGrid()
{
    mEditor->hide();
    setRowCount(0);
    setColumnCount(0);
    setColumnCount(int(kCaptions.size()));
    setRowCount(1);
    setFixedRows(1);
    setFixedCols(1);
    const QFontMetrics metrics(font());
    const int padding = 2 * metrics.horizontalAdvance(u' ');
    for (int c = 0; c < int(kCaptions.size()); ++c) {
        setFixedAlignment(c, GridAlign::Centre);
        setColAlignment(c, kAlignments[c]);
        setText(0, c, kCaptions[c].trimmed());
        setColWidth(c, int(PixelsToTwips(metrics.horizontalAdvance(kCaptions[c]) + padding, logicalDpiX())));
    }
    setColWidth(CodeColumn, 0);
}

void SplitRatioGrid::setParkingItems(const ChargeItemList& items)
{
    mEditor->hide();
    setRowCount(1);
    for (const ChargeItem& item : items)
        if (IsParkingItem(item))
            appendItem(item);
}

void SplitRatioGrid::appendItem(const ChargeItem& item)
{
    const int row = rowCount();
    setRowCount(row + 1);
    setText(row, SerialColumn, QString::number(row));
    setText(row, NameColumn, item.Name);
    setText(row, DeveloperColumn, QStringLiteral("70"));
    setText(row, PropertyColumn, QStringLiteral("30"));
    setText(row, CodeColumn, item.Code);
}

QList<SplitRatioRow> SplitRatioGrid::ratioRows() const
{
    QList<SplitRatioRow> rows;
    for (int r = 1; r < rowCount(); ++r)
        rows.append({text(r, NameColumn), text(r, DeveloperColumn), text(r, PropertyColumn), text(r, CodeColumn)});
    return rows;
}

bool SplitRatioGrid::validateForRun()
{
    const std::optional<int> bad = FirstInvalidSplitRow(ratioRows());
    if (!bad)
        return true;
    messages().information(window(), kDialogTitle, SplitRatioSumMessage());
    openEditor(*bad + 1, DeveloperColumn);
    return false;
}

void SplitRatioGrid::MSFlexGrid2_Click(int row, int col)
{
    mEditor->hide();
    if (row >= 1 && row < rowCount() && (col == DeveloperColumn || col == PropertyColumn))
        openEditor(row, col);
}

bool SplitRatioGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the editor is the editor's own: passed on to the grid, it would open the
    // cell just committed again.
    if (watched == mEditor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            txtGRD_KeyPress(kEnter);
            return true;
        }
    }
    return ReportGrid::eventFilter(watched, event);
}

void SplitRatioGrid::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool editKey = key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter;
    const int row = currentRow();
    const int col = currentColumn();
    if (editKey && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && row >= 1 && row < rowCount()
        && (col == DeveloperColumn || col == PropertyColumn)) {
        event->accept();
        openEditor(row, col);
        return;
    }
    ReportGrid::keyPressEvent(event);
}

void SplitRatioGrid::openEditor(int row, int col)
{
    setCurrentCell(row, col, QItemSelectionModel::NoUpdate);
    scrollTo(model()->index(row, col));
    mEditRow = row;
    mEditCol = col;
    mEditor->setGeometry(cellRect(row, col));
    mEditor->setText(text(row, col));
    mEditor->show();
    mEditor->raise();
    mEditor->setFocus();
    mEditor->selectAll();
}

void SplitRatioGrid::txtGRD_KeyPress(int keyAscii)
{
    if (keyAscii != kEnter || mEditor->isHidden() || mEditRow < 1 || mEditRow >= rowCount())
        return;
    const int row = mEditRow;
    // A text that is not a percentage from 0 to 100 is refused: the cell keeps its value
    // and the editor opens again over it.
    if (!StrictPercent(mEditor->text())) {
        mEditor->hide();
        messages().information(window(), kDialogTitle, SplitRatioEntryMessage());
        openEditor(row, mEditCol);
        return;
    }
    setText(row, mEditCol, mEditor->text());
    if (mEditCol == DeveloperColumn) {
        openEditor(row, PropertyColumn);
        return;
    }
    // The grid takes the focus before the editor goes, so that it stays where the user is.
    if (mEditor->hasFocus())
        setFocus();
    mEditor->hide();
    if (!RatioPairSumsTo100(text(row, DeveloperColumn), text(row, PropertyColumn))) {
        messages().information(window(), kDialogTitle, SplitRatioSumMessage());
        openEditor(row, DeveloperColumn);
    }
}

} // namespace kestrune
