#pragma once

#include "reports/common/windows/WorkbookExport.h"

namespace kestrune {

// A sheet row limit of its own for a test (a few rows, not a million); the format's limit
// is back once it goes out of scope.
class ScopedSheetRowLimit {
public:
    explicit ScopedSheetRowLimit(int rows) { SetSheetRowLimit(rows); }
    ~ScopedSheetRowLimit() { SetSheetRowLimit(0); }
    ScopedSheetRowLimit(const ScopedSheetRowLimit&) = delete;
    ScopedSheetRowLimit& operator=(const ScopedSheetRowLimit&) = delete;
};

} // namespace kestrune
