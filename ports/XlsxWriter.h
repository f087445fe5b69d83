#pragma once

#include "ports/SheetModel.h"

#include <QString>

#include <functional>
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

} // namespace kestrune
