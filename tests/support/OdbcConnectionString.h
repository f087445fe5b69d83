#pragma once

#include <QMap>
#include <QString>

namespace kestrune {

// Reads an ODBC connection string back into its keys (upper-cased) and values, as the
// FreeTDS driver reads it: a braced value ends at the first "}" that a ";" follows, or with
// a "}" that ends the text, and keeps every character before it as it stands. The tests
// and the fuzz target read the program's composed strings with it.
QMap<QString, QString> parseOdbcConnectionString(const QString& text);

} // namespace kestrune
