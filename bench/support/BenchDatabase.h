#pragma once

#include "db/Connection.h"
#include "tools/gendb/Generator.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <functional>

namespace kestrune {

// How a benchmark finds its database.
struct BenchDatabase {
    QString path;              // written there first when there is no file
    GeneratorOptions options;  // what is written
    // Gather the statistics once (ANALYZE), as a SQL Server database keeps its own;
    // without them SQLite may misjudge how selective a department or office is.
    bool statistics = true;
    // Files the database is made from (the generator's source, the schema): when one of
    // them is newer than the database, it is written again.
    QStringList sources = {QStringLiteral(KESTRUNE_SCHEMA_FILE), QStringLiteral(KESTRUNE_GENERATOR_SOURCE)};
};

// Opens `connection` on the benchmark's database, writing it (when missing or older than
// one of its sources) and gathering its statistics first where needed; says what it does
// on stdout. On a failure it says why on stderr and
// returns false.
bool OpenBenchDatabase(Connection& connection, const BenchDatabase& database);

// Writes the database when it is missing or older than one of its sources; false (with the
// reason on stderr) when it cannot be written.
bool WriteBenchDatabaseIfStale(const BenchDatabase& database);

// Runs `work` on a connection of its own to the SQLite file at `path`; false when the file
// cannot be opened or `work` returns false.
bool OnSqliteFile(const QString& path, const std::function<bool(QSqlQuery& query)>& work);

// The database path of a benchmark: the first argument when one is given, else `fallback`.
// An option (an argument that starts with '-') ends the program with its usage line, as
// BenchArguments does.
QString BenchDatabasePath(int argc, char* argv[], const QString& fallback);

} // namespace kestrune
