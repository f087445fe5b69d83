#include "app/QtTranslations.h"
#include "app/Startup.h"

#include <QApplication>

using namespace kestrune;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrune"));
    // Without them the standard buttons and dialogs stay in English; the program still runs.
    InstallQtTranslations();
    // Month and weekday names, sizes and dates of the standard widgets in Chinese as well.
    UseChineseLocale();
    if (!Main())
        return 1;
    const int status = QApplication::exec();
    gConnection.close();
    return status;
}
