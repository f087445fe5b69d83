/*
 * Shows a report table whose first rows and columns stay put, with sizes kept in twips and
 * alignments and colours set per column or per cell. Three extra table views share the grid's
 * model, selection model and delegate and are laid over the viewport as the frozen top rows, left
 * columns and their corner. The grid's scroll bars and header signals drive them, and
 * updateFrozenGeometry places them again after each resize, scroll or geometry change. Row and
 * column twips lists use -1 for the default and follow the model's insert and remove signals.
 */
#include "reports/common/windows/ReportGrid.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPalette>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>

#include <array>
#include <cmath>

namespace kestrune {

// Twips are 1440 to the inch, so 1500 twips at 96 dpi round to 100 pixels.
int TwipsToPixels(double twips, qreal logicalDpi)
{
    return int(std::lround(twips * logicalDpi / 1440.0));
}

// The inverse, without rounding: 100 pixels at 96 dpi give 1500.0; a DPI that is not positive
// gives 0 instead of dividing by it.
double PixelsToTwips(int pixels, qreal logicalDpi)
{
    return logicalDpi > 0 ? pixels * 1440.0 / logicalDpi : 0.0;
}

// With the top bit clear, red is the low byte, green the next and blue the third; with it set, the
// low byte picks an application palette colour, and an unlisted index gives Window.
QColor fromBgr(quint32 bgr)
{
    if (bgr & 0x80000000u) {
        const QPalette palette = QApplication::palette();
        switch (bgr & 0xFFu) {
        case 0x05:
            return palette.color(QPalette::Base);
        case 0x0C:
            return palette.color(QPalette::Dark);
        case 0x0F:
            return palette.color(QPalette::Button);
        case 0x08:
            return palette.color(QPalette::Text);
        default:
            return palette.color(QPalette::Window);
        }
    }
    return QColor(int(bgr & 0xFFu), int((bgr >> 8) & 0xFFu), int((bgr >> 16) & 0xFFu));
}

namespace {

// Stored plus one so a cell without its own alignment, whose data reads back as 0, differs from
// one set to the first GridAlign value.
constexpr int kCellAlignRole = Qt::UserRole + 1; // GridAlign + 1 when a cell has its own

// Draws the fixed cells in the header colour and never as selected.
class GridDelegate final : public QStyledItemDelegate {
public:
    explicit GridDelegate(ReportGrid* grid)
        : QStyledItemDelegate(grid)
        , mGrid(grid)
    {
    }

protected:
    // Only fixed cells change: they lose the selected and focus look and take the button colours
    // unless the cell has its own background or foreground.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!mGrid->isFixedCell(index.row(), index.column()))
            return;
        option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        if (!index.data(Qt::BackgroundRole).isValid())
            option->backgroundBrush = mGrid->palette().button();
        if (!index.data(Qt::ForegroundRole).isValid())
            option->palette.setColor(QPalette::Text, mGrid->palette().color(QPalette::ButtonText));
    }

private:
    ReportGrid* mGrid;
};

// The grid and every frozen view are set up alike, so one scroll-bar value means the same pixel
// offset in each, which lets the frozen views copy the grid's values; sections may shrink to zero
// pixels.
void configureView(QTableView* view)
{
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->horizontalHeader()->setMinimumSectionSize(0);
    view->verticalHeader()->setMinimumSectionSize(0);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setTextElideMode(Qt::ElideNone);
    view->setWordWrap(false);
}

} // namespace

// The frozen parts drawn over the scrolling view: the fixed rows (scrolling sideways with
// the grid), the fixed columns (scrolling up and down with it) and their corner.
struct ReportGrid::Frozen {
    QTableView* top = nullptr;
    QTableView* left = nullptr;
    QTableView* corner = nullptr;

    std::array<QTableView*, 3> views() const { return {top, left, corner}; }
};

namespace {

// Passes wheel turns over a frozen part on to the grid itself, so that the frozen parts
// never scroll on their own.
class WheelForwarder final : public QObject {
public:
    WheelForwarder(QWidget* target, QObject* parent)
        : QObject(parent)
        , mTarget(target)
    {
    }

protected:
    // Sent on to the grid's viewport and swallowed, so only the grid scrolls and the frozen views
    // follow it through the scroll-bar links.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        QCoreApplication::sendEvent(mTarget, event);
        return true;
    }

private:
    QWidget* mTarget;
};

} // namespace

