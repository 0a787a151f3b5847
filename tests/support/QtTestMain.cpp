#include <QApplication>

#include <gtest/gtest.h>

// Window tests need one QApplication for the whole run; they use the offscreen
// platform so that no display is needed.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
