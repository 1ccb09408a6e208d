/*
 * Supplies the benchmark with pages to work on, with clocks, and with a way to run and time other
 * programs. Pages are read from a folder or drawn by PageMaker, and arrive as owned Leptonica
 * images. Commands go through a fork with a pipe: the output is read to its end first, then the
 * child is waited for and its processor time collected. Stopwatch covers this process only, so the
 * time of a child comes from wait4 instead.
 */
#include "BenchSupport.h"

#include "components/pagemaker/PageMaker.h"

#include <QDir>
#include <QFileInfo>
#include <allheaders.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

QString PagesFolder() {
    QString dir = qEnvironmentVariable("VANTREL_PAGES");
    // The default is used only when the variable is unset or empty. A value that names no folder
    // gives an empty result, not the default.
    if (dir.isEmpty())
        dir = QString(VANTREL_SOURCE_DIR) + "/../shared/pages";
    return QFileInfo(dir).isDir() ? QFileInfo(dir).canonicalFilePath() : QString();
}

std::vector<QString> BilevelPages(const QString& folder) {
    std::vector<QString> out;
    if (folder.isEmpty())
        return out;
    for (const QString& name : QDir(folder).entryList({"*.tif", "*.tiff"}, QDir::Files, QDir::Name)) {
        const QString path = folder + '/' + name;
        l_int32 format, w, h, bps, spp, cmap;
        // Only the header is read, so large pages are not decoded here. A nonzero return is a
        // failure, and such files are left out.
        if (pixReadHeader(path.toLocal8Bit().constData(), &format, &w, &h, &bps, &spp, &cmap) == 0 &&
            bps == 1)
            out.push_back(path);
    }
    return out;
}

PixPtr ReadPix(const QString& path) {
    return cleanup::Take(pixRead(path.toLocal8Bit().constData()), "read a benchmark page");
}

void WritePix(PIX* pix, const QString& path, int format) {
    cleanup::Check(pixWrite(path.toLocal8Bit().constData(), pix, format), "write a benchmark page");
}

PixPtr GeneratedPage(int seed, double skewDegrees, bool blackBorder, bool bilevel, int textLines) {
    PageMaker::PageSpec spec;
    spec.seed = uint32_t(seed);
    spec.skewDegrees = skewDegrees;
    spec.blackBorder = blackBorder;
    spec.textLines = textLines;
    spec.title = "Quality Review";
    const QImage page = PageMaker::DrawPage(spec);
    // PageMaker's page reaches Leptonica through a temporary PNG; the process id in its name keeps
    // benchmarks running side by side apart.
    const QString path = QDir::temp().filePath(QString("vantrel-bench-page-%1.png").arg(getpid()));
    PageMaker::WritePage(page, path.toStdString(), PageMaker::Format::Png, spec.dpi, bilevel);
    PixPtr pix = ReadPix(path);
    QFile::remove(path);
    return pix;
}

PixPtr TurnedBilevel(PIX* page, double degrees) {
    PixPtr grey = cleanup::Take(pixConvertTo8(page, 0), "turn a page");
    // 255 fills the corners that the turn brings in with white, so they do not become ink at the
    // threshold below.
    PixPtr turned =
        cleanup::Take(pixRotateAMGray(grey.get(), float(degrees * M_PI / 180.0), 255), "turn a page");
    PixPtr out = cleanup::Take(pixThresholdToBinary(turned.get(), 128), "turn a page");
    pixCopyResolution(out.get(), page);
    return out;
}

long CountOn(PIX* pix) {
    l_int32 n = 0;
    // Counts set pixels of a 1 bpp image, which on a bilevel page are the ink.
    pixCountPixels(pix, &n, nullptr);
    return n;
}

namespace {
double WallNow() {
    // The steady clock has an arbitrary start and is not moved when the system time is set, so
    // only differences between two readings mean something.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
double CpuNow() {
    timespec ts;
    // Sums all threads of this process, so work spread over threads is counted in full; children
    // are not included.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}
double Seconds(const timeval& tv) {
    return double(tv.tv_sec) + tv.tv_usec / 1e6;
}

// Starts the command with its output and errors joined in one pipe. The caller must drain *readFd
// and then wait for the returned pid; -1 means nothing was started.
pid_t Spawn(const std::vector<std::string>& argv, int* readFd) {
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only if execvp failed; 127 is the shell's code for a command not found. _exit
        // leaves the stdio buffers copied from the parent unflushed, so its text is not printed
        // twice.
        _exit(127);
    }
    // While the parent held this end open, Drain would never see the end of the output.
    close(fds[1]);
    *readFd = fds[0];
    return pid;
}

std::string Drain(int fd) {
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        out.append(buf, size_t(n));
    close(fd);
    return out;
}
} // namespace

Stopwatch::Stopwatch() : m_wall(WallNow()), m_cpu(CpuNow()) {}

Times Stopwatch::Elapsed() const {
    return {WallNow() - m_wall, CpuNow() - m_cpu};
}

std::string Run(const std::vector<std::string>& argv, Times* times, int* exitCode) {
    const double start = WallNow();
    int fd = -1;
    const pid_t pid = Spawn(argv, &fd);
    // Nothing was started: *times and *exitCode keep the caller's values.
    if (pid < 0)
        return {};
    // Drained before the wait, because a child with more output than the pipe holds would block
    // and never exit.
    std::string out = Drain(fd);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (times) {
        // Added, not assigned, so one Times can total several runs.
        times->wall += WallNow() - start;
        times->cpu += Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    }
    // A child ended by a signal has no exit code and is reported as -1.
    if (exitCode)
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::vector<std::string> RunTwoAtATime(const std::vector<std::vector<std::string>>& commands, Times* total) {
    std::vector<std::string> outputs(commands.size());
    const double start = WallNow();
    for (size_t i = 0; i < commands.size(); i += 2) {
        int fdA = -1, fdB = -1;
        const pid_t a = Spawn(commands[i], &fdA);
        // An odd count leaves the last command alone: five run as 0 and 1, 2 and 3, then 4.
        const pid_t b = i + 1 < commands.size() ? Spawn(commands[i + 1], &fdB) : -1;
        // The second command runs meanwhile, though it pauses if its output fills the pipe before
        // this one ends.
        outputs[i] = Drain(fdA);
        if (b > 0)
            outputs[i + 1] = Drain(fdB);
        for (pid_t pid : {a, b}) {
            if (pid <= 0)
                continue;
            int status = 0;
            rusage usage{};
            wait4(pid, &status, 0, &usage);
            total->cpu += Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
        }
    }
    // Wall time spans the whole batch once, while processor time is summed over the children.
    total->wall += WallNow() - start;
    return outputs;
}

bool HaveProgram(const char* name) {
    Times t;
    // Stays -1 if the shell could not be started, which then counts as not having the program.
    int code = -1;
    Run({"sh", "-c", std::string("command -v ") + name}, &t, &code);
    return code == 0;
}

} // namespace bench