ReportGrid::ReportGrid(QWidget* parent)
    : QTableWidget(parent)
    , mFrozen(std::make_unique<Frozen>())
{
    configureView(this);
    // Tab leaves the grid for the window's next control; the arrow keys move inside it.
    setTabKeyNavigation(false);
    // One delegate serves the grid and all frozen views, so a fixed cell looks the same whichever
    // view draws it.
    auto* delegate = new GridDelegate(this);
    setItemDelegate(delegate);

    auto* forwarder = new WheelForwarder(viewport(), this);
    // Sharing the selection model makes a click in a frozen part select the grid's cell; the views
    // never take the focus or scroll on their own, stay hidden until placed, and pass their click
    // signals on as the grid's.
    for (QTableView** slot : {&mFrozen->top, &mFrozen->left, &mFrozen->corner}) {
        auto* view = new QTableView(this);
        configureView(view);
        view->setModel(model());
        view->setSelectionModel(selectionModel());
        view->setItemDelegate(delegate);
        view->setFocusPolicy(Qt::NoFocus);
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setAutoScroll(false);
        view->viewport()->installEventFilter(forwarder);
        view->hide();
        connect(view, &QAbstractItemView::clicked, this, &QAbstractItemView::clicked);
        connect(view, &QAbstractItemView::doubleClicked, this, &QAbstractItemView::doubleClicked);
        connect(view, &QAbstractItemView::pressed, this, &QAbstractItemView::pressed);
        *slot = view;
    }
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, mFrozen->top->horizontalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, mFrozen->left->verticalScrollBar(), &QScrollBar::setValue);
    // The frozen parts take each column's width and each row's height as the grid's own
    // header views change them, one section at a time; scrolling touches no section.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        // A column hidden in the grid is hidden in the frozen views too, and only a shown column's
        // width is copied.
        const bool hidden = isColumnHidden(col);
        for (QTableView* view : mFrozen->views()) {
            view->setColumnHidden(col, hidden);
            if (!hidden)
                view->setColumnWidth(col, size);
        }
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int size) {
        const bool hidden = isRowHidden(row);
        for (QTableView* view : mFrozen->views()) {
            view->setRowHidden(row, hidden);
            if (!hidden)
                view->setRowHeight(row, size);
        }
    });

    // Keep the twips lists in step with the rows and columns, however they are added.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        // -1 means the default height.
        for (int r = first; r <= last; ++r)
            mRowHeights.insert(r, -1);
    });
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        mRowHeights.remove(first, last - first + 1);
    });
    connect(model(), &QAbstractItemModel::columnsInserted, this, [this](const QModelIndex&, int first, int last) {
        // -1 means the default width; both alignments start as General.
        for (int c = first; c <= last; ++c) {
            mColWidths.insert(c, -1);
            mColAlign.insert(c, GridAlign::General);
            mFixedAlign.insert(c, GridAlign::General);
        }
    });
    connect(model(), &QAbstractItemModel::columnsRemoved, this, [this](const QModelIndex&, int first, int last) {
        const int n = last - first + 1;
        mColWidths.remove(first, n);
        mColAlign.remove(first, n);
        mFixedAlign.remove(first, n);
    });
    applyDefaultRowHeight();
}

ReportGrid::~ReportGrid() = default;

qreal ReportGrid::dpiX() const
{
    return logicalDpiX() > 0 ? qreal(logicalDpiX()) : 96.0;
}

qreal ReportGrid::dpiY() const
{
    return logicalDpiY() > 0 ? qreal(logicalDpiY()) : 96.0;
}

void ReportGrid::setFixedRows(int rows)
{
    // A negative count becomes 0. Every cell is re-resolved, rows times columns, because cells
    // entering or leaving the fixed area switch between the fixed and the body alignment.
    mFixedRows = qMax(0, rows);
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            refreshAlignment(r, c);
    updateFrozenGeometry();
    viewport()->update();
}

void ReportGrid::setFixedCols(int cols)
{
    mFixedCols = qMax(0, cols);
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            refreshAlignment(r, c);
    updateFrozenGeometry();
    viewport()->update();
}

