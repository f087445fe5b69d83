#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace kestrune {

// What the demo/benchmark database generator writes. The same options always give the
// same rows, on every platform: all choices come from the generator's own seeded sequence.
struct GeneratorOptions {
    // Number of bills (each has 1 to 6 invoice lines). Ignored when `lines` is set.
    qint64 bills = 10000;
    // When above 0: bills are written until exactly this many invoice lines exist.
    qint64 lines = 0;
    quint32 seed = 20250101;
    // Issue days of the bills, both included.
    QDate firstDay = QDate(2025, 1, 1);
    QDate lastDay = QDate(2026, 12, 31);
    // Number of charge items (setupsfxm rows), at least 1.
    int chargeItems = 25;
};

// What one run wrote.
struct GeneratorResult {
    qint64 bills = 0;
    qint64 lines = 0;
};

// Checks the options; returns an empty text when they are usable, else what is wrong.
QString ValidateGeneratorOptions(const GeneratorOptions& options);

// Writes a new SQLite charging database at `path` (replacing a file that is there): the
// schema of data/schema.sql, then the rows, then the planner's statistics (ANALYZE). The
// file appears only once it is complete.
// On failure returns false with the reason in `error` and leaves `path` as it was.
bool GenerateDatabase(const QString& path, const GeneratorOptions& options, QString* error,
                      GeneratorResult* result = nullptr);

// The schema the generator writes (data/schema.sql, built into the library).
QString GeneratorSchemaText();

} // namespace kestrune
