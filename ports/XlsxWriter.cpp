#include "ports/XlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

namespace kestrune {

namespace {

QByteArray nativePath(const QString& path)
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(path).toUtf8(); // libxlsxwriter opens UTF-8 names with _wfopen
#else
    return QFile::encodeName(path);
#endif
}

std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

XlsxWriteError libraryError(lxw_error error, const QString& what)
{
    return {int(error), what + QStringLiteral("（") + QString::fromUtf8(lxw_strerror(error)) + QStringLiteral("）")};
}

// Little enough free space left in a folder's file system that a failed write there most
// likely ran out of it.
constexpr qint64 kNearlyFullBytes = 1 << 20;

// The cause of a failed file step in `folder`: the saved error number when it names one,
// else what the folder shows (missing, read-only, not writable, nearly full). 0: unknown.
int failureCause(int savedErrno, const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return int(std::errc::no_such_file_or_directory);
    if (!FileFailureCause(savedErrno).isEmpty())
        return savedErrno;
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.isReady()) {
        if (storage.isReadOnly())
            return int(std::errc::read_only_file_system);
        if (storage.bytesTotal() > 0 && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < kNearlyFullBytes)
            return int(std::errc::no_space_on_device);
    }
    if (!info.isWritable())
        return int(std::errc::permission_denied);
    return 0;
}

// A failed file step: "<cause>：<what>" with the system's error number when the cause is
// known, else "<what>（<detail>）" with `number`.
XlsxWriteError fileError(int number, int savedErrno, const QString& folder, const QString& what, const QString& detail)
{
    const int cause = failureCause(savedErrno, folder);
    if (cause != 0)
        return {cause, FileFailureCause(cause) + QStringLiteral("：") + what};
    return {number, detail.isEmpty() ? what : what + QStringLiteral("（") + detail + QStringLiteral("）")};
}

// A file the user marked read-only: no one may write it. (Read through the permission
// bits, not the process's access rights, so that it holds for every user alike.)
bool isReadOnlyFile(const QFileInfo& file)
{
    const QFileDevice::Permissions writable = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return file.isFile() && (!file.isWritable() || !(file.permissions() & writable));
}

// "C6" for row 5, column 2 (0-based), as the spreadsheet names the cell.
QString cellName(int row, int col)
{
    QString letters;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

lxw_format* makeFormat(lxw_workbook* workbook, const CellStyle& style)
{
    lxw_format* format = workbook_add_format(workbook);
    if (!format)
        return nullptr;
    if (!style.FontName.isEmpty())
        format_set_font_name(format, style.FontName.toUtf8().constData());
    if (style.FontSize > 0)
        format_set_font_size(format, style.FontSize);
    if (style.Bold)
        format_set_bold(format);
    if (style.Fill) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, lxw_color_t(*style.Fill));
    }
    switch (style.Align) {
    case SheetAlign::General:
        break;
    case SheetAlign::Left:
        format_set_align(format, LXW_ALIGN_LEFT);
        break;
    case SheetAlign::Centre:
        format_set_align(format, LXW_ALIGN_CENTER);
        break;
    case SheetAlign::Right:
        format_set_align(format, LXW_ALIGN_RIGHT);
        break;
    }
    if (!style.NumberFormat.isEmpty())
        format_set_num_format(format, style.NumberFormat.toUtf8().constData());
    if (style.Wrap)
        format_set_text_wrap(format);
    if (style.Border)
        format_set_border(format, LXW_BORDER_THIN);
    return format;
}

// The workbook being written. Closing it writes the file, so every way out closes it once.
class Workbook {
public:
    explicit Workbook(const QByteArray& fileName)
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        mWorkbook = workbook_new_opt(fileName.constData(), &options);
    }
    ~Workbook() { close(); }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_workbook* get() const { return mWorkbook; }
    lxw_error close()
    {
        if (!mWorkbook)
            return LXW_NO_ERROR;
        const lxw_error error = workbook_close(mWorkbook);
        mWorkbook = nullptr;
        return error;
    }

private:
    lxw_workbook* mWorkbook = nullptr;
};

// Streams a sheet into a worksheet row by row (the library's constant-memory mode). A
// streamed row is final once a cell of a later row is written, and the library accepts a
// merge only while its last row is the row being written. So each row is written first
// (which closes the rows above), then the merges ending on it are registered, and then the
// cells of this row inside those merges are written again, since registering a merge
// overwrites them with its padding.
//
// The sheet may be handed over in parts, each time with more rows complete: every call
// writes the rows not yet written up to the row given. Formats are made as styles appear.
class SheetStreamer {
public:
    explicit SheetStreamer(lxw_workbook* workbook)
        : mWorkbook(workbook)
    {
    }

    int nextRow() const { return mNextRow; }