QTableWidgetItem* ReportGrid::ensureItem(int row, int col)
{
    // Out of range gives null; a new item is enabled and selectable but not editable.
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return nullptr;
    QTableWidgetItem* cell = item(row, col);
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(row, col, cell);
    }
    return cell;
}

QString ReportGrid::text(int row, int col) const
{
    const QTableWidgetItem* cell = item(row, col);
    return cell ? cell->text() : QString();
}

void ReportGrid::setText(int row, int col, const QString& text)
{
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return;
    if (QTableWidgetItem* cell = item(row, col)) {
        cell->setText(text);
        // Re-resolved because the resolved alignment is computed from the text too.
        refreshAlignment(row, col);
        return;
    }
    // A new cell is made whole before it enters the model: one change, not three.
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // A new cell has no own alignment yet, hence no item is passed.
    cell->setTextAlignment(alignmentFor(row, col, nullptr, text));
    setItem(row, col, cell);
}

int ReportGrid::colWidth(int col) const
{
    if (col < 0 || col >= mColWidths.size())
        return 0;
    if (mColWidths[col] >= 0)
        return mColWidths[col];
    // At -1, the header's default size in twips: 100 pixels at 96 dpi read as 1500.
    return int(std::lround(PixelsToTwips(horizontalHeader()->defaultSectionSize(), dpiX())));
}

void ReportGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= mColWidths.size())
        return;
    // Negative becomes 0, and 0 hides the column.
    mColWidths[col] = qMax(0, twips);
    applyColWidth(col);
}

void ReportGrid::applyColWidth(int col)
{
    const int twips = mColWidths[col];
    if (twips == 0) {
        setColumnHidden(col, true);
        return;
    }
    setColumnHidden(col, false);
    if (twips > 0)
        setColumnWidth(col, TwipsToPixels(twips, dpiX()));
}

int ReportGrid::rowHeight(int row) const
{
    if (row < 0 || row >= mRowHeights.size())
        return 0;
    // -1 reads as the default height, computed from the current font.
    return mRowHeights[row] >= 0 ? mRowHeights[row] : defaultRowHeight();
}

void ReportGrid::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= mRowHeights.size())
        return;
    // Unlike a column, a row set to 0 twips is not hidden; it gets 0 pixels.
    mRowHeights[row] = qMax(0, twips);
    applyRowHeight(row);
}

void ReportGrid::applyRowHeight(int row)
{
    // The base class's pixel setter, since this class's setRowHeight takes twips.
    QTableView::setRowHeight(row, TwipsToPixels(rowHeight(row), dpiY()));
}

int ReportGrid::defaultRowHeight() const
{
    // The font's line height with a little room above and below, as whole pixels.
    const int pixels = fontMetrics().height() + 6;
    // For example, a 16-pixel font line gives 22 pixels, which is 330 twips at 96 dpi.
    return int(std::lround(PixelsToTwips(pixels, dpiY())));
}

// Runs at construction and on each font change: rows left at -1 take the new default, and rows
// with their own twips are converted again.
void ReportGrid::applyDefaultRowHeight()
{
    const int pixels = TwipsToPixels(defaultRowHeight(), dpiY());
    verticalHeader()->setDefaultSectionSize(pixels);
    for (QTableView* view : mFrozen->views())
        view->verticalHeader()->setDefaultSectionSize(pixels);
    for (int r = 0; r < rowCount(); ++r)
        applyRowHeight(r);
}

GridAlign ReportGrid::colAlignment(int col) const
{
    return col >= 0 && col < mColAlign.size() ? mColAlign[col] : GridAlign::General;
}

void ReportGrid::setColAlignment(int col, GridAlign align)
{
    if (col < 0 || col >= mColAlign.size())
        return;
    mColAlign[col] = align;
    refreshColumnAlignment(col);
}

GridAlign ReportGrid::fixedAlignment(int col) const
{
    return col >= 0 && col < mFixedAlign.size() ? mFixedAlign[col] : GridAlign::General;
}

void ReportGrid::setFixedAlignment(int col, GridAlign align)
{
    if (col < 0 || col >= mFixedAlign.size())
        return;
    mFixedAlign[col] = align;
    refreshColumnAlignment(col);
}

void ReportGrid::setCellAlignment(int row, int col, GridAlign align)
{
    QTableWidgetItem* cell = ensureItem(row, col);
    if (!cell)
        return;
    cell->setData(kCellAlignRole, int(align) + 1);
    refreshAlignment(row, col);
}

