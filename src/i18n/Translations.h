#pragma once
#include <QLocale>
#include <QString>

class QCoreApplication;

namespace i18n {

// The locale the program's messages follow: LC_ALL, else LC_MESSAGES, else
// LANG, as the C library chooses its own messages. An empty or "C"/"POSIX"
// setting gives QLocale::c().
QLocale MessagesLocale();

// Installs the program's catalogue (and Qt's own, for the standard buttons)
// for the locale's language. English, C and POSIX install nothing, so every
// text stays the English source text. Returns whether a catalogue was installed.
bool InstallTranslations(QCoreApplication& app, const QLocale& locale = MessagesLocale());

// Removes what InstallTranslations put in.
void RemoveTranslations(QCoreApplication& app);

} // namespace i18n
