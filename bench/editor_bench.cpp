// The editor's windows on Qt's offscreen platform: opening a 10-format icon
// (16 to 256 pixels, 32 bits) until its document window is shown and painted,
// and the program's cold start until the main window is shown and painted,
// each process started afresh; an outside editor's save of a format's PNG
// until the formats panel shows the new picture; and the peak resident memory
// of a process that opens twenty such icons. Run with --benchmark_repetitions
// to get medians.

#include "BenchSupport.h"
#include "core/app/Application.h"
#include "core/app/InstanceChannel.h"
#include "core/app/ShellIntegration.h"
#include "core/base/UserPrompt.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/icons/BitmapList.h"
#include "core/imaging/ImageFormatConversions.h"
#include "gui/document/DocumentWindow.h"
#include "gui/icons/FormatListModel.h"
#include "gui/icons/FormatsPanel.h"
#include "gui/shell/DocumentWindows.h"
#include "gui/shell/FileCommands.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/ProgramAssembly.h"
#include "platform/IniRegistry.h"

#include <QApplication>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace gs;
using Clock = std::chrono::steady_clock;

// The sizes of the benchmark icon's formats.
constexpr int FormatSizes[] = {16, 20, 24, 32, 40, 48, 64, 96, 128, 256};
constexpr const char* ColdStartSwitch = "--cold-start-once";
constexpr const char* TwentyIconsSwitch = "--twenty-icons-once";
constexpr int OpenIconCount = 20;

// A desktop that registers nothing, and a user who answers OK.
struct QuietShell : ShellIntegration {
    bool BelongsToProgram(const AssociationRow&) const override { return false; }
    void Associate(const AssociationRow&) override {}
    void RemoveAssociation(const AssociationRow&) override {}
    void RegisterShellVerbs() override {}
    void RemoveShellVerbs() override {}
};
struct QuietPrompt : UserPrompt {
    PromptAnswer Ask(const std::string&, const std::string&, PromptButtons, PromptIcon) override
    {
        return PromptAnswer::Ok;
    }
};

// The program as main() makes it, on a settings file and a temporary folder
// of its own: opening looks through the temporary folder for work folders to
// recover, so the machine's own would make the figures depend on its state.
struct Editor {
    explicit Editor(const std::filesystem::path& folder)
        : Registry((folder / "registry.ini").string()),
          Program(GLYPHSMITH_DATA, (folder / "gsm.ini").string(), Registry, Shell, Instances,
                  [temp = (folder / "temp").string()](const std::string& name) -> std::optional<std::string> {
                      if (name == "TEMP")
                          return temp;
                      return std::nullopt;
                  })
    {
        std::filesystem::create_directories(folder / "temp");
        std::ofstream(folder / "gsm.ini") << "[GENERAL]\nCacheDefinitions=0\n";
        Program.Startup({});
        Assembly = std::make_unique<ProgramAssembly>(Program, Prompt);
        Assembly->Window().resize(1200, 900);
        Assembly->Window().show();
        // Showing and painting: the window's first frame is rendered.
        QCoreApplication::processEvents();
        Assembly->Window().grab();
    }
    ~Editor()
    {
        Assembly.reset();
        Program.Shutdown();
    }
    IniRegistry Registry;
    QuietShell Shell;
    NoInstanceChannel Instances;
    QuietPrompt Prompt;
    Application Program;
    std::unique_ptr<ProgramAssembly> Assembly;
};

std::string TenFormatIcon(const std::filesystem::path& folder)
{
    TBitmapList formats;
    for (int size : FormatSizes) {
        auto picture = std::make_unique<TBitmap>(size, size, pf32bit);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                picture->SetPixel(x, y, {static_cast<std::uint8_t>(x * 255 / size),
                                         static_cast<std::uint8_t>(y * 255 / size), 128,
                                         static_cast<std::uint8_t>(x == 0 || y == 0 ? 0 : 255)});
        formats.AddBitmap("32", std::move(picture));
    }
    const std::string path = (folder / "ten.ico").string();
    formats.SaveToFile(path);
    return path;
}

void BM_OpenTenFormatIcon(benchmark::State& state)
{
    bench::TTemporaryFolder folder;
    Editor editor(folder.Path());
    const std::string icon = TenFormatIcon(folder.Path());
    for (auto _ : state) {
        const auto start = Clock::now();
        editor.Assembly->Files().OpenFile(icon, true);
        QCoreApplication::processEvents();
        editor.Assembly->Window().MdiArea()->activeSubWindow()->grab();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        editor.Assembly->Manager().CloseAll();
    }
}
BENCHMARK(BM_OpenTenFormatIcon)->UseManualTime()->Unit(benchmark::kMillisecond);

