#include "ports/windows/SaveDialog.h"
#include "ports/PortSlot.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace kestrune {

namespace {

// The file list's columns, as the file system model numbers them.
enum FileColumn { NameColumn, SizeColumn, TypeColumn, DateColumn };

// The file system model writes sizes and dates in the system's locale (the environment's,
// often plain English), not in the program's; this writes them in the program's locale,
// as the types and every other text of the dialog already are.
class LocaleFileModel final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale locale;
        if (index.column() == SizeColumn && !files->isDir(source))
            return locale.formattedDataSize(files->size(source));
        if (index.column() == DateColumn)
            return locale.toString(files->lastModified(source), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};

// Texts as wide as the widest a column shows, in the program's locale.
QStringList widestSizes()
{
    const QLocale locale;
    QStringList sizes;
    for (qint64 unit = 1; unit <= qint64(1) << 40; unit *= 1024)
        sizes << locale.formattedDataSize(1024 * unit - 1) << locale.formattedDataSize(1000 * unit);
    return sizes;
}

QStringList widestDates()
{
    const QLocale locale;
    return {locale.toString(QDateTime(QDate(2000, 12, 28), QTime(23, 59, 59)), QLocale::ShortFormat),
            locale.toString(QDateTime(QDate(2000, 12, 28), QTime(10, 59, 59)), QLocale::ShortFormat)};
}

// The types of the files the filters show, and of a folder.
QStringList filterTypes(const QList<FileFilter>& filters)
{
    QStringList types = {QFileSystemModel().headerData(TypeColumn, Qt::Horizontal).toString()};
    types << QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms");
    const QMimeDatabase mimes;
    for (const FileFilter& f : filters) {
        for (const QString& pattern : f.Pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QMimeType mime = mimes.mimeTypeForFile(pattern.trimmed(), QMimeDatabase::MatchExtension);
            types << (mime.comment().isEmpty() ? mime.name() : mime.comment());
        }
    }
    return types;
}

// Makes each column of the detail list at least as wide as `texts` and its caption need.
void widenColumn(QTreeView* view, int column, const QStringList& texts)
{
    const QFontMetrics metrics(view->font());
    // An item's text keeps a margin on each side.
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    int width = view->header()->sectionSizeHint(column);
    for (const QString& text : texts)
        width = std::max(width, metrics.horizontalAdvance(text) + margin);
    width = std::max(width, static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column));
    if (view->columnWidth(column) < width)
        view->setColumnWidth(column, width);
}

// The detail list of a non-native dialog shows sizes and dates in the program's locale, each
// column wide enough for its texts from the start.
void FitFileList(QFileDialog& dialog, const QList<FileFilter>& filters)
{
    auto* model = new LocaleFileModel(&dialog);
    dialog.setProxyModel(model);
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view)
        return;
    const QStringList sizes = widestSizes();
    const QStringList dates = widestDates();
    const QStringList types = filterTypes(filters);
    auto widen = [view, sizes, dates, types] {
        widenColumn(view, SizeColumn, sizes);
        widenColumn(view, TypeColumn, types);
        widenColumn(view, DateColumn, dates);
    };
    widen();
    // Files of other types, and sizes or dates wider than the samples, as the folder is read.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, view, widen);
    QObject::connect(model, &QAbstractItemModel::dataChanged, view, widen);
}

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
        FitFileList(dialog, request.Filters);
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
