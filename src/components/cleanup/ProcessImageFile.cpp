/*
 * Takes an image file through cleanup page by page. Headers are inspected and impossible requests
 * refused before the output is begun. Each page is then decoded, cleaned at a working depth and
 * converted back before the next is read, and the commit comes after the last page, so a failure
 * midway leaves an existing output alone.
 */
#include "components/cleanup/CleanupOps.h"
#include "components/cleanup/PageFile.h"

#include "platform/SystemError.h"

#include <new>
#include <sys/stat.h>

namespace cleanup {

namespace {
bool SameFile(const std::string& a, const std::string& b) {
    if (a == b)
        return true;
    struct stat sa, sb;
    // An output that does not exist yet fails stat and counts as different; device and inode
    // together catch links and other spellings of one path.
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

} // namespace

void ProcessImageFile(const std::string& input, const std::string& output, const CleanupSettings& s) {
    if (input.empty())
        Fail(EngineError::InvalidArgument, "cannot enhance: no image file was named");
    if (output.empty())
        Fail(EngineError::InvalidArgument, "cannot enhance: no file was named for the enhanced image");
    try {
        const ImageFileInfo info = InspectImageFile(input);
        if (SameFile(input, output))
            Fail(ErrorNumber::PathFileAccess,
                 "cannot write the enhanced image over the image it is made from (" + output + ")");
        if (info.pages() > 1 && IsSinglePageFormat(OutputFormat(info.pageFormats[0], s)))
            Fail(EngineError::InvalidArgument, "cannot convert: the image has " +
                                                   std::to_string(info.pages()) +
                                                   " pages and the chosen format holds only one");
        AtomicImageWriter writer(output);
        PageReader reader(input, info);
        for (int i = 0; i < info.pages(); ++i) {
            PixPtr decoded = reader.Next();
            PageKind kind;
            Page page{ToWorkingDepth(std::move(decoded), &kind), 0};
            // Needs the pixels already at working depth, hence the 0 placeholder above.
            page.dpi = EffectiveDpi(GreyOf(page));
            ProcessPage(page, s);
            PixPtr out = ToOutputDepth(std::move(page.pix), kind, s, page.dpi);
            writer.Add(out.get(), OutputFormat(info.pageFormats[size_t(i)], s), int(s.jpegQuality));
        }
        writer.Commit();
    } catch (const std::bad_alloc&) {
        // Unwinding has already destroyed the uncommitted writer here; other exceptions pass
        // through unchanged.
        Fail(EngineError::OutOfMemory, "cannot enhance: not enough memory for this image (" + input + ")");
    }
}

} // namespace cleanup
