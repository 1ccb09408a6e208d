#pragma once
#include <QObject>

// The cleanup engine: enhances one image file into another.
class CleanupEngine : public QObject {
    Q_OBJECT
public:
    explicit CleanupEngine(QObject* parent = nullptr);
};
