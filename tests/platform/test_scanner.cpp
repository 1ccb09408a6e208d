/*
 * Runs the scanner functions against SANE's test backend, so no hardware is needed. The backend is
 * selected before the first scanner call, then devices are listed, opened and scanned in black and
 * white and in grey.
 */
#include "fixtures/Fixtures.h"
#include "platform/Scanner.h"
#include "platform/SystemError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Scanner, TestBackendScansBilevelAndGrey) {
    fixtures::UseSaneTestBackend();
    const auto devices = scanner::ListDevices();
    ASSERT_FALSE(devices.empty());
    EXPECT_EQ(devices[0].name.rfind("test:", 0), 0u);
    EXPECT_TRUE(scanner::CanOpen("test:0"));
    EXPECT_FALSE(scanner::CanOpen("nosuch:0"));
    // An unknown name resolves to the first listed device.
    EXPECT_EQ(scanner::Resolve("nosuch:0"), devices[0].name);

    scanner::ScanResult bw = scanner::Scan({"test:0", 150, true});
    EXPECT_EQ(bw.image.format(), QImage::Format_Mono);
    EXPECT_EQ(bw.dpi, 150);
    EXPECT_GT(bw.image.width(), 100);
    EXPECT_GT(bw.image.height(), 100);

    scanner::ScanResult grey = scanner::Scan({"test:0", 100, false});
    EXPECT_EQ(grey.image.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(grey.dpi, 100);
    EXPECT_LT(grey.image.width(), bw.image.width()); // the resolution was applied

    // Scan itself does not fall back as Resolve does; it throws.
    EXPECT_THROW(scanner::Scan({"nosuch:0", 0, true}), SystemError);
}
