/*
 * Runs a Python dump script over a workbook and turns its JSON output into an XlsxReadBack. The
 * interpreter is looked for once per process. Any failure (no interpreter, the script failing,
 * output that is not a JSON object) leaves its reason in error, with the other fields left empty.
 */
#include "XlsxReadBack.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace kestrune {

namespace {

// An interpreter that has openpyxl: the system's first, as a user's own python may not.
QString pythonWithOpenpyxl()
{
    // A function-local static runs the probe only on the first call; later calls return the same
    // result, even when none was found.
    static const QString found = [] {
        for (const QString& candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
            QProcess probe;
            probe.start(candidate, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
            // A candidate counts only if importing openpyxl exits normally with code 0 within the
            // timeout.
            if (probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
                return candidate;
        }
        return QString();
    }();
    return found;
}

} // namespace

XlsxReadBack ReadBackXlsx(const QString& path)
{
    XlsxReadBack result;
    const QString python = pythonWithOpenpyxl();
    if (python.isEmpty()) {
        result.error = QStringLiteral("no python3 with openpyxl (scripts/install-deps installs python3-openpyxl)");
        return result;
    }
    QProcess process;
    process.start(python, {QStringLiteral(KESTRUNE_SOURCE_DIR "/tests/ports/xlsx_dump.py"), path});
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        result.error = QStringLiteral("openpyxl could not read %1: %2").arg(path, QString::fromUtf8(process.readAllStandardError()));
        return result;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(process.readAllStandardOutput(), &parseError);
    if (!document.isObject()) {
        result.error = parseError.errorString();
        return result;
    }
    const QJsonObject root = document.object();
    // Absent keys read as empty arrays, empty objects or zero.
    for (const QJsonValue& v : root.value(QStringLiteral("sheets")).toArray())
        result.sheets << v.toString();
    for (const QJsonValue& v : root.value(QStringLiteral("merges")).toArray())
        result.merges << v.toString();
    result.maxRow = root.value(QStringLiteral("maxRow")).toInt();
    result.maxColumn = root.value(QStringLiteral("maxColumn")).toInt();
    result.widths = root.value(QStringLiteral("widths")).toObject();
    result.cells = root.value(QStringLiteral("cells")).toObject();
    return result;
}

} // namespace kestrune