Qt::Alignment ReportGrid::effectiveAlignment(int row, int col) const
{
    const QTableWidgetItem* cell = item(row, col);
    return alignmentFor(row, col, cell, cell ? cell->text() : QString());
}

Qt::Alignment ReportGrid::alignmentFor(int row, int col, const QTableWidgetItem* cell, const QString& text) const
{
    // The cell's own alignment wins over its column's fixed or body alignment; ResolveAlignment
    // then works the result out together with the text.
    GridAlign align = isFixedCell(row, col) ? fixedAlignment(col) : colAlignment(col);
    if (cell) {
        const int own = cell->data(kCellAlignRole).toInt();
        if (own > 0)
            align = GridAlign(own - 1);
    }
    return ResolveAlignment(align, text);
}

void ReportGrid::refreshAlignment(int row, int col)
{
    QTableWidgetItem* cell = item(row, col);
    if (!cell)
        return;
    const Qt::Alignment align = effectiveAlignment(row, col);
    // Set only on a change, so re-resolving a column or the whole grid leaves unchanged cells
    // untouched in the model.
    if (Qt::Alignment(cell->textAlignment()) != align)
        cell->setTextAlignment(align);
}

void ReportGrid::refreshColumnAlignment(int col)
{
    for (int r = 0; r < rowCount(); ++r)
        refreshAlignment(r, col);
}

void ReportGrid::setCellBackColor(int row, int col, const QColor& color)
{
    // An invalid colour clears the role, so the delegate's defaults apply again.
    if (QTableWidgetItem* cell = ensureItem(row, col))
        cell->setData(Qt::BackgroundRole, color.isValid() ? QVariant(QBrush(color)) : QVariant());
}

void ReportGrid::setCellForeColor(int row, int col, const QColor& color)
{
    if (QTableWidgetItem* cell = ensureItem(row, col))
        cell->setData(Qt::ForegroundRole, color.isValid() ? QVariant(QBrush(color)) : QVariant());
}

QColor ReportGrid::cellColor(int row, int col, int role) const
{
    const QTableWidgetItem* cell = item(row, col);
    const QVariant brush = cell ? cell->data(role) : QVariant();
    return brush.isValid() ? brush.value<QBrush>().color() : QColor();
}

QColor ReportGrid::cellBackColor(int row, int col) const
{
    return cellColor(row, col, Qt::BackgroundRole);
}

QColor ReportGrid::cellForeColor(int row, int col) const
{
    return cellColor(row, col, Qt::ForegroundRole);
}

void ReportGrid::setHeaderSpans(const QList<CellSpan>& spans)
{
    // Replaces every span; one running past the last row or column, or whose sizes multiply to
    // less than 2, such as 1 by 1, is skipped.
    clearSpans();
    mSpans.clear();
    for (const CellSpan& span : spans) {
        if (span.Row < 0 || span.Col < 0 || span.Row + span.RowSpan > rowCount()
            || span.Col + span.ColSpan > columnCount() || span.RowSpan * span.ColSpan < 2)
            continue;
        setSpan(span.Row, span.Col, span.RowSpan, span.ColSpan);
        mSpans.append(span);
    }
    // Each frozen view keeps its own spans, so the kept list is copied to all three.
    syncFrozenSpans();
}

void ReportGrid::syncFrozenSpans()
{
    for (QTableView* view : mFrozen->views()) {
        view->clearSpans();
        for (const CellSpan& span : mSpans)
            view->setSpan(span.Row, span.Col, span.RowSpan, span.ColSpan);
    }
}

QRect ReportGrid::cellRect(int row, int col) const
{
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return {};
    // Measured in the view drawn on top: with 2 fixed rows and 1 fixed column, cell (0, 0) lies in
    // the corner, (0, 5) in the top part and (7, 0) in the left; a hidden frozen view leaves it to
    // the grid.
    const bool frozenRow = row < mFixedRows;
    const bool frozenCol = col < mFixedCols;
    const QTableView* view = this;
    if (frozenRow && frozenCol)
        view = mFrozen->corner;
    else if (frozenRow)
        view = mFrozen->top;
    else if (frozenCol)
        view = mFrozen->left;
    if (view != this && view->isHidden())
        view = this;
    const QRect rect = view->visualRect(model()->index(row, col));
    // A cell outside that view's viewport gives an empty rect; otherwise the rect is mapped into
    // the grid's coordinates.
    if (!rect.isValid() || !rect.intersects(view->viewport()->rect()))
        return {};
    return QRect(view->viewport()->mapTo(const_cast<ReportGrid*>(this), rect.topLeft()), rect.size());
}

