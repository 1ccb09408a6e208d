/*
 * Reads a Qt Linguist catalogue as a stream into a flat list of messages and judges each message
 * on its own. ReadCatalogue remembers the latest context name, fills one message as its elements
 * arrive and stores it once the translation is read, with ReadText collecting element text.
 * CatalogueFaults looks at the state of the translation first and compares placeholders and
 * accelerators only for finished ones.
 */
#include "TranslationCatalogue.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

namespace {
// The text of the element just opened. lupdate writes a control character
// such as the carriage return as <byte value="xd"/>.
QString ReadText(QXmlStreamReader& xml) {
    QString text;
    // Counts the open elements, beginning with the one the caller has just entered. The loop ends
    // on that element's own end tag, so text inside nested elements is included.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement()) {
            ++depth;
            if (xml.name() == u"byte") {
                const QString value = xml.attributes().value("value").toString();
                bool ok = false;
                // A leading x marks a hexadecimal value: "xd" and "13" both give the carriage
                // return. A value that is not a number adds nothing.
                const uint code = value.startsWith('x') ? value.mid(1).toUInt(&ok, 16) : value.toUInt(&ok);
                if (ok)
                    text += QChar(char16_t(code));
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return text;
}
} // namespace

std::vector<CatalogueMessage> ReadCatalogue(const QString& path, QString* error) {
    std::vector<CatalogueMessage> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    QXmlStreamReader xml(&file);
    QString context;
    CatalogueMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name" && !xml.attributes().hasAttribute("numerus")) {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            // Starts afresh under the current context, so no source or type from the previous
            // message remains.
            message = {context, {}, {}, {}};
        } else if (xml.name() == u"source") {
            message.source = ReadText(xml);
        } else if (xml.name() == u"translation") {
            // The attributes belong to the current token, so the type must be read before ReadText
            // moves the reader on.
            message.type = xml.attributes().value("type").toString();
            message.translation = ReadText(xml);
            out.push_back(message);
        }
    }
    if (xml.hasError()) {
        *error = xml.errorString();
        return {};
    }
    return out;
}

namespace {
QSet<QString> Placeholders(const QString& text) {
    static const QRegularExpression placeholder("%\\d{1,2}");
    // A set, so a translation may reorder or repeat placeholders; "%2 von %1" matches "%1 of %2".
    QSet<QString> found;
    for (const auto& m : placeholder.globalMatch(text))
        found << m.captured();
    return found;
}

// The accelerators of a text: '&' before a character other than '&' or a space.
int Accelerators(const QString& text) {
    int n = 0;
    // Stops one short of the end, so a trailing '&' never counts. "&File" gives 1 and "A && B"
    // gives 0, because the pair is skipped as a whole.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        if (!text[i + 1].isSpace())
            ++n;
    }
    return n;
}
} // namespace

QStringList CatalogueFaults(const CatalogueMessage& message) {
    QStringList faults;
    if (message.type == "vanished" || message.type == "obsolete")
        faults << "no longer in the sources";
    else if (message.type == "unfinished" || message.translation.isEmpty())
        faults << "not translated";
    // Without this return an untranslated "File: %1" would also be reported for its missing
    // placeholder.
    if (!faults.isEmpty())
        return faults;
    if (Placeholders(message.source) != Placeholders(message.translation))
        faults << "placeholders differ";
    // Only the number is compared, as the letter may well differ between languages: "E&xit" has
    // one and "Beenden" none.
    if (Accelerators(message.source) != Accelerators(message.translation))
        faults << "accelerator lost or added";
    return faults;
}
