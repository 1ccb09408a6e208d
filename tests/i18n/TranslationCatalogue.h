#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// One message of a Qt Linguist catalogue (.ts).
struct CatalogueMessage {
    QString context;
    QString source;
    QString translation;
    QString type; // "", "unfinished", "vanished" or "obsolete"
};

// Reads every message of a .ts file; an unreadable or malformed file gives
// an empty list and the reason in *error.
std::vector<CatalogueMessage> ReadCatalogue(const QString& path, QString* error);

// What is wrong with one message for a complete translation: not translated,
// no longer in the sources, or a translation that loses a placeholder (%1..%99)
// or an accelerator (&) the source has. Empty when the message is fine.
QStringList CatalogueFaults(const CatalogueMessage& message);
