/*
 * Builds a complete mail message with GMime and returns it as one string. ComposeMessage sets the
 * headers, makes a text part, joins it with the part from AttachmentPart if a file is named, and
 * writes the tree to a memory stream. The attachment is only opened while the tree is built and
 * read during that final write, so both steps can fail because of the file. HeaderBlock cuts the
 * headers off the finished string and relies on the CR LF line ends chosen here.
 */
#include "platform/MimeMessage.h"

#include "platform/SystemError.h"

#include <fcntl.h>
#include <gmime/gmime.h>
#include <memory>
#include <mutex>

// After GMime: its headers use "signals" as a name, which Qt defines.
#include <QCoreApplication>

namespace mail {

namespace {
struct Unref {
    void operator()(gpointer p) const {
        if (p)
            g_object_unref(p);
    }
};
// GMime objects are reference counted and a container takes its own reference to what is put into
// it, so each local pointer can drop its reference at the end of its scope.
template <typename T> using GPtr = std::unique_ptr<T, Unref>;

// Format options are not a GObject, so they need their own free function instead of Unref.
struct FormatOptionsDeleter {
    void operator()(GMimeFormatOptions* o) const { g_mime_format_options_free(o); }
};
struct GFreeDeleter {
    void operator()(gchar* p) const { g_free(p); }
};
using GText = std::unique_ptr<gchar, GFreeDeleter>;

[[noreturn]] void Fail(const std::string& why) {
    throw SystemError(MailError, why, "Mail");
}

GMimeObject* Object(gpointer p) {
    return GMIME_OBJECT(p);
}

// The attachment part, streamed from the file when the message is written.
GPtr<GMimePart> AttachmentPart(const MessageParts& parts) {
    // O_CLOEXEC keeps a program started in the meantime from inheriting the open file.
    const int fd = ::open(parts.attachment.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        Fail("The attachment " + parts.attachment + " cannot be read.");
    GPtr<GMimeStream> stream(g_mime_stream_fs_new(fd)); // owns fd from here
    // The encoding given here describes the bytes as they lie in the file, which are raw; the
    // base64 set further down is the form they take in the message.
    GPtr<GMimeDataWrapper> content(
        g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    GPtr<GMimeContentType> type(g_mime_content_type_parse(nullptr, parts.attachmentType.c_str()));
    GPtr<GMimePart> part(g_mime_part_new());
    g_mime_object_set_content_type(Object(part.get()), type.get());
    g_mime_part_set_content(part.get(), content.get());
    // The name as a mail reader can show it, even when the file system's bytes are not UTF-8.
    GText name(g_filename_display_basename(parts.attachment.c_str()));
    g_mime_part_set_filename(part.get(), name.get());
    g_mime_part_set_content_encoding(part.get(), GMIME_CONTENT_ENCODING_BASE64);
    return part;
}
} // namespace

std::string ComposeMessage(const MessageParts& parts) {
    static std::once_flag once;
    // GMime must be initialized before its first use; call_once also holds when two threads
    // compose at the same time.
    std::call_once(once, [] { g_mime_init(); });

    GPtr<GMimeMessage> message(g_mime_message_new(TRUE));
    // The null argument is the display name: the header carries the bare address.
    g_mime_message_add_mailbox(message.get(), GMIME_ADDRESS_TYPE_FROM, nullptr, parts.from.c_str());
    g_mime_message_add_mailbox(message.get(), GMIME_ADDRESS_TYPE_TO, nullptr, parts.to.c_str());
    g_mime_message_set_subject(message.get(), parts.subject.c_str(), "utf-8");
    GDateTime* now = g_date_time_new_now_local();
    g_mime_message_set_date(message.get(), now);
    g_date_time_unref(now);
    GText id(g_mime_utils_generate_message_id(parts.host.c_str()));
    g_mime_message_set_message_id(message.get(), id.get());
    g_mime_object_set_header(Object(message.get()), "X-Mailer", "Vantrel", nullptr);

    GPtr<GMimeTextPart> text(g_mime_text_part_new_with_subtype("plain"));
    g_mime_text_part_set_text(text.get(), parts.text.c_str());
    // Quoted-printable turns the UTF-8 text into plain ASCII with short lines, which any mail
    // server can pass on.
    g_mime_part_set_content_encoding(GMIME_PART(text.get()), GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
    // Without an attachment the text is the whole body; a multipart container is used only when
    // there is a second part to hold.
    if (parts.attachment.empty()) {
        g_mime_message_set_mime_part(message.get(), Object(text.get()));
    } else {
        GPtr<GMimePart> file = AttachmentPart(parts);
        GPtr<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
        g_mime_multipart_add(mixed.get(), Object(text.get()));
        g_mime_multipart_add(mixed.get(), Object(file.get()));
        g_mime_message_set_mime_part(message.get(), Object(mixed.get()));
    }

    // Cloning null copies the default options, so the change of line ends stays local to this
    // message.
    std::unique_ptr<GMimeFormatOptions, FormatOptionsDeleter> options(g_mime_format_options_clone(nullptr));
    g_mime_format_options_set_newline_format(options.get(), GMIME_NEWLINE_FORMAT_DOS);
    GPtr<GMimeStream> out(g_mime_stream_mem_new());
    if (g_mime_object_write_to_stream(Object(message.get()), options.get(), out.get()) < 0)
        Fail(parts.attachment.empty()
                 ? QCoreApplication::translate("Mail", "The message could not be put together.").toStdString()
                 : "The attachment " + parts.attachment + " cannot be read.");
    const GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
    // The bytes belong to the stream and go away with it, so they are copied out, by length
    // because they are not a terminated string.
    return std::string(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

std::string HeaderBlock(const std::string& message) {
    const size_t end = message.find("\r\n\r\n");
    // Adding 2 keeps the line end of the last header and leaves out the empty line: in "A: 1", CR
    // LF CR LF, "hi" the match is at 4 and the first 6 characters are returned. Text without an
    // empty line is returned whole.
    return end == std::string::npos ? message : message.substr(0, end + 2);
}

} // namespace mail
