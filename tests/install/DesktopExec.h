#pragma once
#include <QString>
#include <QStringList>

// The arguments of a desktop entry's Exec value as a launcher reads them:
// first the string escapes of the value (\s \n \t \r \\), then the quoting
// of arguments ("..." with \" \` \$ \\ inside), then %% as a plain %.
// Field codes other than %% are left as they stand.
QStringList DesktopExecArguments(const QString& value);
