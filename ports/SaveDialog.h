#pragma once

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace kestrune {

// One entry of a save dialog's type list: the label shown and the file pattern, as in
// "电子表(.xlsx)" and "*.xlsx".
struct FileFilter {
    QString Label;
    QString Pattern;
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// Reads a type list written as label and pattern pairs separated by "|":
// "电子表(.xlsx)|*.xlsx|电子表(.xls)|*.xls" gives two entries. A label without a pattern
// is dropped.
QList<FileFilter> ParseFileFilter(const QString& text);

struct SaveDialogRequest {
    QString DefaultName;        // the file name proposed
    QList<FileFilter> Filters;  // the first is selected
    QString DefaultSuffix;      // added to a name typed without one ("xlsx"); empty: none
    QString Folder;             // the folder the dialog opens in; empty: the platform's choice
};

// The platform's save-file dialog: the path the user picked, or no result for a cancel.
// It does not ask before an existing file is picked: the caller asks about the file it
// will really write, which may differ from the name typed (an extension added).
class SaveDialogPort {
public:
    virtual ~SaveDialogPort() = default;
    virtual std::optional<QString> getSaveFileName(QWidget* parent, const SaveDialogRequest& request) = 0;
};

} // namespace kestrune
