// The German catalogue, as lupdate leaves it after reading the sources at
// build time: every text the program uses is translated, nothing is left
// over, and no translation drops a placeholder or an accelerator.
#include "TranslationCatalogue.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Loads the catalogue whose path the build passes in as VANTREL_TS_CHECK. A read error is recorded
// as a failure but does not stop the test; the caller then works on an empty list.
std::vector<CatalogueMessage> BuiltCatalogue() {
    QString error;
    std::vector<CatalogueMessage> messages = ReadCatalogue(VANTREL_TS_CHECK, &error);
    EXPECT_TRUE(error.isEmpty()) << VANTREL_TS_CHECK << ": " << error.toStdString();
    return messages;
}

// Both context and source must match exactly, because the same source text may occur in several
// contexts with different translations.
bool Holds(const std::vector<CatalogueMessage>& messages, const QString& context, const QString& source) {
    for (const CatalogueMessage& m : messages)
        if (m.context == context && m.source == source)
            return true;
    return false;
}
} // namespace

TEST(Catalogue, EveryTextTheSourcesUseIsTranslated) {
    const std::vector<CatalogueMessage> messages = BuiltCatalogue();
    // The build's lupdate run found the texts of every layer, not an empty list.
    const struct {
        const char* context;
        const char* source;
    } seen[] = {
        {"frmMain", "&File"},
        {"Navigation", "Locate Record"},
        {"RecordDisplay", "Vantrel - %1 - %2 of %3"},
        {"frmStatusDialog", "Pause"},
        {"frmCreateIndex", "Index Maker"},
        {"Output", "Vantrel - Send Mail"},
        {"CleanupSettings", "Deskew"},
        {"CliDispatcher", "vantrel-batch: unknown command '%1'\n"},
        {"Mail", "No recipient address was given."},
    };
    // An empty catalogue has no faults and would pass the check further down, so these samples
    // have to be found first.
    for (const auto& s : seen)
        EXPECT_TRUE(Holds(messages, s.context, QString::fromUtf8(s.source))) << s.context << ": " << s.source;

    // Gathers the faults of all messages before checking, so that a single run lists everything
    // left to translate.
    QStringList faults;
    // The three-argument form of arg replaces all markers in one pass. Chained calls would also
    // replace a %1 inside a source such as "Vantrel - %1 - %2 of %3" and garble the report.
    for (const CatalogueMessage& m : messages)
        for (const QString& fault : CatalogueFaults(m))
            faults << QString("%1: \"%2\" (%3)").arg(m.context, m.source, fault);
    EXPECT_TRUE(faults.isEmpty())
        << "Texts to translate in src/i18n/vantrel_de.ts (run the update_translations "
           "target, then translate them):\n"
        << faults.join('\n').toStdString();
}

TEST(Catalogue, FaultsAreFoundInAWrittenCatalogue) {
    // The reader and the checks on a catalogue with one message of each kind.
    QTemporaryDir dir;
    const QString path = dir.filePath("check.ts");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The raw string begins directly with the XML declaration, which may not have even a line
    // break before it. The entity &amp; is read back as a plain '&', so the first source becomes
    // "&File".
    file.write(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context><name>frmMain</name>
<message><source>&amp;File</source><translation>&amp;Datei</translation></message>
<message><source>E&amp;xit</source><translation>Beenden</translation></message>
<message><source>File: %1</source><translation>Datei:</translation></message>
<message><source>New text</source><translation type="unfinished"></translation></message>
<message><source>Old text</source><translation type="vanished">Alter Text</translation></message>
</context>
</TS>
)");
    // Closing flushes the buffered text to disk; ReadCatalogue opens the file by its path and
    // would otherwise find it incomplete.
    file.close();
    QString error;
    const std::vector<CatalogueMessage> messages = ReadCatalogue(path, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Has to stop the test when it fails, since the loop below uses the message index to pick from
    // the five expected entries.
    ASSERT_EQ(messages.size(), 5u);
    // In the order of the messages above. The vanished message has a full translation and the
    // unfinished one an empty text, yet each gives just one fault.
    const QStringList expected[] = {{},
                                    {"accelerator lost or added"},
                                    {"placeholders differ"},
                                    {"not translated"},
                                    {"no longer in the sources"}};
    for (size_t i = 0; i < messages.size(); ++i) {
        EXPECT_EQ(messages[i].context, "frmMain");
        EXPECT_EQ(CatalogueFaults(messages[i]), expected[i]) << messages[i].source.toStdString();
    }
}
