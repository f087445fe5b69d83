/*
 * Splits a "|" type list into label and pattern filters.
 */
#include "ports/SaveDialog.h"

namespace kestrune {

QList<FileFilter> ParseFileFilter(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('|'));
    QList<FileFilter> filters;
    // An empty text splits into one part, so it gives no filters.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters.append({parts[i], parts[i + 1]});
    return filters;
}

} // namespace kestrune
