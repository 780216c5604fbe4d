// The test program's entry: one QCoreApplication, without a display, for every test, so that the
// models' queued calls and coroutines run under a real event loop.

#include "TDPlatform/ProcessSignals.hpp"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    td::processSignals::ignoreFileSizeLimit(); // as every program of ours that downloads
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    const QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
