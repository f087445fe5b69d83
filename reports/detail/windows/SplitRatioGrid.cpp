#include "reports/detail/windows/SplitRatioGrid.h"

#include "ports/windows/Messages.h"
#include "reports/common/ReportWindowLogic.h"
#include "reports/common/windows/DropClickThatLeft.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include <array>
#include <functional>
#include <utility>

namespace kestrune {

namespace {

// Captions as designed; their blanks set the columns' first widths.
const std::array<QString, 5> kCaptions = {QStringLiteral("序  "), QStringLiteral("停车费项目                   "),
    QStringLiteral("开发商 "), QStringLiteral("物业公司"), QString()};
const std::array<GridAlign, 5> kAlignments = {
    GridAlign::Centre, GridAlign::Left, GridAlign::Right, GridAlign::Right, GridAlign::General};

constexpr int kEnter = 13;

// The editor: tells the grid when it loses the focus, once the line edit has taken the
// focus-out itself, so that an editor opened again at once keeps its cursor and selection.
class CellEditor final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    std::function<void(Qt::FocusReason)> focusLost;

protected:
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        if (focusLost)
            focusLost(event->reason());
    }
};

// Whether the focus leaves by the user's doing: Tab, Shift+Tab, a click, a shortcut. The
// window deactivating, a popup or message box opening and the grid's own moves of the
// focus come with other reasons.
bool LeftByUser(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
        || reason == Qt::ShortcutFocusReason;
}

} // namespace

SplitRatioGrid::SplitRatioGrid(QWidget* parent)
    : ReportGrid(parent)
{
    auto* editor = new CellEditor(this);
    editor->focusLost = [this](Qt::FocusReason reason) { editorLeft(reason); };
    mEditor = editor;
    mEditor->setObjectName(QStringLiteral("txtGRD"));
    mEditor->hide();
    mEditor->installEventFilter(this);
    // A click into the grid that takes the focus from the editor is seen where it lands:
    // on the viewport of the grid or of one of its frozen parts.
    viewport()->installEventFilter(this);
    for (QTableView* part : findChildren<QTableView*>())
        part->viewport()->installEventFilter(this);
    connect(this, &QTableWidget::cellClicked, this, &SplitRatioGrid::MSFlexGrid2_Click);
    InitSplitGrid();
}

SplitRatioGrid::~SplitRatioGrid()
{
    // The editor goes after the grid and may lose the focus as it goes.
    static_cast<CellEditor*>(mEditor)->focusLost = nullptr;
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

bool SplitRatioGrid::commitEditor()
{
    return leaveEditor(-1, -1);
}

bool SplitRatioGrid::validateForRun()
{
    const std::optional<int> bad = FirstInvalidSplitRow(ratioRows());
    if (!bad)
        return true;
    refuse(SplitRatioSumMessage(), *bad + 1, DeveloperColumn);
    return false;
}

void SplitRatioGrid::MSFlexGrid2_Click(int row, int col)
{
    // A click that took the focus from the editor has left it already (eventFilter); one
    // that did not, or a call from the program, leaves it here, for the clicked cell.
    if (!leaveEditor(row, col))
        return;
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
    // The press of the click that took the focus from the editor into the grid: the editor
    // is left for the cell it lands on; refused, the click does not act.
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (watched != mEditor && press && std::exchange(mLeftByClick, false)) {
        const auto* view = qobject_cast<const QAbstractItemView*>(watched->parent());
        const QModelIndex cell =
            view ? view->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()) : QModelIndex();
        if (!leaveEditor(cell.row(), cell.column())) {
            new DropClickThatLeft; // for the rest of the click
            return true;
        }
    }
    return ReportGrid::eventFilter(watched, event);
}

void SplitRatioGrid::editorLeft(Qt::FocusReason reason)
{
    // A hidden editor has nothing to leave; one hidden with its window or panel is not left.
    if (!mEditor->isVisible() || !LeftByUser(reason))
        return;
    if (reason == Qt::MouseFocusReason) {
        QWidget* to = QApplication::focusWidget();
        if (to == this || isAncestorOf(to)) {
            // Into the grid: the press tells which cell (eventFilter). A press that reaches
            // no cell view (a scroll bar) leaves the editor for no cell.
            mLeftByClick = true;
            QTimer::singleShot(0, this, [this] {
                if (std::exchange(mLeftByClick, false))
                    leaveEditor(-1, -1);
            });
            return;
        }
    }
    if (!leaveEditor(-1, -1) && reason == Qt::MouseFocusReason)
        new DropClickThatLeft;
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

void SplitRatioGrid::closeEditor()
{
    if (mEditor->hasFocus())
        setFocus();
    mEditor->hide();
}

void SplitRatioGrid::refuse(const QString& message, int row, int col)
{
    closeEditor();
    messages().information(window(), kDialogTitle, message);
    openEditor(row, col);
}

bool SplitRatioGrid::takeEditorText()
{
    // A text that is not a percentage from 0 to 100 is refused: the cell keeps its value
    // and the editor opens again over it.
    if (!StrictPercent(mEditor->text())) {
        refuse(SplitRatioEntryMessage(), mEditRow, mEditCol);
        return false;
    }
    setText(mEditRow, mEditCol, mEditor->text());
    return true;
}

bool SplitRatioGrid::checkPairSum(int row)
{
    if (RatioPairSumsTo100(text(row, DeveloperColumn), text(row, PropertyColumn)))
        return true;
    refuse(SplitRatioSumMessage(), row, DeveloperColumn);
    return false;
}

bool SplitRatioGrid::leaveEditor(int toRow, int toCol)
{
    if (mEditor->isHidden())
        return true;
    const int row = mEditRow;
    const int col = mEditCol;
    if (!takeEditorText())
        return false;
    closeEditor();
    // Between the two cells of a pair the sum is checked on the way out of the pair.
    const bool toPartner = toRow == row && toCol != col && (toCol == DeveloperColumn || toCol == PropertyColumn);
    return col != PropertyColumn || toPartner || checkPairSum(row);
}

void SplitRatioGrid::txtGRD_KeyPress(int keyAscii)
{
    if (keyAscii != kEnter || mEditor->isHidden() || mEditRow < 1 || mEditRow >= rowCount())
        return;
    const int row = mEditRow;
    if (!takeEditorText())
        return;
    if (mEditCol == DeveloperColumn) {
        openEditor(row, PropertyColumn);
        return;
    }
    // The grid takes the focus before the editor goes, so that it stays where the user is.
    closeEditor();
    checkPairSum(row);
}

} // namespace kestrune
