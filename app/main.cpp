#include "app/Startup.h"

#include <QApplication>

using namespace kestrune;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrune"));
    if (!Main())
        return 1;
    const int status = QApplication::exec();
    gConnection.close();
    return status;
}
