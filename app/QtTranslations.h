#pragma once

#include <QString>

namespace kestrune {

// Installs Qt's own Simplified Chinese translations (Debian's qt6-translations-l10n) in the
// application, so that standard buttons and dialogs (确定, 是, 否, 取消, the save dialog) speak
// the program's language whatever the system's language is. `folder` is where the .qm files
// are; by default Qt's translations folder. Returns false, with nothing installed, when the
// translations are not there (Qt's English texts then stay).
bool InstallQtTranslations();
bool InstallQtTranslations(const QString& folder);

// Makes Chinese (China) the default locale of the program, whatever the system's: the
// widgets created afterwards name months and weekdays (the date picker's calendar) and
// write sizes and dates (the save dialog) in Chinese. Dates the program formats itself
// keep their own formats ("yyyy-MM-dd" in the date pickers).
void UseChineseLocale();

} // namespace kestrune
