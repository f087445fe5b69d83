#include "ports/windows/SaveDialog.h"
#include "ports/PortSlot.h"

#include <QFileDialog>

namespace kestrune {

namespace {

class FileDialogPort final : public SaveDialogPort {
public:
    std::optional<QString> getSaveFileName(QWidget* parent, const SaveDialogRequest& request) override
    {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        QStringList nameFilters;
        for (const FileFilter& f : request.Filters)
            nameFilters << QStringLiteral("%1 (%2)").arg(f.Label, QString(f.Pattern).replace(QLatin1Char(';'), QLatin1Char(' ')));
        if (!nameFilters.isEmpty())
            dialog.setNameFilters(nameFilters);
        if (!request.DefaultSuffix.isEmpty())
            dialog.setDefaultSuffix(request.DefaultSuffix);
        if (!request.Folder.isEmpty())
            dialog.setDirectory(request.Folder);
        dialog.selectFile(request.DefaultName);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        const QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty() || chosen.first().isEmpty())
            return std::nullopt;
        return chosen.first();
    }
};

FileDialogPort gFileDialogPort;
PortSlot<SaveDialogPort> gSlot(gFileDialogPort);

} // namespace

SaveDialogPort& saveDialog()
{
    return gSlot.get();
}

SaveDialogPort* setSaveDialogPort(SaveDialogPort* port)
{
    return gSlot.install(port);
}

} // namespace kestrune
