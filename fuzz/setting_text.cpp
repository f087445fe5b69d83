// The text of a connection setting as the settings file gives it. Properties: a value the
// settings store wrote reads back unchanged; a value typed into the file by hand reads back
// as typed, commas included, unless it holds what the file format gives a meaning of its
// own (see TypedByHand).
#include "FuzzInput.h"

#include "app/Startup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

using namespace kestrune;
using kestrune::fuzz::Check;

namespace {

// The settings file, in memory where the system offers it: the store syncs every file it
// writes to its disk.
const QString& SettingsFile()
{
    static const QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                       ? QStringLiteral("/dev/shm/kestrune-fuzz-XXXXXX")
                                       : QDir::tempPath() + QStringLiteral("/kestrune-fuzz-XXXXXX"));
    static const QString file = dir.path() + QStringLiteral("/Vollmark.conf");
    return file;
}

// QSettings keeps what it read or wrote of a file and reads the file again only when its
// size or time has changed: every input's file gets a time of its own, so that the store
// reads each one from the file.
void GiveNewTime(const QString& path)
{
    static qint64 seconds = 1000000000;
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::fromSecsSinceEpoch(++seconds), QFileDevice::FileModificationTime);
}

QString ReadBack(const QString& path)
{
    const QSettings store(path, QSettings::IniFormat);
    return SettingText(store.value(QStringLiteral("DBConfig/PWD")));
}

// Whether the store reads the value as typed: no quotes, escapes, comments or line breaks,
// and no part (between commas) with blanks at its ends (the store drops them: such a value
// must be written in quotes) or in the store's own "@@…" or "@Type(…)" forms.
bool TypedByHand(const QString& value)
{
    for (QChar c : value)
        if (c == u'"' || c == u'\\' || c == u';' || c == u'\r' || c == u'\n' || c == u'\0')
            return false;
    static const QRegularExpression storeForm(QStringLiteral("^@(@|[A-Za-z]+\\()"));
    for (const QString& part : value.split(u','))
        if (part != part.trimmed() || storeForm.match(part).hasMatch())
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool byHand = data[0] & 1;
    const QString value = kestrune::fuzz::Text(data + 1, size - 1);
    const QString& path = SettingsFile();
    QFile::remove(path);
    if (!byHand) {
        {
            QSettings store(path, QSettings::IniFormat);
            store.setValue(QStringLiteral("DBConfig/PWD"), value);
        }
        GiveNewTime(path);
        const QString read = ReadBack(path);
        Check(read == value, "a value the store wrote reads back", value, read);
    } else if (TypedByHand(value)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write("[DBConfig]\nPWD=" + value.toUtf8() + "\n");
        file.close();
        GiveNewTime(path);
        const QString read = ReadBack(path);
        Check(read == value, "a value typed by hand reads back as typed", value, read);
    }
    return 0;
}
