#pragma once

#include "db/Connection.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>

namespace kestrune {

// A small charging database for one test: the schema, the rows the test inserts, and a
// read-only connection to it that the code under test uses.
class SqliteFixture {
public:
    SqliteFixture();
    ~SqliteFixture();

    // Runs statements on a writable side connection (several separated by ";" allowed).
    void exec(const QString& sql);
    // Runs one statement with bound values.
    void exec(const QString& sql, const QVariantList& values);
    // Inserts one row: insert("票据", {"票据编号", "金额"}, {"A1", 10.5}).
    void insert(const QString& table, const QStringList& columns, const QVariantList& values);

    QString path() const { return mPath; }
    // The read-only connection (opened on first use, after the rows are in).
    Connection& connection();
    // Opens the global gConnection on this database (widget tests); closed again when the
    // fixture goes.
    void openGlobal();

private:
    QTemporaryDir mDir;
    QString mPath;
    QString mWriterName;
    std::unique_ptr<Connection> mReader;
    bool mOwnsGlobal = false;
};

} // namespace kestrune
