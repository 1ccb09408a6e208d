// Wiring of the enhancement commands.
#include "Navigation.h"
#include "SingleEnhance.h"
#include "frmMain.h"

#include <QPushButton>

void frmMain::WireEnhance() {
    connect(mcEnhanceFile, &QPushButton::clicked, this, [this] { SingleEnhance::Enhance(m_station); });
    connect(Command1, &QPushButton::clicked, this, [this] { SingleEnhance::ConfigureEnhancement(m_station); });
    // The removal goes ahead only when the question returns false; true leaves the enhancement
    // alone. The two handlers above call their commands without asking.
    connect(Command8, &QPushButton::clicked, this, [this] {
        if (!Navigation::ConfirmStopAutoStep(m_station))
            SingleEnhance::RemoveEnhancement(m_station);
    });
}
