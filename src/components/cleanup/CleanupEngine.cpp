#include "CleanupEngine.h"

CleanupEngine::CleanupEngine(QObject* parent) : QObject(parent) {}
