#pragma once

#include "ports/SheetModel.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kestrune {

// Why a workbook could not be written: the failing step's error number (a libxlsxwriter
// error code, or the operating system's error number for the file steps) and a
// description for the user.
struct XlsxWriteError {
    int Number = 0;
    QString Description;
};

// What a failed file step means to the user, from the operating system's error number:
// "磁盘空间不足" (disk or quota full), "没有写入权限" (no permission, read-only disk),
// "文件夹不存在" (the folder is missing); empty for any other error.
QString FileFailureCause(int systemError);

// Writes `sheet` as the only worksheet of a new .xlsx workbook at `path`.
//
// A file that exists at `path` and is read-only is not replaced: that is an error. A file
// step that fails (the folder, the temporary file, saving, the rename) names its cause
// (FileFailureCause) in its description, and its number is the system's error number.
//
// The workbook is written to a temporary file in the target folder and renamed over `path`
// only when it is complete, so a failure leaves no partial file behind and never touches a
// file that already exists at `path`. Rows are streamed (libxlsxwriter's constant-memory
// mode), so writing needs little memory beyond the sheet itself.
//
// `onRow`, when given, is called with each sheet row (0-based) as it is written.
// Returns nothing on success, the error otherwise.
std::optional<XlsxWriteError> WriteXlsx(const SheetModel& sheet, const QString& path,
                                        const std::function<void(int row)>& onRow = {});

// A workbook written while its only sheet is being made, so that a sheet of a million rows
// is never held whole: the maker hands the sheet over each time more rows are complete,
// the rows not yet written up to there are written at once, and the maker may then drop
// them from the sheet. Rows are written in order; a row is final once it is written, and
// a merge must be in the sheet before its last row is written. Styles and column widths
// may be added at any time.
//
// As with WriteXlsx, the workbook goes to a temporary file in the target folder that is
// renamed over `path` only by finish(); a writer destroyed before, or a failure, leaves no
// file behind and the target untouched. After a failure every call returns that failure.
class XlsxSheetWriter {
public:
    // `onRow`, when given, is called with each sheet row (0-based) as it is written.
    explicit XlsxSheetWriter(const QString& path, std::function<void(int row)> onRow = {});
    ~XlsxSheetWriter();
    XlsxSheetWriter(const XlsxSheetWriter&) = delete;
    XlsxSheetWriter& operator=(const XlsxSheetWriter&) = delete;

    // Writes the rows of `sheet` not yet written, up to `endRow` (excluded).
    std::optional<XlsxWriteError> writeRows(const SheetModel& sheet, int endRow);
    // The same, then drops the rows written from `sheet` (but the first row of a merge whose
    // last row is still to be written).
    std::optional<XlsxWriteError> writeRowsAndDrop(SheetModel& sheet, int endRow);
    // Writes the remaining rows of `sheet`, saves the workbook and puts it in place.
    std::optional<XlsxWriteError> finish(const SheetModel& sheet);

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace kestrune
