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

// Writes `sheet` as the only worksheet of a new .xlsx workbook at `path`.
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
