/*
 * Splits a text into items in a single forward scan. Each round skips blanks, collects one quoted
 * or plain item and then consumes one separator, so the text a, "b,c" followed by a new line with
 * d gives the items a, b,c and d.
 */
#include "support/SequentialInput.h"

#include <QString>

QStringList ReadSequentialItems(const QByteArray& content) {
    const QString text = QString::fromLocal8Bit(content);
    QStringList items;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        // Leading blanks (and blank lines) before an item are passed over.
        while (i < n && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        if (i >= n)
            break;
        // Empty lines give no item, whereas a,,b gives an empty one between its commas.
        if (text[i] == '\r' || text[i] == '\n') {
            ++i;
            continue;
        }
        QString item;
        if (text[i] == '"') {
            ++i;
            // A quote left open ends with its line.
            while (i < n && text[i] != '"' && text[i] != '\n' && text[i] != '\r')
                item += text[i++];
            if (i < n && text[i] == '"')
                ++i;
            // Anything up to the next separator after the closing quote is dropped.
            while (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r')
                ++i;
        } else {
            while (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r')
                item += text[i++];
            // Only plain items are trimmed; blanks inside quotes are kept.
            item = item.trimmed();
        }
        if (i < n && text[i] == ',')
            ++i;
        else if (i < n && text[i] == '\r') {
            ++i;
            if (i < n && text[i] == '\n')
                ++i;
        } else if (i < n && text[i] == '\n')
            ++i;
        items << item;
    }
    return items;
}