// An editor saves the selected format's PNG the way many do (a new file
// renamed over the old one); timed until the formats panel's row shows it.
void BM_OutsideSaveToFormatsPanel(benchmark::State& state)
{
    bench::TTemporaryFolder folder;
    Editor editor(folder.Path());
    editor.Assembly->Files().OpenFile(TenFormatIcon(folder.Path()), true);
    QCoreApplication::processEvents();
    DocumentWindow* window = editor.Assembly->Documents().ActiveDocumentWindow();
    if (window == nullptr) {
        state.SkipWithError("the icon did not open");
        return;
    }
    const std::string section = window->Formats()->SelectedSection();
    TSkinFile& document = window->Skin();
    const std::string png = document.ImageFolder() + document.ReadString(section, "Image", {});
    QListView* list = window->Formats()->List();
    auto* model = static_cast<FormatListModel*>(list->model());
    const int row = model->RowOf(section);
    const auto shownPixel = [&] {
        const QImage picture = model->index(row, 0).data(FormatListModel::PictureRole).value<QImage>();
        return picture.isNull() ? QRgb(0) : picture.pixel(1, 1);
    };
    const TBitmap original = ReadImageFile(png);
    // Two pictures of the format's size, told apart by one pixel's colour.
    std::string encoded[2];
    for (int i = 0; i < 2; ++i) {
        TBitmap picture(original.Width(), original.Height(), pf32bit);
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                picture.SetPixel(x, y, {static_cast<std::uint8_t>(i * 200), 40, 90, 255});
        const std::string file = (folder.Path() / ("picture" + std::to_string(i) + ".png")).string();
        SaveBitmapToFile(picture, file, {}, false);
        std::ifstream in(file, std::ios::binary);
        encoded[i].assign(std::istreambuf_iterator<char>(in), {});
    }
    int next = 0;
    for (auto _ : state) {
        const QRgb before = shownPixel();
        const auto start = Clock::now();
        {
            std::ofstream(png + ".new", std::ios::binary) << encoded[next];
        }
        std::filesystem::rename(png + ".new", png);
        while (shownPixel() == before) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            if (Clock::now() - start > std::chrono::seconds(5)) {
                state.SkipWithError("the formats panel never showed the new picture");
                return;
            }
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        next = 1 - next;
    }
}
BENCHMARK(BM_OutsideSaveToFormatsPanel)->UseManualTime()->Unit(benchmark::kMillisecond);

// Runs this program again with `mode` as its only argument and waits for it;
// false when it could not be started or did not end well.
bool RunSelf(const char* mode, rusage& usage)
{
    char self[4096] = {};
    if (::readlink("/proc/self/exe", self, sizeof(self) - 1) <= 0)
        return false;
    char* arguments[] = {self, const_cast<char*>(mode), nullptr};
    pid_t child = 0;
    int status = 0;
    return ::posix_spawn(&child, self, nullptr, nullptr, arguments, environ) == 0 &&
           ::wait4(child, &status, 0, &usage) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A new process of this program that shows the main window once and ends.
void BM_ColdStartToShownMainWindow(benchmark::State& state)
{
    for (auto _ : state) {
        rusage usage{};
        const auto start = Clock::now();
        if (!RunSelf(ColdStartSwitch, usage)) {
            state.SkipWithError("the cold start failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_ColdStartToShownMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

// A new process that opens twenty 10-format icons, each in its window; the
// counter is the process's peak resident memory.
void BM_TwentyIconsOpenResidentMemory(benchmark::State& state)
{
    long peakKiB = 0;
    for (auto _ : state) {
        rusage usage{};
        if (!RunSelf(TwentyIconsSwitch, usage)) {
            state.SkipWithError("opening twenty icons failed");
            return;
        }
        peakKiB = std::max(peakKiB, usage.ru_maxrss);
    }
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
}
BENCHMARK(BM_TwentyIconsOpenResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc > 1 && std::string(argv[1]) == ColdStartSwitch) {
        bench::TTemporaryFolder folder;
        Editor editor(folder.Path());
        // The window is shown and painted; what the program does after that
        // is not timed, so it ends here, leaving only its folder tidied.
        std::filesystem::remove_all(folder.Path());
        std::_Exit(0);
    }
    if (argc > 1 && std::string(argv[1]) == TwentyIconsSwitch) {
        bench::TTemporaryFolder folder;
        Editor editor(folder.Path());
        const std::filesystem::path icon = TenFormatIcon(folder.Path());
        for (int i = 0; i < OpenIconCount; ++i) {
            // Twenty files: opening the same file again only brings its window forward.
            const std::filesystem::path copy = folder.Path() / ("icon" + std::to_string(i) + ".ico");
            std::filesystem::copy_file(icon, copy);
            editor.Assembly->Files().OpenFile(copy.string(), true);
            QCoreApplication::processEvents();
        }
        editor.Assembly->Window().MdiArea()->activeSubWindow()->grab();
        const bool allOpen = editor.Assembly->Window().MdiArea()->subWindowList().size() == OpenIconCount;
        editor.Assembly->Manager().CloseAll();
        std::filesystem::remove_all(folder.Path());
        std::_Exit(allOpen ? 0 : 1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
