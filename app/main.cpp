#include "app/QtTranslations.h"
#include "app/Startup.h"

#include <QApplication>

#include <cstdlib>

using namespace kestrune;

namespace {

void closeConnection()
{
    gConnection.close();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrune"));
    // Without them the standard buttons and dialogs stay in English; the program still runs.
    InstallQtTranslations();
    // Month and weekday names, sizes and dates of the standard widgets in Chinese as well.
    UseChineseLocale();
    // The connection is closed while Qt still runs, however the program ends: when the event
    // loop ends on a quit; and when Qt ends the process through exit() from inside the loop
    // (the X connection broke), by an exit handler. That handler is registered once the
    // connection is open, after Qt SQL's own statics exist, so it runs before they go.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &closeConnection);
    if (!Main())
        return 1;
    std::atexit(&closeConnection);
    return QApplication::exec();
}
