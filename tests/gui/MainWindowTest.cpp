#include <gtest/gtest.h>

TEST(MainWindowTest, Placeholder) { SUCCEED(); }
