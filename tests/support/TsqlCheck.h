#pragma once

#include <QString>

namespace kestrune {

// Checks that a statement parses as T-SQL (node-sql-parser, TransactSQL mode), with each
// `?` replaced by a variable @p1, @p2 …. Returns an empty text when it parses, the parser's
// message otherwise.
QString tsqlParseError(const QString& sql);

// Replaces the `?` markers (outside literals) with @p1, @p2 ….
QString withNamedParameters(const QString& sql);

// Counts the `?` markers of a statement, outside quoted literals and identifiers: a
// composed query binds one value to each.
int countParameterMarkers(const QString& sql);

} // namespace kestrune
