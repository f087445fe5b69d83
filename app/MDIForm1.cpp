#include "app/MDIForm1.h"

#include <QMdiArea>

MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Kestrune"));
    mWorkspace = new QMdiArea(this);
    setCentralWidget(mWorkspace);
    resize(1280, 800);
}

MDIForm1& MDIForm1::instance()
{
    static MDIForm1* window = new MDIForm1;
    return *window;
}