int ReportGrid::frozenPixelHeight() const
{
    int height = 0;
    for (int r = 0; r < qMin(mFixedRows, rowCount()); ++r)
        height += isRowHidden(r) ? 0 : QTableView::rowHeight(r);
    return height;
}

int ReportGrid::frozenPixelWidth() const
{
    int width = 0;
    for (int c = 0; c < qMin(mFixedCols, columnCount()); ++c)
        width += isColumnHidden(c) ? 0 : columnWidth(c);
    return width;
}

// Brings a cell into view clear of the frozen rows and columns drawn over the body.
void ReportGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // The base class may leave the cell under the frozen overlay at the viewport's edge; it is
    // scrolled back by the overlap. A cell at x 30 under 80 frozen pixels moves the bar back by
    // 50.
    QTableWidget::scrollTo(index, hint);
    if (!index.isValid())
        return;
    const QRect rect = visualRect(index);
    const int width = frozenPixelWidth();
    const int height = frozenPixelHeight();
    if (index.column() >= mFixedCols && rect.left() < width)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (width - rect.left()));
    if (index.row() >= mFixedRows && rect.top() < height)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - (height - rect.top()));
}

void ReportGrid::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    updateFrozenGeometry();
}

void ReportGrid::changeEvent(QEvent* event)
{
    QTableWidget::changeEvent(event);
    // A new font changes the default row height.
    if (event->type() == QEvent::FontChange)
        applyDefaultRowHeight();
}

void ReportGrid::scrollContentsBy(int dx, int dy)
{
    QTableWidget::scrollContentsBy(dx, dy);
    updateFrozenGeometry();
}

void ReportGrid::updateGeometries()
{
    QTableWidget::updateGeometries();
    updateFrozenGeometry();
}

// Lays the frozen parts over the viewport, scrolled with the grid. Their section sizes
// follow the grid's header views (see the constructor).
void ReportGrid::updateFrozenGeometry()
{
    // Geometry can be updated before the constructor has made the frozen views; nothing is placed
    // until they exist.
    if (!mFrozen || !mFrozen->top)
        return;
    const int frozenHeight = frozenPixelHeight();
    const int frozenWidth = frozenPixelWidth();

    for (QTableView* view : mFrozen->views()) {
        // Copied each time so the overlays draw their lines and text like the body.
        if (view->showGrid() != showGrid())
            view->setShowGrid(showGrid());
        if (view->wordWrap() != wordWrap())
            view->setWordWrap(wordWrap());
    }

    const QRect area = viewport()->geometry();
    // Clamped to the viewport, and a part of zero size is hidden: with no fixed columns, the left
    // part and the corner vanish.
    const int height = qMin(frozenHeight, area.height());
    const int width = qMin(frozenWidth, area.width());
    auto place = [](QTableView* view, const QRect& rect) {
        view->setVisible(rect.width() > 0 && rect.height() > 0);
        view->setGeometry(rect);
    };
    place(mFrozen->top, QRect(area.x(), area.y(), area.width(), height));
    place(mFrozen->left, QRect(area.x(), area.y(), width, area.height()));
    place(mFrozen->corner, QRect(area.x(), area.y(), width, height));
    // The top part scrolls only sideways and the left part only up and down, so each keeps showing
    // its sections from the first; the corner never scrolls.
    mFrozen->top->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    mFrozen->left->verticalScrollBar()->setValue(verticalScrollBar()->value());
    mFrozen->top->verticalScrollBar()->setValue(0);
    mFrozen->left->horizontalScrollBar()->setValue(0);
    mFrozen->corner->horizontalScrollBar()->setValue(0);
    mFrozen->corner->verticalScrollBar()->setValue(0);
    // Raised in this order, so the corner ends on top of both strips it overlaps.
    mFrozen->top->raise();
    mFrozen->left->raise();
    mFrozen->corner->raise();
}

} // namespace kestrune
