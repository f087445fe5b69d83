#pragma once

#include <QMainWindow>

class QMdiArea;

// The main window: the menu, the banner and the workspace that holds the report windows.
class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget* parent = nullptr);

    // The program's one main window, created on first use.
    static MDIForm1& instance();

    QMdiArea* workspace() const { return mWorkspace; }

private:
    QMdiArea* mWorkspace = nullptr;
};
