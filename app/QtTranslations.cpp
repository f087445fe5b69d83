#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kestrune {

bool InstallQtTranslations()
{
    return InstallQtTranslations(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool InstallQtTranslations(const QString& folder)
{
    // qtbase holds the texts of the widgets and dialogs; qt_zh_CN is the older catalogue
    // that bundles them, used when qtbase alone is not there.
    for (const QString& name : {QStringLiteral("qtbase_zh_CN"), QStringLiteral("qt_zh_CN")}) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(name, folder) && QCoreApplication::installTranslator(translator))
            return true;
        delete translator;
    }
    return false;
}

void UseChineseLocale()
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

} // namespace kestrune
