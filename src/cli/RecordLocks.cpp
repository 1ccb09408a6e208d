#include "cli/RecordLocks.h"

#include "store/IndexRecord.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

RecordLocks::~RecordLocks() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RecordLocks::Lock(const std::string& index, const std::vector<int32_t>& numbers, int32_t* busy,
                       std::string* error) {
    m_fd = ::open(index.c_str(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    // Runs of neighbouring records take one lock each.
    for (size_t i = 0; i < numbers.size();) {
        size_t j = i + 1;
        while (j < numbers.size() && numbers[j] == numbers[j - 1] + 1)
            ++j;
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = off_t(numbers[i] - 1) * IndexRecord::Size;
        lock.l_len = off_t(j - i) * IndexRecord::Size;
        // Held by this open file, not the process: the pipeline's own reads
        // and writes through other descriptors cannot drop it.
        if (::fcntl(m_fd, F_OFD_SETLK, &lock) != 0) {
            if (errno != EAGAIN && errno != EACCES) {
                *error = std::strerror(errno);
                return false;
            }
            // Which record of the run is held, for the message.
            *busy = numbers[i];
            for (size_t k = i; k < j; ++k) {
                struct flock probe = lock;
                probe.l_start = off_t(numbers[k] - 1) * IndexRecord::Size;
                probe.l_len = IndexRecord::Size;
                if (::fcntl(m_fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) {
                    *busy = numbers[k];
                    break;
                }
            }
            return false;
        }
        i = j;
    }
    return true;
}
