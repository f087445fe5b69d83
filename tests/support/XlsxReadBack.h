#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace kestrune {

// A written workbook's first sheet as openpyxl reads it (tests/ports/xlsx_dump.py): cells
// by name ("C6") with value, type ("s" text, "n" number, "d" date), number format, font
// name/size/bold, fill ("FFC0C0FF"), horizontal alignment, wrap and border ("thin" on all
// four sides); merged ranges ("A4:A5") and column widths by letter.
struct XlsxReadBack {
    QString error;        // empty when the workbook was read
    QStringList sheets;
    int maxRow = 0;
    int maxColumn = 0;
    QStringList merges;
    QJsonObject widths;
    QJsonObject cells;

    bool ok() const { return error.isEmpty(); }
    bool has(const QString& cell) const { return cells.contains(cell); }
    QJsonObject cell(const QString& name) const { return cells.value(name).toObject(); }
    QString text(const QString& name) const { return cell(name).value(QStringLiteral("value")).toString(); }
    double number(const QString& name) const { return cell(name).value(QStringLiteral("value")).toDouble(); }
    QString type(const QString& name) const { return cell(name).value(QStringLiteral("type")).toString(); }
    QString format(const QString& name) const { return cell(name).value(QStringLiteral("format")).toString(); }
    QString font(const QString& name) const { return cell(name).value(QStringLiteral("font")).toString(); }
    double size(const QString& name) const { return cell(name).value(QStringLiteral("size")).toDouble(); }
    bool bold(const QString& name) const { return cell(name).value(QStringLiteral("bold")).toBool(); }
    QString fill(const QString& name) const { return cell(name).value(QStringLiteral("fill")).toString(); }
    QString align(const QString& name) const { return cell(name).value(QStringLiteral("align")).toString(); }
    bool wrap(const QString& name) const { return cell(name).value(QStringLiteral("wrap")).toBool(); }
    QString border(const QString& name) const { return cell(name).value(QStringLiteral("border")).toString(); }
    // No value: a cell with a style only, or no cell at all.
    bool isEmpty(const QString& name) const
    {
        const QJsonValue value = cell(name).value(QStringLiteral("value"));
        return value.isNull() || value.isUndefined();
    }
    double width(const QString& column) const { return widths.value(column).toDouble(); }
};

// Reads a workbook back with python3 and openpyxl.
XlsxReadBack ReadBackXlsx(const QString& path);

// A column of w characters is stored as w plus the cell padding (5 pixels of a 7-pixel
// digit), rounded to whole pixels: compare with a tolerance of one pixel.
inline double StoredWidthOf(double characters) { return characters + 5.0 / 7.0; }
inline constexpr double kOnePixelWidth = 1.0 / 7.0;

} // namespace kestrune