    std::optional<XlsxWriteError> write(const SheetModel& sheet, int endRow, const std::function<void(int)>& onRow)
    {
        if (!mWorksheet) {
            mWorksheet = workbook_add_worksheet(mWorkbook, nullptr);
            if (!mWorksheet)
                return libraryError(LXW_ERROR_CREATING_TMPFILE, QStringLiteral("无法创建工作表"));
        }
        for (int i = int(mFormats.size()); i < sheet.styleCount(); ++i) {
            // Style 0 is the workbook's default look; its format only serves to write a
            // blank cell that must exist.
            lxw_format* format = makeFormat(mWorkbook, sheet.style(SheetModel::StyleId(i)));
            if (!format)
                return libraryError(LXW_ERROR_MEMORY_MALLOC_FAILED, QStringLiteral("无法创建单元格格式"));
            mFormats.push_back(format);
        }
        mWidths.resize(std::size_t(sheet.columnCount()), -1.0);
        for (int col = 0; col < sheet.columnCount(); ++col) {
            const double width = sheet.columnWidth(col);
            if (width >= 0 && width != mWidths[std::size_t(col)]) {
                worksheet_set_column(mWorksheet, lxw_col_t(col), lxw_col_t(col), width, nullptr);
                mWidths[std::size_t(col)] = width;
            }
        }

        endRow = std::min(endRow, sheet.rowCount());
        const int firstRow = mNextRow;
        if (endRow <= firstRow)
            return std::nullopt;
        std::vector<std::vector<SheetRange>> mergesEndingAt(std::size_t(endRow - firstRow));
        for (const SheetRange& m : sheet.merges()) {
            if (m.LastRow >= firstRow && m.LastRow < endRow)
                mergesEndingAt[std::size_t(m.LastRow - firstRow)].push_back(m);
        }

        for (int row = firstRow; row < endRow; ++row) {
            mNextRow = row + 1;
            if (onRow)
                onRow(row);
            const std::vector<SheetRange>& merges = mergesEndingAt[std::size_t(row - firstRow)];
            // A row with merges ending on it must be started before they are registered.
            for (int col = 0; col < sheet.columnCount(); ++col) {
                if (auto error = writeCell(sheet, row, col, !merges.empty() && col == merges.front().FirstCol))
                    return error;
            }
            for (const SheetRange& m : merges) {
                const lxw_error error = worksheet_merge_range(
                    mWorksheet, lxw_row_t(m.FirstRow), lxw_col_t(m.FirstCol), lxw_row_t(m.LastRow),
                    lxw_col_t(m.LastCol), "", mFormats[sheet.styleOf(m.FirstRow, m.FirstCol)]);
                if (error != LXW_NO_ERROR)
                    return libraryError(error, QStringLiteral("无法合并单元格 %1:%2")
                                                   .arg(cellName(m.FirstRow, m.FirstCol), cellName(m.LastRow, m.LastCol)));
            }
            for (const SheetRange& m : merges) {
                for (int col = m.FirstCol; col <= m.LastCol; ++col) {
                    if (auto error = writeCell(sheet, row, col, true))
                        return error;
                }
            }
        }
        return std::nullopt;
    }

private:
    // Writes one cell of the row being written; an empty cell of the default style is
    // skipped unless `always`.
    std::optional<XlsxWriteError> writeCell(const SheetModel& sheet, int row, int col, bool always)
    {
        const SheetModel::StyleId style = sheet.styleOf(row, col);
        lxw_format* format = style == 0 ? nullptr : mFormats[style];
        const auto r = lxw_row_t(row);
        const auto c = lxw_col_t(col);
        lxw_error error = LXW_NO_ERROR;
        switch (sheet.type(row, col)) {
        case SheetModel::CellType::Empty:
            if (format || always)
                error = worksheet_write_blank(mWorksheet, r, c, mFormats[style]);
            break;
        case SheetModel::CellType::Text:
            error = worksheet_write_string(mWorksheet, r, c, sheet.utf8(row, col), format);
            break;
        case SheetModel::CellType::Number:
        case SheetModel::CellType::Date:
            error = worksheet_write_number(mWorksheet, r, c, sheet.number(row, col), format);
            break;
        }
        if (error != LXW_NO_ERROR)
            return libraryError(error, QStringLiteral("无法写入单元格 %1").arg(cellName(row, col)));
        return std::nullopt;
    }

    lxw_workbook* mWorkbook;
    lxw_worksheet* mWorksheet = nullptr;
    std::vector<lxw_format*> mFormats;
    std::vector<double> mWidths; // as last given to the worksheet
    int mNextRow = 0;
};

} // namespace

QString FileFailureCause(int systemError)
{
    switch (std::errc(systemError)) {
    case std::errc::no_space_on_device:
        return QStringLiteral("磁盘空间不足");
    case std::errc::permission_denied:
    case std::errc::operation_not_permitted:
    case std::errc::read_only_file_system:
        return QStringLiteral("没有写入权限");
    case std::errc::no_such_file_or_directory:
    case std::errc::not_a_directory:
        return QStringLiteral("文件夹不存在");
    default:
        break;
    }
#ifdef EDQUOT
    if (systemError == EDQUOT)
        return QStringLiteral("磁盘空间不足");
#endif
    return QString();
}

