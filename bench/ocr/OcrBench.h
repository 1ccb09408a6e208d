#pragma once
// Helpers of the recognition benchmarks: the shared real pages, peer tools
// run side by side, and word accuracy against a known text.
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>

namespace ocrbench {

// The application of a benchmark that draws pages, on the offscreen platform
// unless another is asked for.
std::unique_ptr<QGuiApplication> OffscreenApp(int& argc, char** argv);

// $VANTREL_PAGES, else ../shared/pages beside the source tree (or beside
// its folder, for a worktree).
QString PagesFolder();
// Runs a program; its standard output (stderr is dropped). exitCode -1 when
// it could not be started.
QString Run(const QString& program, const QStringList& args, int* exitCode = nullptr);
// Seconds of wall time since `start` (from Now()).
double Now();
// The words of a text, for comparison: split at white space, punctuation at
// either end dropped.
QStringList Words(const QString& text);
// The share of the reference's words (as a multiset) that the output holds.
double WordAccuracy(const QString& reference, const QString& output);

} // namespace ocrbench
