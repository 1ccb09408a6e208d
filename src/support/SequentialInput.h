#pragma once
#include <QByteArray>
#include <QStringList>

// Items of a text file in sequential-input form: separated by commas or line
// ends, a text item optionally in double quotes (then it may hold commas).
QStringList ReadSequentialItems(const QByteArray& content);
