#pragma once
#include <QByteArray>
#include <QString>

// File names as text and back without loss. A name is raw bytes; Qt's own
// decoding turns bytes that are not UTF-8 into U+FFFD, so such a file could
// never be opened again from its text. Here each such byte becomes the lone
// surrogate U+DC80..U+DCFF, which valid UTF-8 never yields, and encoding
// turns it back into the byte. Text shown to the operator still goes through
// QFile::decodeName.
namespace fs {

QString DecodeName(const QByteArray& name);
QByteArray EncodeName(const QString& text);

} // namespace fs
