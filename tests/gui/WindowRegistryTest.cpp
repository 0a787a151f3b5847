/*
 * Checks WindowRegistry, which makes windows by type through Make and lists makers for the harvest
 * through HarvestedWindows. TwoKinds registers one harvested kind with a maker that records each
 * run, and one unharvested kind. The tests check three things: only registered kinds are made, and
 * an unregistered one throws logic_error. Making a window for use never calls a harvest maker.
 * Each harvested kind yields one maker, and registering a kind a second time throws.
 */
#include "gui/shell/WindowRegistry.h"

#include "core/base/FilesCopyRoutines.h"
#include "gui/app/ReplaceDialog.h"
#include "gui/operations/BatchProgressDialog.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace gs {
namespace {

// A registry with the progress window harvested and the replace question
// listed without its texts; the makers record that they ran.
struct TwoKinds {
    WindowRegistry Windows;
    std::vector<std::string> Made;

    TwoKinds()
    {
        // The maker records its run in Made before it builds, so a test can tell whether the
        // harvest or Make ran it.
        Windows.Add<BatchProgressDialog>([this](QWidget* owner) -> std::unique_ptr<QWidget> {
            Made.push_back("progress");
            return std::make_unique<BatchProgressDialog>(QString(), owner);
        });
        Windows.AddUnharvested<ReplaceFileDialog>();
    }
};

TEST(WindowRegistryTest, OnlyListedKindsAreMade)
{
    TwoKinds registry;
    EXPECT_NE(registry.Windows.Make<BatchProgressDialog>(QString("Working")), nullptr);
    EXPECT_NE(registry.Windows.Make<ReplaceFileDialog>(ReplaceQuestion{}), nullptr)
        << "a kind listed without a harvest is still made";

    WindowRegistry empty;
    EXPECT_THROW(empty.Make<BatchProgressDialog>(QString("Working")), std::logic_error);
    EXPECT_TRUE(registry.Made.empty()) << "making a window for use runs no harvest maker";
}

TEST(WindowRegistryTest, TheHarvestMakesEachHarvestedKindOnce)
{
    TwoKinds registry;
    const std::vector<WindowMaker> harvest = registry.Windows.HarvestedWindows();
    ASSERT_EQ(harvest.size(), 1u);
    // With a null owner the maker builds a window with no parent, and the unique_ptr owns it; the
    // cast confirms the maker built the registered type.
    const std::unique_ptr<QWidget> window = harvest.front()(nullptr);
    EXPECT_NE(qobject_cast<BatchProgressDialog*>(window.get()), nullptr);
    EXPECT_EQ(registry.Made, std::vector<std::string>{"progress"});

    // BatchProgressDialog is already registered through Add, so this second registration must
    // throw.
    EXPECT_THROW(registry.Windows.AddUnharvested<BatchProgressDialog>(), std::logic_error)
        << "a kind listed twice would be harvested twice, or not at all";
}

} // namespace
} // namespace gs
