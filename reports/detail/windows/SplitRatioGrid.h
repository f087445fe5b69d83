#pragma once

#include "reports/common/ChargeItem.h"
#include "reports/common/windows/ReportGrid.h"
#include "reports/detail/SplitRatios.h"

class QLineEdit;

namespace kestrune {

// The split-ratio grid of a detail window (its MSFlexGrid2): one row per parking item of
// the last extraction with the developer's and the property company's percentages, edited
// in place by a line edit (txtGRD) laid over the cell. Columns: 0 serial, 1 item name,
// 2 developer, 3 property company, 4 item code (hidden); row 0 is the header.
class SplitRatioGrid : public ReportGrid {
    Q_OBJECT

public:
    enum Column { SerialColumn = 0, NameColumn = 1, DeveloperColumn = 2, PropertyColumn = 3, CodeColumn = 4 };

    explicit SplitRatioGrid(QWidget* parent = nullptr);
    ~SplitRatioGrid() override;

    // Prepares the empty grid: five columns, the header row only, centred header cells,
    // the code column hidden. The constructor already calls it.
    void InitSplitGrid();

    // Replaces the rows by one per parking item of `items`, in order, with 70 and 30.
    void setParkingItems(const ChargeItemList& items);
    // Appends one item's row: its number, name, "70", "30" and its code.
    void appendItem(const ChargeItem& item);

    // The rows as they stand (texts as typed), first to last.
    QList<SplitRatioRow> ratioRows() const;

    // An editor still open is committed as when the user leaves it for another control
    // (see below). Returns whether the editor is closed; after a refusal it is open on the
    // failing cell.
    bool commitEditor();

    // The check before a run: every pair must be numbers from 0 to 100 summing to 100.
    // On the first row that fails it shows the sum message, opens that row's developer
    // cell and returns false.
    bool validateForRun();

    // The in-place editor (object name "txtGRD"); hidden unless a percentage is edited.
    QLineEdit* editor() const { return mEditor; }

    // A click on cell (row, col): an editor still open is left for that cell (see below),
    // then the editor opens over a percentage cell of a data row.
    void MSFlexGrid2_Click(int row, int col);
    // A key typed into the editor; only Enter (13) acts: a text that is not a number from
    // 0 to 100 is refused with a message and the cell keeps its value; otherwise it commits
    // the text, moves from the developer's cell to the property company's, and there checks
    // the sum. A pair committed whole gives the focus back to the grid.
    //
    // Leaving the editor otherwise (Tab, Shift+Tab, a click anywhere else) commits it the
    // same way, without moving on: the text must be a number from 0 to 100, and leaving
    // the property company's cell checks the pair's sum, unless the click goes to the
    // developer's cell of the same row. A refusal shows its message and opens the editor
    // again over the failing cell; the click that left does not act. Focus changes that are
    // not the user leaving (the window deactivating, a message box) leave the editor open.
    void txtGRD_KeyPress(int keyAscii);

protected:
    // Enter or F2 on a percentage cell of a data row opens the editor over it.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openEditor(int row, int col);
    // Hides the editor; the grid takes the focus first if the editor has it, so that the
    // focus does not move on to the next control.
    void closeEditor();
    // The editor lost the focus for this reason.
    void editorLeft(Qt::FocusReason reason);
    // Leaves the open editor for cell (toRow, toCol) (-1, -1: no cell) as described at
    // txtGRD_KeyPress; returns whether the editor is closed.
    bool leaveEditor(int toRow, int toCol);
    // Commits the editor's text to its cell when it is a number from 0 to 100; otherwise
    // refuses it. Returns whether the text was taken.
    bool takeEditorText();
    // The Enter check of the property company's cell: the pair of `row` sums to 100;
    // otherwise it is refused on the row's developer cell.
    bool checkPairSum(int row);
    // Shows `message` and opens the editor over cell (row, col) again.
    void refuse(const QString& message, int row, int col);

    QLineEdit* mEditor = nullptr;
    int mEditRow = -1;
    int mEditCol = -1;
    // A click into the grid took the focus from the editor; the press, once it reaches a
    // cell, says which cell the editor is left for.
    bool mLeftByClick = false;
};

} // namespace kestrune