// The target's temporary file, the workbook written into it and the sheet streamer: a
// workbook under way. Whatever way it ends without being put in place, the temporary file
// is removed and the target is untouched: the workbook, declared after the file, is
// closed before the file removes itself.
struct XlsxSheetWriter::State {
    QString path;
    std::function<void(int row)> onRow;
    QTemporaryFile temporary;
    std::optional<Workbook> workbook;
    std::optional<SheetStreamer> streamer;
    std::optional<XlsxWriteError> error; // the first failure; every later call returns it
    bool finished = false;

    QString folder() const { return QFileInfo(path).absolutePath(); }
    QString nativeTarget() const { return QDir::toNativeSeparators(path); }

    std::optional<XlsxWriteError> open()
    {
        // The rename at the end would replace a read-only file as well: refuse before writing.
        if (isReadOnlyFile(QFileInfo(path)))
            return XlsxWriteError{int(std::errc::permission_denied),
                                  QStringLiteral("文件“%1”只读，不能替换").arg(nativeTarget())};

        // The temporary file reserves a unique name next to the target; it removes itself
        // on every way out unless it has been renamed into place.
        temporary.setFileTemplate(QDir(folder()).filePath(QStringLiteral(".kestrune-XXXXXX.tmp")));
        errno = 0;
        if (!temporary.open())
            return fileError(int(temporary.error()), errno, folder(),
                             QStringLiteral("无法在文件夹“%1”中创建文件").arg(QDir::toNativeSeparators(folder())),
                             temporary.errorString());
        temporary.close();

        errno = 0;
        workbook.emplace(nativePath(temporary.fileName()));
        if (!workbook->get())
            return fileError(LXW_ERROR_CREATING_XLSX_FILE, errno, folder(),
                             QStringLiteral("无法创建工作簿“%1”").arg(nativeTarget()), QString());
        streamer.emplace(workbook->get());
        return std::nullopt;
    }

    std::optional<XlsxWriteError> close()
    {
        // Saving writes the file: a failure here is the disk's or the folder's, and the
        // library leaves the system's error number behind.
        errno = 0;
        const lxw_error closed = workbook->close();
        const int savedErrno = errno;
        if (closed != LXW_NO_ERROR)
            return fileError(int(closed), savedErrno, folder(), QStringLiteral("无法保存工作簿“%1”").arg(nativeTarget()),
                             QString::fromUtf8(lxw_strerror(closed)));

        // The temporary file was created private to the user; the workbook gets the
        // permissions of the file it replaces, or the usual ones for a new document.
        const QString temporaryName = temporary.fileName();
        const QFileDevice::Permissions permissions = QFileInfo::exists(path)
            ? QFile::permissions(path)
            : (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
               | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        QFile::setPermissions(temporaryName, permissions);

        std::error_code error;
        std::filesystem::rename(fsPath(temporaryName), fsPath(path), error);
        if (error)
            return fileError(error.value(), error.default_error_condition().category() == std::generic_category()
                                                ? error.default_error_condition().value() : 0,
                             folder(), QStringLiteral("无法保存文件“%1”").arg(nativeTarget()),
                             QString::fromLocal8Bit(error.message()));
        temporary.setAutoRemove(false);
        return std::nullopt;
    }
};

XlsxSheetWriter::XlsxSheetWriter(const QString& path, std::function<void(int row)> onRow)
    : d(std::make_unique<State>())
{
    d->path = path;
    d->onRow = std::move(onRow);
    d->error = d->open();
}

XlsxSheetWriter::~XlsxSheetWriter() = default;

std::optional<XlsxWriteError> XlsxSheetWriter::writeRows(const SheetModel& sheet, int endRow)
{
    if (!d->error && d->finished)
        d->error = XlsxWriteError{-1, QStringLiteral("工作簿已经保存")};
    if (!d->error)
        d->error = d->streamer->write(sheet, endRow, d->onRow);
    return d->error;
}

std::optional<XlsxWriteError> XlsxSheetWriter::writeRowsAndDrop(SheetModel& sheet, int endRow)
{
    if (auto error = writeRows(sheet, endRow))
        return error;
    // A merge still to be registered takes its look from its first row: that row stays.
    int keepFrom = d->streamer->nextRow();
    for (const SheetRange& m : sheet.merges()) {
        if (m.LastRow >= keepFrom)
            keepFrom = std::min(keepFrom, m.FirstRow);
    }
    sheet.dropRowsBefore(keepFrom);
    return std::nullopt;
}

std::optional<XlsxWriteError> XlsxSheetWriter::finish(const SheetModel& sheet)
{
    if (auto error = writeRows(sheet, sheet.rowCount()))
        return error;
    d->finished = true;
    d->error = d->close();
    return d->error;
}

std::optional<XlsxWriteError> WriteXlsx(const SheetModel& sheet, const QString& path,
                                        const std::function<void(int row)>& onRow)
{
    return XlsxSheetWriter(path, onRow).finish(sheet);
}

} // namespace kestrune
